// The polling worker: cards that come and go while it runs, stopped by asking.
#include "browser/shell/DriveMonitor.h"
#include "browser/shell/tests/DriveFixtures.h"

#include <gtest/gtest.h>

using namespace drive_test;

TEST(DriveMonitor, WorkerReportsCardsThatComeAndGo) {
    Volumes v;
    const std::string e = v.Add("removable", "E");
    RecordingSink sink;
    CDriveMonitor monitor(nullptr, 4321, &sink);
    monitor.SetSettleDelay(10);
    std::string buffer;
    EXPECT_NE(monitor.Start(buffer, TRUE, 10, 0, 1), 0u);
    EXPECT_EQ(buffer, kNoCardText);
    EXPECT_TRUE(monitor.IsRunning());

    // A card layout appears on a volume that is already there.
    v.Lay("E", kDcfCard);
    auto texts = sink.WaitFor(1);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], e + "/DCIM/100ABCDE/");

    // It loses its MISC folder: no card any more.
    fs::remove_all(v.dir / "E" / "MISC");
    texts = sink.WaitFor(2);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], kNoCardText);

    // A new volume with a card is mounted, then unmounted.
    const std::string f = v.Add("removable", "F", {"TITLE/", "MISC/", "IM01ABCD/"});
    texts = sink.WaitFor(3);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2], f + "/IM01ABCD/");
    v.Remove("F");
    texts = sink.WaitFor(4);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[3], kNoCardText);

    monitor.Stop();
    EXPECT_FALSE(monitor.IsRunning());
    monitor.Stop(); // stopping twice is harmless
}

TEST(DriveMonitor, WorkerLooksAtEveryVolume) {
    Volumes v;
    for (int i = 0; i < int(kMaxVolumes); ++i)
        v.Add("removable", "vol" + std::to_string(i));
    RecordingSink sink;
    CDriveMonitor monitor(nullptr, 4321, &sink);
    std::string buffer;
    monitor.Start(buffer, TRUE, 10, 0, 1);
    ASSERT_EQ(monitor.GetEntries().size(), kMaxVolumes);
    v.Lay("vol31", kDcfCard);
    auto texts = sink.WaitFor(1);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], v.Root("vol31") + "/DCIM/100ABCDE/");
    EXPECT_EQ(monitor.GetEntries().back().status, kDriveCard);
}

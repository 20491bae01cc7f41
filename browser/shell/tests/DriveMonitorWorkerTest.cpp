// The polling worker: cards that come and go while it runs, stopped by asking.
#include "browser/shell/DriveMonitor.h"
#include "browser/shell/tests/DriveFixtures.h"

#include <gtest/gtest.h>
#include <thread>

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

// Starting again while the worker runs: the new options may only be stored once the old
// worker has ended, as it reads them each time it classifies a volume.
TEST(DriveMonitor, StartingAgainWhileTheWorkerRuns) {
    Volumes v;
    v.Add("removable", "E");
    RecordingSink sink;
    CDriveMonitor monitor(nullptr, 4321, &sink);
    monitor.SetSettleDelay(0);
    std::string buffer;
    struct Case {
        int includeFloppies, examineFixed;
        const char* volume; // a fixed volume that appears while the worker runs
        bool card;
    } cases[] = {
        {0, 1, "F", false},
        {1, 0, "G", false},
        {0, 1, "H", true},
    };
    for (const auto& c : cases) {
        ASSERT_NE(monitor.Start(buffer, TRUE, 10, c.includeFloppies, c.examineFixed), 0u);
        // The worker classifies the new volume with the options in force. Nothing here
        // synchronises with it meanwhile: only the order inside Start keeps the next
        // start's options apart from this worker.
        const std::string root = v.Add("fixed", c.volume, c.card ? kDcfCard : std::vector<std::string>{});
        // Waits until the worker has looked at the new volume (it is in the table), so what it
        // made of it is settled before the options change.
        const auto until = std::chrono::steady_clock::now() + 5s;
        for (bool seen = false; !seen && std::chrono::steady_clock::now() < until;) {
            for (const auto& entry : monitor.GetEntries())
                seen = seen || entry.root == root;
            if (!seen)
                std::this_thread::yield();
        }
    }
    monitor.Stop();
    auto texts = sink.WaitFor(1, 1s);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], v.Root("H") + "/DCIM/100ABCDE/");
}

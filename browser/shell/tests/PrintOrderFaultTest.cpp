// The print order keeps the card's previous order whenever a new one cannot be written
// whole, and never touches what lies off the card.
#include "browser/shell/DpofCardSync.h"
#include "browser/shell/PrintOrder.h"
#include "browser/shell/tests/DpofFixtures.h"
#include "platform/base/tests/FullDisk.h"

#include <sys/stat.h>

namespace {

using namespace dpof_test;

const std::string kOld =
    "[HDR]\r\nGEN REV = 01.10\r\nGEN CRT = \"x\"\r\n\r\n[JOB]\r\nPRT PID = 001\r\nPRT QTY = "
    "002\r\n<IMG SRC = \"../DCIM/100ABCDE/IM000001.JPG\">\r\n\r\n";

class PrintOrderFaults : public WithTexts {
  protected:
    void SetUp() override {
        WithTexts::SetUp();
        for (int i = 1; i <= 3; ++i)
            card.Add("DCIM/100ABCDE/IM00000" + std::to_string(i) + ".JPG", Jfif());
        card.SetOrder(kOld);
    }
    // The card's order with `jobs` more pictures, not yet written.
    CPrintOrder Order(size_t jobs) {
        CPrintOrder order;
        EXPECT_TRUE(order.Read(card.root(), nullptr));
        std::vector<CDpofEntry> add;
        for (size_t i = 0; i < jobs; ++i) {
            const std::string rel = "/DCIM/100ABCDE/IM00000" + std::to_string(i % 3 + 1) + ".JPG";
            add.emplace_back(int32_t(i % 9 + 1), card.root() + rel, rel);
        }
        for (auto& e : add)
            order.GetEntries().push_back(e);
        return order;
    }
    Card card;
};

// A card that fills up while the order is written keeps its previous order, says so with
// the write-failure message, and is left without half-written files.
TEST_F(PrintOrderFaults, FullCardKeepsThePreviousOrder) {
    CPrintOrder order = Order(200);
    RecordingReporter r;
    DpofWriteResult result;
    {
        FullDisk full(kOld.size() + 2000);
        result = order.Write(texts(), &r);
    }
    EXPECT_EQ(result, DpofWriteResult::Failed);
    EXPECT_EQ(card.Order(), kOld);
    ASSERT_EQ(r.notices.size(), 1u);
    EXPECT_EQ(r.notices[0].textId, kDpofWriteFailedText);
    EXPECT_EQ(r.notices[0].kind, DpofNoticeKind::Error);
    EXPECT_EQ(r.notices[0].cause, FileError::DiskFull);
    EXPECT_EQ(card.Leftovers(), std::vector<std::string>());
    // Room again: the same order goes on the card.
    EXPECT_EQ(order.Write(texts(), &r), DpofWriteResult::Written);
    CPrintOrder back;
    ASSERT_TRUE(back.Read(card.root(), nullptr));
    EXPECT_EQ(back.GetEntries().size(), 201u);
}

// Cancelling keeps the previous order; with no previous order, an older backup is not
// put in its place.
TEST_F(PrintOrderFaults, CancelKeepsWhatWasThere) {
    CPrintOrder order = Order(5);
    CancellingProgress cancel;
    cancel.cancelAt = 2;
    RecordingReporter r;
    EXPECT_EQ(order.Write(texts(), &r, &cancel), DpofWriteResult::Cancelled);
    EXPECT_TRUE(r.notices.empty());
    EXPECT_EQ(cancel.ends, 1);
    EXPECT_FALSE(cancel.completed);
    EXPECT_EQ(card.Order(), kOld);
    EXPECT_EQ(card.Leftovers(), std::vector<std::string>());

    std::filesystem::remove(card.OrderPath());
    card.folder.Write("MISC/AUTPRINT.bak", "an order of long ago");
    cancel.steps.clear();
    EXPECT_EQ(order.Write(texts(), &r, &cancel), DpofWriteResult::Cancelled);
    EXPECT_FALSE(PathExists(card.OrderPath()));
    EXPECT_EQ(ReadAll(card.folder / "MISC/AUTPRINT.bak"), "an order of long ago");
    // Written in full, a card without an order leaves the old backup alone too.
    EXPECT_EQ(order.Write(texts(), &r), DpofWriteResult::Written);
    EXPECT_EQ(ReadAll(card.folder / "MISC/AUTPRINT.bak"), "an order of long ago");
}

// An order file that is there but cannot be read is an error, and the order held is kept
// (the dialog closes rather than writing an order without those jobs).
TEST_F(PrintOrderFaults, UnreadableOrderIsAnErrorNotAnEmptyOrder) {
    CPrintOrder order = Order(2);
    const size_t held = order.GetEntries().size();
    struct Case {
        const char* what;
        std::function<void()> make;
        UINT text;
        DpofNoticeKind kind;
    } cases[] = {
        {"a folder in its place",
         [&] {
             std::filesystem::remove(card.OrderPath());
             card.folder.Mkdir("MISC/AUTPRINT.MRK");
         },
         kDpofReadFailedText, DpofNoticeKind::Error},
        {"a FIFO in its place",
         [&] {
             std::filesystem::remove_all(card.OrderPath());
             mkfifo(card.OrderPath().c_str(), 0600);
         },
         kDpofReadFailedText, DpofNoticeKind::Error},
        {"a link off the card",
         [&] {
             std::filesystem::remove_all(card.OrderPath());
             std::filesystem::create_symlink("/etc/hostname", card.OrderPath());
         },
         kDpofReadFailedText, DpofNoticeKind::Error},
    };
    for (const Case& c : cases) {
        c.make();
        RecordingReporter r;
        EXPECT_FALSE(order.Read(card.root(), &r)) << c.what;
        EXPECT_EQ(r.ids(), std::vector<UINT>{c.text}) << c.what;
        if (!r.notices.empty()) {
            EXPECT_EQ(r.notices[0].kind, c.kind) << c.what;
        }
        EXPECT_EQ(order.GetEntries().size(), held) << c.what;
        // Synchronising leaves such a card alone.
        CDpofCardSync sync(texts(), &r);
        EXPECT_EQ(sync.Sync(card.root()), DpofSyncResult::Failed) << c.what;
    }
    // A card that is gone is "not ready", a warning.
    RecordingReporter r;
    EXPECT_FALSE(order.Read(card.root() + "/gone", &r));
    EXPECT_EQ(r.ids(), std::vector<UINT>{kDpofNotReadyText});
    EXPECT_EQ(r.notices[0].kind, DpofNoticeKind::Warning);
    EXPECT_EQ(order.GetEntries().size(), held);
}

// The synchronisation works on the card it is given, not on the first card found.
TEST_F(PrintOrderFaults, SyncRunsOnTheNamedCard) {
    Card other;
    other.Add("DCIM/100ABCDE/IM000001.JPG");
    const std::string otherOrder = kOld + "[JOB]\r\nPRT PID = 002\r\nPRT QTY = 001\r\n<IMG SRC = "
                                          "\"../DCIM/100ABCDE/GONE0001.JPG\">\r\n\r\n";
    other.SetOrder(otherOrder);
    card.SetOrder(otherOrder);
    CDpofCardSync sync(texts());
    int asked = 0;
    sync.SetCardLocator([&] {
        ++asked;
        return other.folder / "DCIM/100ABCDE";
    });
    EXPECT_EQ(sync.Sync(card.folder / "DCIM/100ABCDE"), DpofSyncResult::Rewritten);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(other.Order(), otherOrder);
    EXPECT_EQ(card.Order().find("GONE"), std::string::npos);
    // Only a caller that names no card gets the one found.
    EXPECT_EQ(sync.Sync(""), DpofSyncResult::Rewritten);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(other.Order().find("GONE"), std::string::npos);

    // The order the dialog just wrote is purged as it is, for the card it belongs to.
    CPrintOrder order = Order(1);
    const size_t kept = order.GetEntries().size();
    order.GetEntries().emplace_back(4, card.root() + "/DCIM/X.JPG", "/DCIM/X.JPG");
    order.GetEntries().back().place = DpofPlace::Missing;
    ASSERT_EQ(order.Write(texts(), nullptr), DpofWriteResult::Written);
    EXPECT_EQ(sync.Sync(card.root(), &order), DpofSyncResult::Rewritten);
    EXPECT_EQ(order.GetEntries().size(), kept);
    EXPECT_EQ(card.Order().find("/DCIM/X.JPG"), std::string::npos);
}

// Pictures whose path leaves the card are never opened and never dropped.
TEST_F(PrintOrderFaults, PicturesOffTheCardAreLeftAlone) {
    TempFolder outside;
    outside.Write("SECRET.JPG", Jfif());
    std::filesystem::create_symlink(outside / "SECRET.JPG", card.folder / "DCIM/100ABCDE/IMLINK01.JPG");
    card.SetOrder(
        kOld +
        "[JOB]\r\nPRT PID = 002\r\nPRT QTY = 001\r\n<IMG SRC = \"../DCIM/100ABCDE/IMLINK01.JPG\">\r\n"
        "[JOB]\r\nPRT PID = 003\r\nPRT QTY = 001\r\n<IMG SRC = \"../../../" +
        outside.path().substr(1) +
        "/SECRET.JPG\">\r\n[JOB]\r\nPRT PID = 004\r\nPRT QTY = 001\r\n<IMG SRC = "
        "\"../DCIM/100ABCDE/GONE0001.JPG\">\r\n");
    std::vector<std::string> probed;
    CDpofCardSync sync(texts());
    sync.SetFormatProbe([&](const std::string& path) {
        probed.push_back(path);
        return WORD(6);
    });
    EXPECT_EQ(sync.Sync(card.root()), DpofSyncResult::Rewritten);
    EXPECT_EQ(probed, std::vector<std::string>{card.folder / "DCIM/100ABCDE/IM000001.JPG"});
    CPrintOrder back;
    ASSERT_TRUE(back.Read(card.root(), nullptr));
    ASSERT_EQ(back.GetEntries().size(), 3u);
    EXPECT_EQ(back.GetEntries()[1].place, DpofPlace::OffCard);
    EXPECT_EQ(back.GetEntries()[2].place, DpofPlace::OffCard);
    EXPECT_EQ(ReadAll(outside / "SECRET.JPG"), Jfif());

    // An order file that is a link off the card is replaced, never copied or written through.
    outside.Write("OTHER.MRK", "someone else's file");
    std::filesystem::remove(card.OrderPath());
    std::filesystem::remove(card.folder / "MISC/AUTPRINT.bak");
    std::filesystem::create_symlink(outside / "OTHER.MRK", card.OrderPath());
    EXPECT_EQ(back.Write(texts(), nullptr), DpofWriteResult::Written);
    EXPECT_EQ(ReadAll(outside / "OTHER.MRK"), "someone else's file");
    EXPECT_FALSE(PathExists(card.folder / "MISC/AUTPRINT.bak"));
    EXPECT_FALSE(std::filesystem::is_symlink(card.OrderPath()));
}

// A write-protected card: nothing is written, the previous order stays, the user is told.
TEST_F(PrintOrderFaults, ReadOnlyCard) {
    if (!RunQuietly("command -v mkfs.vfat") || !RunQuietly("command -v fusefat") || !fs::exists("/dev/fuse"))
        GTEST_SKIP() << "mkfs.vfat, fusefat or /dev/fuse missing: cannot mount a FAT image here";
    TempFolder t;
    const std::string image = t / "card.img", mount = t.Mkdir("mnt");
    ASSERT_TRUE(RunQuietly("mkfs.vfat -C " + image + " 4096"));
    if (!RunQuietly("fusefat -o rw+ " + image + " " + mount))
        GTEST_SKIP() << "mounting is not permitted here";
    fs::create_directories(mount + "/MISC");
    fs::create_directories(mount + "/DCIM/100ABCDE");
    std::ofstream(mount + "/DCIM/100ABCDE/IM000001.JPG") << "x";
    std::ofstream(mount + "/MISC/AUTPRINT.MRK", std::ios::binary) << kOld;
    ASSERT_TRUE(RunQuietly("fusermount -u " + mount));
    ASSERT_TRUE(RunQuietly("fusefat -o ro " + image + " " + mount));
    struct Unmount {
        std::string m;
        ~Unmount() { RunQuietly("fusermount -u " + m); }
    } unmount{mount};

    CPrintOrder order;
    ASSERT_TRUE(order.Read(mount, nullptr));
    ASSERT_EQ(order.GetEntries().size(), 1u);
    order.GetEntries()[0].quantity = 5;
    RecordingReporter r;
    EXPECT_EQ(order.Write(texts(), &r), DpofWriteResult::Failed);
    ASSERT_EQ(r.notices.size(), 1u);
    EXPECT_EQ(r.notices[0].textId, kDpofWriteFailedText);
    EXPECT_EQ(r.notices[0].cause, FileError::WriteProtected);
    EXPECT_EQ(ReadAll(mount + "/MISC/AUTPRINT.MRK"), kOld);
}

} // namespace

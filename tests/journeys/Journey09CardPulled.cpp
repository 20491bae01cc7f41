// The card is pulled out in the middle of a copy of its pictures to the disk: the card
// backup (File > Card backup) copies every camera picture of the FAT card into a folder of
// the home folder; while it writes the fourth picture (made extra large, so that the copy is
// surely in flight) the card's reader goes (its FUSE server ends, every further access
// fails) and the card is unmounted. The browser reports it in a message box, keeps
// answering (a display button changes the view) and leaves nothing half-written: every file
// in the folder is whole and equal to its source, and no temporary file is left.
#include "tests/journeys/BrowserSteps.h"
#include "tests/journeys/Journey.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <poll.h>
#include <set>
#include <sys/inotify.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

using namespace journey;
namespace fs = std::filesystem;

namespace {

// The action bar's display buttons: details (the list gets a header) and thumbnails.
constexpr int kThumbnails = 1146, kDetails = 1148;

// The FUSE server of the card mounted at `mount`: the session's fusefat. 0 when none.
pid_t CardServer(const std::string& mount) {
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream in(e.path() / "cmdline", std::ios::binary);
        std::vector<std::string> args;
        for (std::string a; std::getline(in, a, '\0');)
            args.push_back(a);
        if (args.empty() || fs::path(args[0]).filename() != "fusefat")
            continue;
        for (const std::string& a : args)
            if (a == mount)
                return pid_t(std::stol(name));
    }
    return 0;
}

// Waits (at most `ms`) for the `count`-th hidden file created in `folder` (the copy engine
// writes each file under a hidden temporary name first) and runs `act` at once.
class CreationWatch {
  public:
    CreationWatch(const std::string& folder, int count, std::function<void()> act) {
        fd_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (fd_ < 0 || inotify_add_watch(fd_, folder.c_str(), IN_CREATE) < 0)
            return;
        thread_ = std::thread([this, count, act = std::move(act)] {
            int seen = 0;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!stop_ && std::chrono::steady_clock::now() < until) {
                pollfd p{fd_, POLLIN, 0};
                if (poll(&p, 1, 100) <= 0)
                    continue;
                alignas(inotify_event) char buffer[4096];
                const ssize_t n = read(fd_, buffer, sizeof buffer);
                for (ssize_t at = 0; n > 0 && at < n;) {
                    const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
                    if (ev->len > 0 && ev->name[0] == '.' && ++seen == count) {
                        act();
                        fired_ = true;
                        return;
                    }
                    at += ssize_t(sizeof(inotify_event) + ev->len);
                }
            }
        });
    }
    ~CreationWatch() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            close(fd_);
    }
    bool Watching() const { return thread_.joinable(); }
    bool Fired() const { return fired_; }

  private:
    int fd_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_{false}, fired_{false};
};

} // namespace

TEST(Journey, ACardPulledOutDuringACopyIsReportedAndLeavesNothingHalfWritten) {
    Session s;
    const std::string card = s.MakeFatCard();
    if (card.empty())
        GTEST_SKIP() << "no FAT card can be mounted on this machine (" << s.WhyNoFatCard()
                     << "): a card cannot be pulled out here";
    // The fourth picture of the copy, extra large: what follows its end marker is kept
    // whole by every copy, and fills most of the card's free room.
    const std::string big = card + "/DCIM/100MARLQ/IM000004.JPG";
    struct statvfs room {};
    ASSERT_EQ(statvfs(card.c_str(), &room), 0);
    const uint64_t free = uint64_t(room.f_bavail) * room.f_frsize;
    ASSERT_GT(free, 4u << 20) << "room on the card for a large picture";
    {
        std::ofstream out(big, std::ios::binary | std::ios::app);
        std::vector<char> block(1 << 16);
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = char((i * 31 + (i >> 8)) & 0xFF);
        for (uint64_t written = 0; written + block.size() + (2u << 20) < free && written < (24u << 20);
             written += block.size())
            out.write(block.data(), std::streamsize(block.size()));
        ASSERT_TRUE(out.good());
    }
    ASSERT_GT(fs::file_size(big), 2u << 20);
    const auto sources = TreeSums(card);
    std::set<std::string> pictureSums;
    int pictures = 0;
    for (const auto& [name, sum] : sources)
        if (name.rfind("DCIM/", 0) == 0 && fs::path(name).extension() == ".JPG") {
            pictureSums.insert(sum);
            ++pictures;
        }
    ASSERT_GT(pictures, 10);
    // The backup's folder of the home folder (the browser's default), made before so that
    // its files can be watched as they are written.
    const std::string backup = s.Home() + "/Marlquin";
    fs::create_directories(backup);

    const pid_t browser = s.StartBrowser();
    ASSERT_GT(browser, 0);
    ASSERT_TRUE(steps::WaitForStart(s, browser));
    ASSERT_TRUE(steps::WaitForCardInTree(s)) << "the folder pane found the card";
    const auto list = s.WaitWindow([](const Win& w) { return w.cls == "SysListView32" && w.id == 1001; });
    ASSERT_TRUE(list);
    const steps::Cells grid{list->rect, 128};
    Screenshot shot;
    ASSERT_TRUE(s.WaitUntil([&] { return grid.Pictures(shot = s.Shot(), 6) == 6; }, 20000))
        << "the card's pictures are shown";

    // File > Card backup...: the menu bar's first button; the tenth item, under three
    // separators.
    ASSERT_TRUE(steps::ChooseMenuItem(s, 0, 9, 3)) << "the File menu opened";
    const auto dialog =
        s.WaitWindow([&](const Win& w) { return w.parent == 0 && w.text == "カードのバックアップ"; }, 10000);
    ASSERT_TRUE(dialog) << "the card backup's dialog";
    const auto folderEdit = s.FindWindow([&](const Win& w) { return w.parent == dialog->handle && w.id == 1000; });
    ASSERT_TRUE(folderEdit);
    EXPECT_EQ(folderEdit->text, backup) << "the backup goes into the default folder";
    const auto ok = s.FindWindow([&](const Win& w) { return w.parent == dialog->handle && w.id == 1; });
    ASSERT_TRUE(ok);
    s.SaveArtifact(s.Shot(), "journey09-backup-dialog");

    // The card goes while the fourth picture is being written.
    std::atomic<bool> serverGone{false};
    CreationWatch watch(backup, 4, [&] {
        if (const pid_t server = CardServer(card); server > 0 && kill(server, SIGKILL) == 0)
            serverGone = true;
    });
    ASSERT_TRUE(watch.Watching());
    s.Click(*ok);
    if (!s.WaitUntil([&] { return watch.Fired(); }, 30000)) {
        s.SaveArtifact(s.Shot(), "journey09-no-copy");
        FAIL() << "the copy did not reach the fourth picture";
    }
    ASSERT_TRUE(serverGone) << "the card's reader was stopped in the middle of the copy";
    s.PullCard();

    // The browser says so.
    const auto report = s.WaitWindow(
        [&](const Win& w) {
            return w.pid == browser && w.parent == 0 && w.cls != "AfxFrameOrView" && w.handle != dialog->handle &&
                   w.text.find("エラー") != std::string::npos;
        },
        20000);
    ASSERT_TRUE(report) << "a message box reports the failed copy";
    const auto reportText =
        s.FindWindow([&](const Win& w) { return w.parent == report->handle && w.cls == "Static" && !w.text.empty(); });
    ASSERT_TRUE(reportText);
    EXPECT_NE(reportText->text.find(card), std::string::npos) << "it names the file: " << reportText->text;
    s.SaveArtifact(s.Shot(), "journey09-report");

    // Every box it shows is answered OK, and the backup's dialog is closed.
    for (int round = 0; round < 6; ++round) {
        s.WaitSettled();
        const auto box = s.FindWindow([&](const Win& w) {
            if (w.pid != browser || w.parent != 0 || w.cls == "AfxFrameOrView" || w.handle == dialog->handle)
                return false;
            return s.FindWindow([&](const Win& b) { return b.parent == w.handle && b.cls == "Button" && b.id == 1; })
                .has_value();
        });
        if (!box)
            break;
        const auto boxOk =
            s.FindWindow([&](const Win& b) { return b.parent == box->handle && b.cls == "Button" && b.id == 1; });
        s.Click(*boxOk);
        s.WaitUntil([&] { return !s.FindWindow([&](const Win& w) { return w.handle == box->handle; }); }, 5000);
    }
    if (const auto cancel = s.FindWindow([&](const Win& w) { return w.parent == dialog->handle && w.id == 2; })) {
        s.Click(*cancel);
        EXPECT_TRUE(s.WaitUntil([&] { return !s.FindWindow([&](const Win& w) { return w.handle == dialog->handle; }); }))
            << "the backup's dialog closes";
    }

    // The view lets the pictures of the card that went go.
    EXPECT_TRUE(s.WaitUntil([&] { return grid.Pictures(shot = s.Shot(), 6) == 0; }, 10000))
        << "the view no longer shows the pulled card's pictures";

    // The browser still answers: the details display puts a header over the list, the
    // thumbnails take it away again.
    const auto details = s.FindWindow([&](const Win& w) { return w.pid == browser && w.id == kDetails; });
    ASSERT_TRUE(details);
    s.Click(*details);
    EXPECT_TRUE(s.WaitWindow([](const Win& w) { return w.cls == "SysHeader32"; }, 10000))
        << "a click still changes the view";
    s.Click(*s.FindWindow([&](const Win& w) { return w.pid == browser && w.id == kThumbnails; }));
    EXPECT_TRUE(s.WaitUntil([&] { return !s.FindWindow([](const Win& w) { return w.cls == "SysHeader32"; }); }));

    // Nothing half-written: whole copies only, no temporary file.
    s.WaitSettled();
    int copies = 0;
    for (const auto& e : fs::directory_iterator(backup)) {
        const std::string name = e.path().filename().string();
        EXPECT_NE(name[0], '.') << "a temporary file was left: " << name;
        if (name[0] == '.')
            continue;
        ++copies;
        EXPECT_TRUE(pictureSums.count(FileSum(e.path().string()))) << name << " is not a whole copy of a picture";
    }
    EXPECT_GE(copies, 3) << "the three pictures written before the card went keep their names";
    EXPECT_LT(copies, pictures) << "the copy did not finish";
    s.SaveArtifact(s.Shot(), "journey09-card-pulled");
    EXPECT_EQ(s.WaitExit(browser, 0), -1) << "the browser still runs";
}

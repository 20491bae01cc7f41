#include "browser/shell/DriveMonitor.h"
#include "browser/shell/tests/DriveFixtures.h"
#include "platform/base/Volumes.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using namespace drive_test;

TEST(DriveMonitor, CardLayouts) {
    struct Case {
        const char* what;
        std::vector<std::string> layout;
        const char* folder; // expected card folder under the root, nullptr for no card
    } cases[] = {
        {"lowest DCF folder", kDcfCard, "DCIM/100ABCDE/"},
        {"DCF number below 100", {"TITLE/", "MISC/", "DCIM/099ABCDE/"}, nullptr},
        {"DCF name too long", {"TITLE/", "MISC/", "DCIM/1000ABCD/"}, nullptr},
        {"DCF name with a bad character", {"TITLE/", "MISC/", "DCIM/100AB-DE/"}, nullptr},
        {"DCF lowest of several",
         {"TITLE/", "MISC/", "DCIM/102_____/", "DCIM/101ZZZZZ/", "DCIM/900A/"},
         "DCIM/101ZZZZZ/"},
        {"PRIVATE/VTF/TITLE", {"PRIVATE/VTF/TITLE/", "MISC/", "DCIM/100ABCDE/"}, "DCIM/100ABCDE/"},
        {"PRIVATE/VTF without TITLE", {"PRIVATE/VTF/", "MISC/", "DCIM/100ABCDE/"}, nullptr},
        {"old-style folders", {"TITLE/", "MISC/", "IM02ABCD/", "IM01ABCD/"}, "IM01ABCD/"},
        {"old-style in lower case", {"TITLE/", "MISC/", "im01abcd/"}, nullptr},
        {"old-style number 00", {"TITLE/", "MISC/", "IM00ABCD/"}, nullptr},
        {"old-style leading digit", {"TITLE/", "MISC/", "IM1XABCD/"}, "IM1XABCD/"},
        {"no MISC", {"TITLE/", "DCIM/100ABCDE/", "IM01ABCD/"}, nullptr},
        {"no TITLE", {"MISC/", "DCIM/100ABCDE/"}, nullptr},
        {"entries count by name, files too", {"TITLE", "MISC", "DCIM/100ABCDE/"}, "DCIM/100ABCDE/"},
        {"names compared without case", {"title/", "Misc/", "dcim/100abcde/"}, "dcim/100abcde/"},
        {"DCF wins over old-style", {"TITLE/", "MISC/", "IM05ABCD/", "DCIM/100ABCDE/"}, "DCIM/100ABCDE/"},
        {"DCIM without DCF folder", {"TITLE/", "MISC/", "IM05ABCD/", "DCIM/099ABCDE/"}, "IM05ABCD/"},
        {"DCIM is a file", {"TITLE/", "MISC/", "DCIM", "IM03ABCD/"}, "IM03ABCD/"},
        {"empty", {}, nullptr},
    };
    Volumes v;
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "v" + std::to_string(n++);
        fs::create_directories(v.dir / name);
        v.Lay(name, c.layout);
        std::string out = "untouched";
        const BOOL found = CDriveMonitor::ProbeCardFolder(v.Root(name), out);
        EXPECT_EQ(found, c.folder != nullptr) << c.what;
        if (c.folder) {
            EXPECT_EQ(out, v.Root(name) + "/" + c.folder) << c.what;
        }
    }
    std::string out;
    EXPECT_FALSE(CDriveMonitor::ProbeCardFolder(v.Root("missing"), out));

    // Folders that lead out of the card by a symbolic link are no part of it.
    fs::create_directories(v.dir / "elsewhere/100ABCDE");
    fs::create_directories(v.dir / "elsewhere/VTF/TITLE");
    v.Lay("linked", {"TITLE/", "MISC/"});
    fs::create_directory_symlink(v.dir / "elsewhere", v.dir / "linked/DCIM");
    EXPECT_FALSE(CDriveMonitor::ProbeCardFolder(v.Root("linked"), out));
    v.Lay("linked2", {"MISC/", "DCIM/100ABCDE/"});
    fs::create_directory_symlink(v.dir / "elsewhere", v.dir / "linked2/PRIVATE");
    EXPECT_FALSE(CDriveMonitor::ProbeCardFolder(v.Root("linked2"), out));
    // A link that stays on the card is followed.
    v.Lay("linked3", {"TITLE/", "MISC/", "store/100ABCDE/"});
    fs::create_directory_symlink("store", v.dir / "linked3/DCIM");
    EXPECT_TRUE(CDriveMonitor::ProbeCardFolder(v.Root("linked3"), out));
    EXPECT_EQ(out, v.Root("linked3") + "/DCIM/100ABCDE/");
}

TEST(DriveMonitor, OneShotScanPrefersTheNextCardAndWrapsAround) {
    Volumes v;
    v.Add("system", "sys", kDcfCard); // holds a card layout, yet is never probed
    const std::string e = v.Add("removable", "E", kDcfCard);
    v.Add("removable", "F");
    const std::string g = v.Add("removable", "G", {"TITLE/", "MISC/", "IM07ABCD/"});
    v.Add("network", "N", kDcfCard);
    v.Add("ram", "R");
    v.Add("removable", "gone", {}, false);

    struct Case {
        std::string buffer;
        std::string expected;
    } cases[] = {
        {"", e + "/DCIM/100ABCDE/"},
        {e, g + "/IM07ABCD/"},
        {e + "/DCIM/100ABCDE/", g + "/IM07ABCD/"},
        {g, e + "/DCIM/100ABCDE/"},
        {g + "/", e + "/DCIM/100ABCDE/"},
        {v.Root("F"), g + "/IM07ABCD/"},
        {v.Root("sys"), e + "/DCIM/100ABCDE/"},
        {"/not/a/volume", e + "/DCIM/100ABCDE/"},
        {kNoCardText, e + "/DCIM/100ABCDE/"},
        {"DCIM", e + "/DCIM/100ABCDE/"},
    };
    // Relative texts must not be taken as paths from wherever the program happens to be.
    const fs::path cwd = fs::current_path();
    fs::current_path(e);
    for (const auto& c : cases) {
        RecordingSink sink;
        CDriveMonitor monitor(nullptr, kFolderPaneCardMessage, &sink);
        std::string buffer = c.buffer;
        EXPECT_EQ(monitor.Start(buffer, FALSE, 0, 0, 1), 0u);
        EXPECT_EQ(buffer, c.expected) << "buffer " << c.buffer;
        EXPECT_TRUE(monitor.HasCard());
        EXPECT_EQ(monitor.GetCardPath(), c.expected);
        EXPECT_TRUE(sink.texts.empty()) << "the one-shot scan answers in the buffer only";
        EXPECT_FALSE(monitor.IsRunning());
    }
    fs::current_path(cwd);

    CDriveMonitor monitor(nullptr, kFolderPaneCardMessage, nullptr);
    std::string buffer;
    monitor.Start(buffer, FALSE, 0, 0, 1);
    std::vector<WORD> statuses;
    for (auto& entry : monitor.GetEntries())
        statuses.push_back(entry.status);
    EXPECT_EQ(statuses, (std::vector<WORD>{kDriveSystem, kDriveCard, kDriveRemovable, kDriveCard,
                                           kDriveRemote, kDriveRam, kDriveNoRoot}));
}

TEST(DriveMonitor, NoCardAnywhere) {
    Volumes v;
    const std::string sys = v.Add("system", "sys", kDcfCard);
    v.Add("removable", "E", {"TITLE/", "DCIM/100ABCDE/"});
    CDriveMonitor monitor(nullptr, kFolderPaneCardMessage, nullptr);
    char buffer[MAX_PATH] = "";
    monitor.Start(buffer, FALSE, 0, 0, 1);
    EXPECT_STREQ(buffer, kNoCardText);
    EXPECT_FALSE(monitor.HasCard());

    std::string path;
    EXPECT_EQ(monitor.ClassifyDrive(sys, path, TRUE, 0, 1), kDriveSystem);
    EXPECT_TRUE(path.empty()) << "the system volume is never probed";
    EXPECT_TRUE(CDriveMonitor::IsWindowsDrive(sys));
    EXPECT_TRUE(CDriveMonitor::IsWindowsDrive(sys + "/"));
    EXPECT_FALSE(CDriveMonitor::IsWindowsDrive(v.Root("E")));
    EXPECT_EQ(monitor.ClassifyDrive(v.Root("nothing"), path, TRUE, 0, 1), kDriveNoRoot);

    // Nothing floppy-like or removable in the old sense on this platform.
    EXPECT_FALSE(CDriveMonitor::IsFloppyDrive(v.Root("E")));
    EXPECT_FALSE(CDriveMonitor::IsRemovableMediaDrive(v.Root("E")));
}

TEST(DriveMonitor, FixedVolumesAreExaminedOnlyWhenAsked) {
    Volumes v;
    const std::string d = v.Add("fixed", "D", kDcfCard);
    struct Case {
        int examineFixed;
        WORD status;
        const char* buffer;
    } cases[] = {{1, kDriveCard, "/DCIM/100ABCDE/"}, {0, kDriveFixed, nullptr}, {2, kDriveFixed, nullptr}};
    for (const auto& c : cases) {
        CDriveMonitor monitor(nullptr, kFolderPaneCardMessage, nullptr);
        std::string buffer;
        monitor.Start(buffer, FALSE, 0, 0, c.examineFixed);
        EXPECT_EQ(buffer, c.buffer ? d + c.buffer : std::string(kNoCardText)) << c.examineFixed;
        ASSERT_EQ(monitor.GetEntries().size(), 1u);
        EXPECT_EQ(monitor.GetEntries()[0].status, c.status) << c.examineFixed;
    }
}

TEST(DriveMonitor, CharBufferThatCannotHoldTheFolder) {
    struct Case {
        size_t nameLength;
    } cases[] = {{8}, {240}};
    for (const auto& c : cases) {
        Volumes v;
        const std::string name(c.nameLength, 'x');
        const std::string folder = v.Add("removable", name, kDcfCard) + "/DCIM/100ABCDE/";
        CDriveMonitor monitor(nullptr, kFolderPaneCardMessage, nullptr);
        char buffer[MAX_PATH] = "";
        monitor.Start(buffer, FALSE, 0, 0, 1);
        // A folder that does not fit is reported as not found rather than cut.
        EXPECT_EQ(std::string(buffer), folder.size() < size_t(MAX_PATH) ? folder : std::string(kNoCardText))
            << c.nameLength;
        std::string wide;
        monitor.Start(wide, FALSE, 0, 0, 1);
        EXPECT_EQ(wide, folder);
    }
}

TEST(DriveMonitor, RepeatedScansStayClean) {
    Volumes v;
    for (int i = 0; i < 8; ++i)
        v.Add("removable", "card" + std::to_string(i), kDcfCard);
    // LeakSanitizer checks at exit that the scans keep nothing behind.
    CDriveMonitor monitor(nullptr, kFolderPaneCardMessage, nullptr);
    std::string buffer;
    // Each scan starts after the card the previous one found, and wraps around.
    for (int i = 0; i < 100; ++i) {
        monitor.Start(buffer, FALSE, 0, 0, 1);
        ASSERT_EQ(buffer, v.Root("card" + std::to_string(i % 8)) + "/DCIM/100ABCDE/") << i;
    }
}

TEST(DriveMonitor, CompanionProgramCheck) {
    EXPECT_FALSE(CDriveMonitor::IsProcessRunning("no-such-program-here"));
    // This test program itself is running.
    EXPECT_TRUE(CDriveMonitor::IsProcessRunning("test_shell_drivemonitor"));
    EXPECT_TRUE(CDriveMonitor::IsProcessRunning("TEST_SHELL_DRIVEMONITOR"));
}

namespace {

bool RunQuietly(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace

// The same expectations on a real FAT file system, where the names' case is the card's own.
TEST(DriveMonitor, RealVfatVolume) {
    if (!RunQuietly("command -v mkfs.vfat") || !RunQuietly("command -v fusefat") || !fs::exists("/dev/fuse"))
        GTEST_SKIP() << "mkfs.vfat, fusefat or /dev/fuse missing: cannot mount a FAT image here";
    Volumes v;
    const std::string image = (v.dir / "card.img").string();
    const std::string mount = (v.dir / "mnt").string();
    fs::create_directories(mount);
    ASSERT_TRUE(RunQuietly("mkfs.vfat -C " + image + " 4096"));
    if (!RunQuietly("fusefat -o rw+ " + image + " " + mount))
        GTEST_SKIP() << "mounting is not permitted here";
    struct Unmount {
        std::string m;
        ~Unmount() { RunQuietly("fusermount -u " + m); }
    } unmount{mount};

    struct Case {
        std::vector<std::string> layout;
        std::string folder; // "" for no card
    } cases[] = {
        {{"im01abcd/", "TITLE/", "MISC/"}, ""},
        // FAT ignores case: IM01ABCD is the im01abcd already there, which does not count.
        {{"IM02ABCD/", "IM01ABCD/"}, "IM02ABCD/"},
        {{"DCIM/099ABCDE/", "DCIM/1000ABCD/"}, "IM02ABCD/"},
        {{"DCIM/101ABCDE/", "DCIM/100ABCDE/"}, "DCIM/100ABCDE/"},
    };
    v.rows.emplace_back("removable", "mnt");
    v.Publish();
    for (const auto& c : cases) {
        v.Lay("mnt", c.layout);
        CDriveMonitor monitor(nullptr, kFolderPaneCardMessage, nullptr);
        std::string buffer;
        monitor.Start(buffer, FALSE, 0, 0, 1);
        EXPECT_EQ(buffer, c.folder.empty() ? std::string(kNoCardText) : mount + "/" + c.folder);
    }
    fs::remove_all(fs::path(mount) / "MISC");
    CDriveMonitor monitor(nullptr, kFolderPaneCardMessage, nullptr);
    std::string buffer;
    monitor.Start(buffer, FALSE, 0, 0, 1);
    EXPECT_EQ(buffer, kNoCardText) << "no MISC, no card";
}

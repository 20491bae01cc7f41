#include "browser/images/PathUtil.h"
#include "platform/base/tests/TempFolder.h"

#include "platform/base/InstanceLock.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(PathUtil, JoinAndSplit) {
    struct Join {
        const char* folder;
        const char* name;
        const char* joined;
    } joins[] = {
        {"/", "/a.jpg", "/a.jpg"},
        {"/x", "a.jpg", "/x/a.jpg"},
        {"/x/", "a.jpg", "/x/a.jpg"},
        {"/x", "/a.jpg", "/x/a.jpg"},
        {"/x/", "/a.jpg", "/x/a.jpg"},
        {"", "a.jpg", "/a.jpg"},
        {"/x", "sub\\a.jpg", "/x/sub\\a.jpg"}, // a backslash is an ordinary character
    };
    for (const auto& j : joins)
        EXPECT_EQ(JoinPath(j.folder, j.name), j.joined) << j.folder << " + " << j.name;

    struct Split {
        const char* path;
        const char* folder;
        const char* name;
        const char* ext;
    } splits[] = {
        {"/card/DCIM/100ABCDE/IM000001.JPG", "/card/DCIM/100ABCDE", "IM000001.JPG", ".JPG"},
        {"/a.jpg", "/", "a.jpg", ".jpg"},
        {"a.tar.gz", "", "a.tar.gz", ".gz"},
        {"/x.y/README", "/x.y", "README", ""},
        {"/x/", "/x", "", ""},
        {"/x/name.", "/x", "name.", "."},
        {"/x/.hidden", "/x", ".hidden", ".hidden"},
        {"写真/猫.jpg", "写真", "猫.jpg", ".jpg"},
        {"", "", "", ""},
    };
    for (const auto& s : splits) {
        std::string folder = "junk", name = "junk", ext = "junk";
        GetFolderOfPath(s.path, folder);
        GetFileNameOfPath(s.path, name);
        const int n = GetExtensionOfPath(s.path, ext);
        EXPECT_EQ(folder, s.folder) << s.path;
        EXPECT_EQ(name, s.name) << s.path;
        EXPECT_EQ(ext, s.ext) << s.path;
        EXPECT_EQ(n, int(ext.size())) << s.path;
    }
}

TEST(PathUtil, CaseHelpers) {
    std::string out = "old";
    MakeLowerMbcs("IMG_写真ABC.JPG", out);
    EXPECT_EQ(out, "img_写真abc.jpg");
    MakeLowerMbcs("", out);
    EXPECT_EQ(out, "");
    EXPECT_EQ(CompareNoCase("AUTPRINT.MRK", "autprint.mrk"), 0);
}

TEST(PathUtil, ParseDecimalStopsAtTheEndOrANonDigit) {
    struct Case {
        int count;
        const char* text;
        int value;
    } cases[] = {
        {3, "123", 123},
        {3, "0123", 12},
        {2, "99x", 99},
        {3, "1x3", 1},
        {3, "12", 12},
        {5, "", 0},
        {0, "123", 0},
        {-1, "123", 0},
        {3, "-12", 0},
        {3, " 12", 0},
        {20, "99999999999999999999", INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDecimal(c.count, c.text), c.value) << c.count << " '" << c.text << "'";
}

TEST(PathUtil, ByteSwapsAndSizeRecord) {
    WORD w = 0;
    SwapBytes16(0x1234, &w);
    EXPECT_EQ(w, 0x3412);
    DWORD d = 0;
    SwapBytes32(0x12345678u, &d);
    EXPECT_EQ(d, 0x78563412u);
    SwapBytes16(1, nullptr); // nothing to write to
    SwapBytes32(1, nullptr);
    WORD out[4] = {};
    ConvertSizeRecord(0x10001, 0x20002, 0x30003, 0x40004, out);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 4);
    EXPECT_EQ(out[2], 1);
    EXPECT_EQ(out[3], 3);
    ConvertSizeRecord(1, 2, 3, 4, nullptr);
}

TEST(PathUtil, CardFolderNames) {
    struct Case {
        const char* name;
        bool oldStyle;
        bool dcf;
    } cases[] = {
        {"100ABCDE", false, true},  {"999_____", false, true},   {"099ABCDE", false, false},
        {"100ABCD", false, false},  {"100ABCDEF", false, false}, {"100ABC-E", false, false},
        {"100abcde", false, true},  {"im01abcd", true, false},   {"IM00ABCD", false, false},
        {"IM10____", true, false},  {"Im99a1B_", true, false},   {"IN01ABCD", false, false},
        {"IM0AABCD", false, false}, {"IM01ABC", false, false},   {"IM01ABCDE", false, false},
        {"100写真", false, false},  {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsOldStyleFolderName(c.name), c.oldStyle) << c.name;
        EXPECT_EQ(IsDcfFolderName(c.name), c.dcf) << c.name;
    }
}

TEST(PathUtil, WindowsVersionCode) {
    struct Case {
        DWORD platform, major, minor;
        const char* servicePack;
        WORD code; // 99: left unchanged
    } cases[] = {
        {VER_PLATFORM_WIN32s, 3, 10, "", 0},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, "", 0},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, "", 2},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, " A ", 3}, // second edition
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, "A", 2},   // 'A' must come after the first character
        {VER_PLATFORM_WIN32_WINDOWS, 4, 90, "", 4},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 3, "", 99},
        {VER_PLATFORM_WIN32_NT, 4, 0, "", 0},
        {VER_PLATFORM_WIN32_NT, 3, 51, "", 0},
        {VER_PLATFORM_WIN32_NT, 5, 0, "", 6},
        {VER_PLATFORM_WIN32_NT, 5, 1, "", 5},
        {VER_PLATFORM_WIN32_NT, 5, 2, "", 99},
        {VER_PLATFORM_WIN32_NT, 6, 0, "", 99},
    };
    for (const auto& c : cases) {
        WindowsVersionRecord r;
        r.platformId = c.platform;
        r.majorVersion = c.major;
        r.minorVersion = c.minor;
        r.servicePack = c.servicePack;
        WORD code = 99;
        EXPECT_TRUE(WindowsVersionCodeOf(&r, &code));
        EXPECT_EQ(code, c.code) << c.platform << " " << c.major << "." << c.minor << " '" << c.servicePack
                                << "'";
    }
    WORD code = 99;
    EXPECT_FALSE(WindowsVersionCodeOf(nullptr, &code));
    EXPECT_TRUE(GetWindowsVersionCode(&code));
    EXPECT_EQ(code, 5);
    EXPECT_FALSE(GetWindowsVersionCode(nullptr));
}

TEST(PathUtil, FormatFileTime) {
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    // 2024-03-05 06:07:08 UTC is 15:07:08 in Tokyo.
    FILETIME utc = FileTimeFromTimeT(1709618828);
    FILETIME local = utc;
    ToLocalFileTime(local);
    std::string out;
    EXPECT_EQ(FormatFileTime(local, out, kFileTimeFormat, 2), "2024年03月05日  15:07:08");
    EXPECT_EQ(out, "2024年03月05日  15:07:08");
    EXPECT_EQ(FormatFileTime(local, kFileTimeFormat, 0), "2024年03月05日 15:07:08");

    struct Case {
        const char* what;
        FILETIME time;
        const char* format;
    } unknown[] = {
        {"zero", FILETIME{}, kFileTimeFormat},
        {"zero made local",
         [] {
             FILETIME z{};
             ToLocalFileTime(z);
             return z;
         }(),
         kFileTimeFormat},
        {"1601-01-01 09:00:00", FileTimeFromU64(9ULL * 3600 * 10000000ULL), kFileTimeFormat},
        {"past the calendar", FileTimeFromU64(0x8000000000000000ULL), kFileTimeFormat},
        {"a string conversion", local, "%s"},
        {"a pointer conversion", local, "%u %p"},
        {"a length modifier", local, "%lu"},
        {"too many conversions", local, "%u%u%u%u%u%u%u%u%u"},
        {"no format", local, nullptr},
    };
    for (const auto& c : unknown)
        EXPECT_EQ(FormatFileTime(c.time, out, c.format, 1), "(不明)") << c.what;
    // 09:00:01 on the same day is a real time.
    EXPECT_EQ(FormatFileTime(FileTimeFromU64((9ULL * 3600 + 1) * 10000000ULL), out, kFileTimeFormat, 1),
              "1601年01月01日 09:00:01");
    EXPECT_EQ(FormatFileTime(local, out, "%%%04u", 0), "%2024");
}

TEST(PathUtil, FileExistsAndTimes) {
    TempFolder temp;
    const std::string dir = temp.path();
    ASSERT_FALSE(dir.empty());
    const std::string file = dir + "/IM000001.JPG";
    std::ofstream(file) << "x";
    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(dir + "/*.JPG"));
    EXPECT_TRUE(FileExists(dir));
    EXPECT_FALSE(FileExists(dir + "/missing.jpg"));
    EXPECT_FALSE(FileExists(dir + "/*.png"));

    FILETIME c{1, 1}, a{1, 1}, w{1, 1};
    GetFileTimes(dir + "/missing.jpg", &c, &a, &w);
    EXPECT_EQ(c.dwLowDateTime, 1u) << "nothing written for a missing file";
    EXPECT_EQ(w.dwLowDateTime, 1u);
    GetFileTimes(file, nullptr, nullptr, &w); // outs may be missing
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    FILETIME expected = FileTimeFromTimespec(st.st_mtim);
    ToLocalFileTime(expected);
    EXPECT_EQ(FileTimeToU64(w), FileTimeToU64(expected));
    GetFileTimes(file, &c, &a, nullptr);
    EXPECT_NE(FileTimeToU64(a), 0u);

    std::string desktop;
    GetDesktopPath(desktop);
    EXPECT_FALSE(desktop.empty());
    std::filesystem::remove_all(dir);
}

TEST(PathUtil, MemoryWrappersAcceptMissingHandles) {
    EXPECT_EQ(GlobalLockSafe(nullptr), nullptr);
    GlobalUnlockSafe(nullptr);
    GlobalFreeSafe(nullptr);
    HGLOBAL h = GlobalAllocZero(16);
    ASSERT_NE(h, nullptr);
    auto* p = static_cast<unsigned char*>(GlobalLockSafe(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(p[i], 0);
    GlobalUnlockSafe(h);
    EXPECT_EQ(GlobalLockCount(h), 0u);
    GlobalFreeSafe(h);
}

struct RecordingActivator : IPreviousInstanceActivator {
    std::vector<std::string> names;
    void ActivatePreviousInstance(const std::string& name) override { names.push_back(name); }
};

TEST(PathUtil, ActivatePreviousInstance) {
    TempFolder runtime;
    ASSERT_FALSE(runtime.path().empty());
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    RecordingActivator activator;
    SetPreviousInstanceActivator(&activator);
    const std::string name = "Tovarex Marlquin1 Application Mutex";

    EXPECT_EQ(ActivatePreviousInstance(name), 0) << "first instance";
    EXPECT_TRUE(activator.names.empty());
    EXPECT_EQ(ActivatePreviousInstance(name), 1) << "the lock is kept for the process";
    EXPECT_EQ(activator.names, std::vector<std::string>{name});

    const pid_t pid = fork();
    if (pid == 0)
        _exit(ActivatePreviousInstance(name) == 1 && ActivatePreviousInstance("Other") == 0 ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a second process sees the first";

    SetPreviousInstanceActivator(nullptr);
    EXPECT_EQ(ActivatePreviousInstance(name), 1)
        << "without a window system it still reports the other instance";
    unsetenv("XDG_RUNTIME_DIR");

}

} // namespace

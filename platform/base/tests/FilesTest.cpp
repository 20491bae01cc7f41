#include "platform/base/Files.h"
#include "platform/base/FileTime.h"

#include "ScratchVolume.h"
#include "TempFolder.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

TEST(Files, ErrnoClasses) {
    struct Case {
        int err;
        FileError expected;
    } cases[] = {
        {0, FileError::None},
        {ENOENT, FileError::NotFound},
        {ENOTDIR, FileError::PathNotFound},
        {EEXIST, FileError::Exists},
        {ENOTEMPTY, FileError::Exists},
        {EACCES, FileError::AccessDenied},
        {EPERM, FileError::AccessDenied},
        {EROFS, FileError::WriteProtected},
        {ENOSPC, FileError::DiskFull},
        {EDQUOT, FileError::DiskFull},
        {ENOMEDIUM, FileError::NotReady},
        {EIO, FileError::NotReady},
        {EBUSY, FileError::Sharing},
        {EWOULDBLOCK, FileError::Sharing},
        {EINVAL, FileError::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileErrorFromErrno(c.err), c.expected) << c.err;
    TempFolder t;
    EXPECT_EQ(FileErrorFromErrnoForPath(ENOENT, t / "missing.jpg"), FileError::NotFound);
    EXPECT_EQ(FileErrorFromErrnoForPath(ENOENT, t / "nofolder/missing.jpg"), FileError::PathNotFound);
}

TEST(Files, PathSplitting) {
    struct Case {
        const char* path;
        const char* parent;
        const char* last;
    } cases[] = {
        {"/a/b/c.jpg", "/a/b", "c.jpg"},
        {"/c.jpg", "/", "c.jpg"},
        {"c.jpg", ".", "c.jpg"},
        {"/a/b/", "/a", "b"},
        {"/", "/", "/"},
        {"a//b", "a", "b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParentFolder(c.path), c.parent) << c.path;
        EXPECT_EQ(LastComponent(c.path), c.last) << c.path;
    }
}

TEST(Files, ListFolderReportsEntriesAndSkipsSpecialFiles) {
    TempFolder t;
    t.Write("b.JPG", "12345");
    t.Write("A.jpg", "");
    t.Write(".hidden", "h");
    t.Mkdir("DCIM");
    ASSERT_EQ(mkfifo((t / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink("b.JPG", (t / "link.jpg").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", (t / "dangling").c_str()), 0);
    chmod((t / "A.jpg").c_str(), 0444);
    // A socket must be skipped as well.
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = t / "sock";
    ASSERT_LT(sockPath.size(), sizeof(addr.sun_path));
    std::strcpy(addr.sun_path, sockPath.c_str());
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);

    std::vector<FindData> list;
    ASSERT_EQ(ListFolder(t.path(), list), FileError::None);
    close(s);
    std::vector<std::string> names;
    for (const auto& f : list)
        names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "A.jpg", "b.JPG", "DCIM", "link.jpg"}));

    struct Expect {
        const char* name;
        DWORD attributes;
        uint64_t size;
        bool folder;
    } expected[] = {
        {".hidden", FILE_ATTRIBUTE_HIDDEN, 1, false},         {"A.jpg", FILE_ATTRIBUTE_READONLY, 0, false},
        {"b.JPG", FILE_ATTRIBUTE_NORMAL, 5, false},           {"DCIM", FILE_ATTRIBUTE_DIRECTORY, 0, true},
        {"link.jpg", FILE_ATTRIBUTE_REPARSE_POINT, 5, false},
    };
    ASSERT_EQ(list.size(), std::size(expected));
    const uint64_t now = FileTimeToU64(GetSystemTimeAsFileTime());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].attributes, expected[i].attributes) << list[i].name;
        EXPECT_EQ(list[i].size, expected[i].size) << list[i].name;
        EXPECT_EQ(list[i].isFolder, expected[i].folder) << list[i].name;
        const uint64_t w = FileTimeToU64(list[i].lastWriteTime);
        EXPECT_LE(w, now + 10000000ULL);
        EXPECT_GT(w + 600ULL * 10000000ULL, now) << "written within the last ten minutes";
        // Birth time, where the file system has one, is no later than the last write.
        if (!FileTimeIsZero(list[i].creationTime)) {
            EXPECT_LE(FileTimeToU64(list[i].creationTime), w + 10000000ULL);
        }
    }
}

TEST(Files, ListFolderFailures) {
    TempFolder t;
    const std::string file = t.Write("file.txt");
    std::vector<FindData> list{FindData{}};
    EXPECT_EQ(ListFolder(t / "missing", list), FileError::NotFound);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(ListFolder(t / "missing/deeper", list), FileError::PathNotFound);
    EXPECT_EQ(ListFolder(file, list), FileError::PathNotFound);
}

TEST(Files, WildcardMatchFollowsDosRules) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "IM000001.JPG", true},
        {"*.*", "README", true}, // a name without a dot matches "*.*"
        {"*.*", ".hidden", true},
        {"*", "anything.at.all", true},
        {"*.jpg", "IM000001.JPG", true}, // case-insensitive
        {"*.jpg", "IM000001.JPEG", false},
        {"*.jpg", "jpg", false},
        {"*.", "README", true}, // names without an extension
        {"*.", "a.b", false},
        {"????.???", "ab.c", true}, // '?' may match nothing before '.' and at the end
        {"????.???", "abcde.c", false},
        {"IMGA????.JPG", "IMGA0001.JPG", true},
        {"IMGA????.JPG", "IMGA01.JPG", true},
        {"IMGA????.JPG", "IMGA00001.JPG", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false}, // '?' matches nothing only at the end or before '.'
        {"a?", "a", true},
        {"?.jpg", "写.jpg", true}, // one '?' per character, not per byte
        {"??.jpg", "写.jpg", true},
        {"写*", "写真.JPG", true},
        {"*b*", "abc", true},
        {"", "", true},
        {"", "a", false},
        {"a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

TEST(Files, FindFirstTakesPathsAndPatterns) {
    TempFolder t;
    t.Write("IMGA0002.JPG", "22");
    t.Write("IMGA0001.JPG", "1");
    t.Write("odd*name", "literal");
    t.Mkdir("DCIM");

    struct Case {
        std::string query;
        bool found;
        const char* name;
        FileError error;
    } cases[] = {
        {t / "IMGA0002.JPG", true, "IMGA0002.JPG", FileError::None},
        {t / "imga????.jpg", true, "IMGA0001.JPG", FileError::None},
        {t / "*.*", true, "DCIM", FileError::None},
        {t / "odd*name", true, "odd*name", FileError::None}, // an existing name wins over its pattern
        {t / "DCIM", true, "DCIM", FileError::None},
        {t / "DCIM/", true, "DCIM", FileError::None},
        {t / "*.png", false, "", FileError::NotFound},
        {t / "missing.jpg", false, "", FileError::NotFound},
        {t / "nofolder/missing.jpg", false, "", FileError::PathNotFound},
        {t / "nofolder/*.jpg", false, "", FileError::PathNotFound},
        {"", false, "", FileError::NotFound},
    };
    for (const auto& c : cases) {
        FindData fd;
        FileError e = FileError::Other;
        EXPECT_EQ(FindFirst(c.query, fd, &e), c.found) << c.query;
        EXPECT_EQ(e, c.error) << c.query;
        if (c.found) {
            EXPECT_EQ(fd.name, c.name) << c.query;
        }
    }
    std::vector<FindData> all;
    ASSERT_EQ(FindAll(t.path(), "IMGA*.JPG", all), FileError::None);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].size, 2u);
}

TEST(Files, ResolveNoCaseStaysUnderTheRoot) {
    TempFolder t;
    const std::string root = t.Mkdir("card");
    t.Write("card/DCIM/100ABCDE/IM000001.JPG");
    t.Write("card/MISC/AUTPRINT.MRK");
    t.Write("outside.txt");
    symlink("../outside.txt", (root + "/escape.txt").c_str());
    symlink("DCIM", (root + "/inside").c_str());
    symlink("/", (root + "/rootlink").c_str());

    struct Case {
        const char* relative;
        const char* expected; // relative to root; nullptr: refused or missing
    } cases[] = {
        {"DCIM/100ABCDE/IM000001.JPG", "DCIM/100ABCDE/IM000001.JPG"},
        {"dcim/100abcde/im000001.jpg", "DCIM/100ABCDE/IM000001.JPG"},
        {"/MISC//./autprint.mrk", "MISC/AUTPRINT.MRK"},
        {"MISC/../DCIM/100ABCDE/IM000001.JPG", "DCIM/100ABCDE/IM000001.JPG"},
        {"inside/100abcde", "inside/100ABCDE"},
        {"", ""},
        {"../outside.txt", nullptr},
        {"MISC/../../outside.txt", nullptr},
        {"escape.txt", nullptr},
        {"rootlink/etc", nullptr},
        {"DCIM/101ABCDE", nullptr},
    };
    for (const auto& c : cases) {
        const auto r = ResolveNoCase(root, c.relative);
        if (!c.expected) {
            EXPECT_FALSE(r.has_value()) << c.relative << " -> " << r.value_or("");
        } else {
            ASSERT_TRUE(r.has_value()) << c.relative;
            const std::string want = *c.expected ? root + "/" + c.expected : root;
            EXPECT_EQ(*r, want) << c.relative;
        }
    }
    EXPECT_FALSE(ResolveNoCase(t / "nocard", "DCIM").has_value());
}

TEST(Files, ResolveNoCasePrefersTheExactName) {
    TempFolder t;
    t.Write("Dcim/a.jpg");
    t.Write("DCIM/b.jpg");
    t.Write("dcim/c.jpg");
    EXPECT_EQ(ResolveNoCase(t.path(), "dcim/c.jpg").value_or(""), t / "dcim/c.jpg");
    EXPECT_EQ(ResolveNoCase(t.path(), "DCIM/B.JPG").value_or(""), t / "DCIM/b.jpg");
    // No exact match: the first candidate in byte order.
    EXPECT_EQ(ResolveNoCase(t.path(), "dCim").value_or(""), t / "DCIM");
}

size_t entries_in(const std::string& folder) {
    return size_t(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

TEST(Files, ReplaceFileAtomically) {
    TempFolder t;
    const std::string path = t / "AUTPRINT.MRK";

    EXPECT_EQ(ReplaceFileAtomically(path, std::vector<uint8_t>{'n', 'e', 'w'}), FileError::None);
    EXPECT_EQ(ReadAll(path), "new");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

    chmod(path.c_str(), 0640);
    EXPECT_EQ(ReplaceFileAtomically(path, "second", 6), FileError::None);
    EXPECT_EQ(ReadAll(path), "second");
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "a replaced file keeps its mode";

    // A writer that fails leaves the old content and no temporary file.
    EXPECT_EQ(ReplaceFileAtomically(path,
                                    [](int fd) {
                                        (void)!write(fd, "partial", 7);
                                        return false;
                                    }),
              FileError::Other);
    EXPECT_EQ(ReadAll(path), "second");
    EXPECT_EQ(entries_in(t.path()), 1u);

    // A writer that throws is a failure too.
    EXPECT_EQ(ReplaceFileAtomically(path, [](int) -> bool { throw 1; }), FileError::Other);
    EXPECT_EQ(entries_in(t.path()), 1u);

    // A writer failing on a full disk is reported as such.
    EXPECT_EQ(ReplaceFileAtomically(path,
                                    [](int) {
                                        errno = ENOSPC;
                                        return false;
                                    }),
              FileError::DiskFull);
    EXPECT_EQ(ReadAll(path), "second");

    // The longest file name still gets a temporary file beside it.
    const std::string longName = t / std::string(255, 'n');
    EXPECT_EQ(ReplaceFileAtomically(longName, "long", 4), FileError::None);
    EXPECT_EQ(ReadAll(longName), "long");
    std::filesystem::remove(longName);

    EXPECT_EQ(ReplaceFileAtomically(t / "nofolder/x", "a", 1), FileError::PathNotFound);
    EXPECT_EQ(ReplaceFileAtomically(t.path() + "/", "a", 1), FileError::PathNotFound);
    EXPECT_EQ(entries_in(t.path()), 1u);
}

// The process's umask is shared by every thread: replacing a file must never change it,
// not even for a moment, or files another thread creates meanwhile lose its protection.
TEST(Files, ReplaceFileAtomicallyLeavesTheUmaskAlone) {
    // tmpfs where there is one, so the many fsyncs cost nothing.
    std::string tmpl =
        (std::filesystem::exists("/dev/shm") ? std::string("/dev/shm")
                                             : std::filesystem::temp_directory_path().string()) +
        "/mqtest.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::string folder = tmpl;
    const mode_t saved = umask(022);
    std::atomic<bool> stop{false};
    std::atomic<int> created{0}, unprotected{0};
    std::thread other([&] {
        const std::string probe = folder + "/probe";
        while (!stop.load()) {
            const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0)
                continue;
            struct stat st {};
            if (fstat(fd, &st) == 0 && (st.st_mode & 0777) != 0644)
                ++unprotected;
            ++created;
            close(fd);
            unlink(probe.c_str());
        }
    });
    const std::string path = folder + "/new.txt";
    for (int i = 0; i < 20000 && unprotected.load() == 0; ++i) {
        ASSERT_EQ(ReplaceFileAtomically(path, "x", 1), FileError::None);
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        ASSERT_EQ(st.st_mode & 0777, 0644u) << "a new file gets 0666 less the umask";
        unlink(path.c_str());
    }
    stop = true;
    other.join();
    umask(saved);
    std::filesystem::remove_all(folder);
    EXPECT_GT(created.load(), 0);
    EXPECT_EQ(unprotected.load(), 0) << "files made by another thread lost the umask's protection";
}

TEST(Files, ReplaceFileAtomicallyReportsAFullDisk) {
    // /dev/full answers every write with ENOSPC.
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0)
        GTEST_SKIP() << "no /dev/full";
    TempFolder t;
    const std::string path = t.Write("keep.txt", "old");
    EXPECT_EQ(ReplaceFileAtomically(path, [full](int) { return WriteAll(full, "abc", 3); }),
              FileError::DiskFull);
    close(full);
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(entries_in(t.path()), 1u);
}

TEST(Files, ReplaceFileAtomicallyOnAFileSystemWithoutModes) {
    // A FAT card keeps no modes: keeping the replaced file's mode cannot be done there, and
    // the file is replaced all the same.
    ScratchVolume card(1, "vfat");
    if (!card.ok())
        GTEST_SKIP() << card.why();
    const std::string path = card / "ORDER.MRK";
    ASSERT_EQ(ReplaceFileAtomically(path, "old", 3), FileError::None);
    ASSERT_EQ(ReplaceFileAtomically(path, "newer", 5), FileError::None);
    EXPECT_EQ(ReadAll(path), "newer");
    EXPECT_EQ(entries_in(card.path()), 1u);
}

TEST(Files, ReadFileBytesIsBounded) {
    TempFolder t;
    const std::string path = t.Write("data.bin", std::string(1000, 'x'));
    std::vector<uint8_t> out;
    EXPECT_EQ(ReadFileBytes(path, out, 1000), FileError::None);
    EXPECT_EQ(out.size(), 1000u);
    EXPECT_EQ(ReadFileBytes(path, out, 999), FileError::Other);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(ReadFileBytes(t.Write("empty", ""), out, 10), FileError::None);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(ReadFileBytes(t / "missing", out, 10), FileError::NotFound);
    EXPECT_EQ(ReadFileBytes(t.path(), out, 10), FileError::Other);
    ASSERT_EQ(mkfifo((t / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(ReadFileBytes(t / "fifo", out, 10), FileError::Other) << "a FIFO must not block the reader";
}

} // namespace

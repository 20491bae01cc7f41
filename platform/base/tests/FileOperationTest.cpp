#include "platform/base/FileOperation.h"
#include "platform/base/VerifiedCopy.h"

#include "FileOperationSupport.h"
#include "FullDisk.h"
#include "ScratchVolume.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A card's worth of pictures: two DCF folders, a print order, a link and an empty folder.
struct CardTree {
    TempFolder dir;
    std::string root;
    std::vector<std::string> pictures;
    // `links`: with a shortcut (FAT cannot hold one).
    explicit CardTree(size_t pictureBytes = 300 * 1024, bool links = true) {
        root = dir / "card";
        for (int i = 1; i <= 3; ++i)
            pictures.push_back(dir.Write("card/DCIM/100ABCDE/IM00000" + std::to_string(i) + ".JPG",
                                         RandomBytes(pictureBytes + size_t(i) * 1000, unsigned(i))));
        dir.Write("card/DCIM/101ABCDE/IM000010.JPG", RandomBytes(5000, 10));
        dir.Write("card/MISC/AUTPRINT.MRK", "[HDR]\r\n");
        fs::create_directories(dir / "card/empty");
        if (links)
            fs::create_symlink("DCIM/100ABCDE/IM000001.JPG", dir / "card/shortcut.lnk");
        chmod(pictures[1].c_str(), 0444);
        // An old time, so that a copy that takes the current time shows.
        struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        utimensat(AT_FDCWD, pictures[0].c_str(), times, 0);
    }
};

time_t MTime(const std::string& p) {
    struct stat st {};
    lstat(p.c_str(), &st);
    return st.st_mtim.tv_sec;
}

mode_t Mode(const std::string& p) {
    struct stat st {};
    lstat(p.c_str(), &st);
    return st.st_mode & 07777;
}

ino_t Inode(const std::string& p) {
    struct stat st {};
    lstat(p.c_str(), &st);
    return st.st_ino;
}

// Where a destination lies: beside the source, or on a file system of its own.
struct Destination {
    std::string name;
    std::string folder;
    bool fat = false; // FUSE FAT: no modes, links or times of ours
};

std::vector<Destination> Destinations(const TempFolder& same, ScratchVolume& other) {
    std::vector<Destination> d{{"same file system", same.path(), false}};
    if (other.ok())
        d.push_back({"other file system (" + other.kind() + ")", other.path(), other.kind() == "vfat"});
    else
        std::cout << "[ SKIPPED part ] second file system: " << other.why() << "\n";
    return d;
}

std::map<std::string, std::string> WithoutLinks(std::map<std::string, std::string> m) {
    for (auto it = m.begin(); it != m.end();)
        it = it->second.rfind("-> ", 0) == 0 ? m.erase(it) : std::next(it);
    return m;
}

} // namespace

TEST(FileOperation, CopiesFilesAndFolderTreesWithTheirTimesAndModes) {
    TempFolder same;
    ScratchVolume other(64);
    for (const auto& dest : Destinations(same, other)) {
        SCOPED_TRACE(dest.name);
        CardTree tree(300 * 1024, !dest.fat);
        const auto before = Snapshot(tree.root);
        RecordingFileOperationUi ui;
        const std::string target = dest.folder + "/copy";
        const std::string single = dest.folder + "/single.JPG";
        const OpRun r =
            RunOp(FO_COPY, {tree.root, tree.pictures[0]}, {target, single}, FOF_MULTIDESTFILES, ui);
        ASSERT_EQ(r.result, 0) << (ui.errors.empty() ? "" : ui.errors[0].text);
        EXPECT_FALSE(r.aborted);
        EXPECT_EQ(SnapshotDiff(Snapshot(tree.root), before), "") << "the sources are untouched";
        EXPECT_EQ(SnapshotDiff(dest.fat ? WithoutLinks(Snapshot(target)) : Snapshot(target),
                               dest.fat ? WithoutLinks(before) : before),
                  "");
        EXPECT_EQ(ReadAll(single), ReadAll(tree.pictures[0]));
        // fusefat keeps no times it is given; FAT's own are in 2 s steps.
        if (!dest.fat) {
            EXPECT_EQ(MTime(single), MTime(tree.pictures[0]));
            EXPECT_EQ(Mode(target + "/DCIM/100ABCDE/IM000002.JPG"), mode_t(0444));
            EXPECT_EQ(fs::read_symlink(target + "/shortcut.lnk"), "DCIM/100ABCDE/IM000001.JPG");
        }
        EXPECT_TRUE(Temporaries(dest.folder).empty());
        ASSERT_EQ(r.report.done.size(), 2u);
        EXPECT_EQ(r.report.done[0].target, target);
        EXPECT_EQ(r.report.done[1].target, single);
        fs::remove_all(target);
        fs::remove(single);
    }
}

TEST(FileOperation, MoveIsARenameWithinAFileSystemAndAVerifiedCopyAcross) {
    TempFolder same;
    ScratchVolume other(64);
    for (const auto& dest : Destinations(same, other)) {
        SCOPED_TRACE(dest.name);
        CardTree tree(300 * 1024, !dest.fat);
        const auto before = Snapshot(tree.root);
        const ino_t inode = Inode(tree.pictures[2]);
        RecordingFileOperationUi ui;
        const std::string target = dest.folder + "/moved";
        const std::string single = dest.folder + "/single.JPG";
        const auto pictureBytes = ReadAll(tree.pictures[2]);
        const time_t pictureTime = MTime(tree.pictures[0]);
        // One folder tree and one file from inside another folder.
        const std::string file = tree.dir / "loose.JPG";
        fs::rename(tree.pictures[2], file);
        auto expected = before;
        expected.erase("DCIM/100ABCDE/IM000003.JPG");
        const OpRun r = RunOp(FO_MOVE, {tree.root, file}, {target, single}, FOF_MULTIDESTFILES, ui);
        ASSERT_EQ(r.result, 0) << (ui.errors.empty() ? "" : ui.errors[0].text);
        EXPECT_FALSE(fs::exists(tree.root));
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(SnapshotDiff(dest.fat ? WithoutLinks(Snapshot(target)) : Snapshot(target),
                               dest.fat ? WithoutLinks(expected) : expected),
                  "");
        EXPECT_EQ(ReadAll(single), pictureBytes);
        if (!dest.fat) {
            EXPECT_EQ(MTime(target + "/DCIM/100ABCDE/IM000001.JPG"), pictureTime);
        }
        if (dest.folder == same.path()) {
            EXPECT_EQ(Inode(single), inode) << "a rename keeps the file itself";
        }
        EXPECT_TRUE(Temporaries(dest.folder).empty());
        fs::remove_all(target);
        fs::remove(single);
    }
}

TEST(FileOperation, CollisionsTakeTheCopyNamesAndAreHandedBack) {
    TempFolder dir;
    const std::string a = dir.Write("src/a.jpg", "new");
    dir.Write("dst/a.jpg", "old");
    dir.Write("dst/コピー ～ a.jpg", "old copy");
    RecordingFileOperationUi ui;
    OpRun r = RunOp(FO_COPY, {a}, {dir / "dst/a.jpg"},
                    FOF_MULTIDESTFILES | FOF_RENAMEONCOLLISION | FOF_WANTMAPPINGHANDLE, ui);
    ASSERT_EQ(r.result, 0);
    EXPECT_TRUE(ui.questions.empty()) << "a rename on collision asks nothing";
    EXPECT_EQ(ReadAll(dir / "dst/a.jpg"), "old");
    EXPECT_EQ(ReadAll(dir / "dst/コピー ～ a.jpg"), "old copy");
    EXPECT_EQ(ReadAll(dir / "dst/コピー (2) ～ a.jpg"), "new");
    ASSERT_EQ(r.mappings.size(), 1u);
    EXPECT_EQ(r.mappings[0].oldPath, dir / "dst/a.jpg");
    EXPECT_EQ(r.mappings[0].newPath, dir / "dst/コピー (2) ～ a.jpg");
    ASSERT_EQ(r.report.done.size(), 1u);
    EXPECT_EQ(r.report.done[0].target, dir / "dst/コピー (2) ～ a.jpg");

    // Onto itself: a copy name with the flag, a refusal without it; the file is never lost.
    r = RunOp(FO_COPY, {a}, {a}, FOF_MULTIDESTFILES | FOF_RENAMEONCOLLISION, ui);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(ReadAll(dir / "src/コピー ～ a.jpg"), "new");
    r = RunOp(FO_COPY, {a}, {a}, FOF_MULTIDESTFILES | FOF_NOCONFIRMATION, ui);
    EXPECT_EQ(r.result, DE_SAMEFILE);
    r = RunOp(FO_MOVE, {a}, {a}, FOF_MULTIDESTFILES | FOF_NOCONFIRMATION, ui);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(ReadAll(a), "new");
    // A folder into itself.
    const std::string folder = dir.Mkdir("tree/inner");
    dir.Write("tree/inner/x", "x");
    r = RunOp(FO_COPY, {dir / "tree"}, {dir / "tree/inner/tree"}, FOF_MULTIDESTFILES, ui);
    EXPECT_EQ(r.result, DE_DESTSUBTREE);
    r = RunOp(FO_MOVE, {dir / "tree"}, {dir / "tree/inner/tree"}, FOF_MULTIDESTFILES, ui);
    EXPECT_EQ(r.result, DE_DESTSUBTREE);
    EXPECT_EQ(ReadAll(dir / "tree/inner/x"), "x");
    EXPECT_FALSE(fs::exists(dir / "tree/inner/tree"));
}

TEST(FileOperation, OverwriteConfirmationAnsweredEachWay) {
    using A = OverwriteAnswer;
    struct Case {
        const char* name;
        UINT function;
        FILEOP_FLAGS flags;
        std::vector<A> answers;
        size_t questions;
        const char* first; // content of the two targets afterwards
        const char* second;
        int result;
        bool aborted;
    } cases[] = {
        {"copy yes, no", FO_COPY, 0, {A::Yes, A::No}, 2, "new1", "old2", 0, false},
        {"copy no, yes", FO_COPY, 0, {A::No, A::Yes}, 2, "old1", "new2", 0, false},
        {"copy yes to all", FO_COPY, 0, {A::YesToAll}, 1, "new1", "new2", 0, false},
        {"copy no to all", FO_COPY, 0, {A::NoToAll}, 1, "old1", "old2", 0, false},
        {"copy cancel", FO_COPY, 0, {A::Cancel}, 1, "old1", "old2", ERROR_CANCELLED, true},
        {"copy yes, cancel", FO_COPY, 0, {A::Yes, A::Cancel}, 2, "new1", "old2", ERROR_CANCELLED, true},
        {"copy without confirmation", FO_COPY, FOF_NOCONFIRMATION, {}, 0, "new1", "new2", 0, false},
        {"move yes, no", FO_MOVE, 0, {A::Yes, A::No}, 2, "new1", "old2", 0, false},
        {"move cancel", FO_MOVE, 0, {A::Cancel}, 1, "old1", "old2", ERROR_CANCELLED, true},
        {"move without confirmation", FO_MOVE, FOF_NOCONFIRMATION, {}, 0, "new1", "new2", 0, false},
    };
    TempFolder same;
    ScratchVolume other(16);
    for (const auto& dest : Destinations(same, other))
        for (const auto& c : cases) {
            SCOPED_TRACE(dest.name + ": " + c.name);
            TempFolder src;
            const std::string s1 = src.Write("1.jpg", "new1"), s2 = src.Write("2.jpg", "new2");
            fs::remove_all(dest.folder + "/t");
            fs::create_directories(dest.folder + "/t");
            const std::string t1 = dest.folder + "/t/1.jpg", t2 = dest.folder + "/t/2.jpg";
            std::ofstream(t1) << "old1";
            std::ofstream(t2) << "old2";
            RecordingFileOperationUi ui;
            ui.overwriteAnswers.assign(c.answers.begin(), c.answers.end());
            const OpRun r = RunOp(c.function, {s1, s2}, {t1, t2}, FOF_MULTIDESTFILES | c.flags, ui);
            EXPECT_EQ(r.result, c.result);
            EXPECT_EQ(r.aborted, c.aborted);
            EXPECT_EQ(ui.questions.size(), c.questions);
            if (!ui.questions.empty()) {
                EXPECT_EQ(ui.questions[0].source, s1);
                EXPECT_EQ(ui.questions[0].target, t1);
                EXPECT_EQ(ui.questions[0].sourceSize, 4u);
            }
            EXPECT_EQ(ReadAll(t1), c.first);
            EXPECT_EQ(ReadAll(t2), c.second);
            // A moved source is gone only where its bytes arrived.
            if (c.function == FO_MOVE) {
                EXPECT_EQ(fs::exists(s1), std::string(c.first) != "new1");
                EXPECT_EQ(fs::exists(s2), std::string(c.second) != "new2");
            } else {
                EXPECT_EQ(ReadAll(s1), "new1");
                EXPECT_EQ(ReadAll(s2), "new2");
            }
            // Only what was written is reported.
            std::vector<std::string> written;
            for (const auto& d : r.report.done)
                written.push_back(d.target);
            std::vector<std::string> expected;
            if (std::string(c.first) == "new1")
                expected.push_back(t1);
            if (std::string(c.second) == "new2")
                expected.push_back(t2);
            EXPECT_EQ(written, expected);
            EXPECT_TRUE(Temporaries(dest.folder).empty());
        }
}

// Cancel, a full disk and an unwritable destination, halfway through: every source byte
// stays, and no file under a final name is partial.
TEST(FileOperation, CancelHalfwayLeavesEverySourceAndNoPartialFile) {
    TempFolder same;
    ScratchVolume other(64);
    for (const auto& dest : Destinations(same, other))
        for (UINT function : {FO_COPY, FO_MOVE}) {
            // Within one file system a move is one rename, which is never halfway.
            if (function == FO_MOVE && dest.folder == same.path())
                continue;
            SCOPED_TRACE(dest.name + (function == FO_COPY ? ": copy" : ": move"));
            CardTree tree(3 * 1024 * 1024, !dest.fat);
            const auto before = Snapshot(tree.root);
            RecordingFileOperationUi ui;
            ui.onProgress = [](const FileOperationProgress& p) { return p.bytesDone < p.bytesTotal / 2; };
            const std::string target = dest.folder + "/copy";
            const OpRun r = RunOp(function, {tree.root}, {target}, FOF_MULTIDESTFILES, ui);
            EXPECT_EQ(r.result, ERROR_CANCELLED);
            EXPECT_TRUE(r.aborted);
            EXPECT_EQ(SnapshotDiff(Snapshot(tree.root), before), "");
            std::string bad;
            EXPECT_TRUE(AllComplete(Snapshot(target), before, bad)) << bad;
            if (function == FO_MOVE) {
                EXPECT_FALSE(fs::exists(target))
                    << "a move across file systems that did not complete takes its copies back";
            }
            EXPECT_TRUE(Temporaries(dest.folder).empty());
            EXPECT_TRUE(r.report.done.empty());
            fs::remove_all(target);
        }
}

TEST(FileOperation, FullDiskHalfwayLeavesEverySourceAndNoPartialFile) {
    TempFolder same;
    ScratchVolume small(8);
    struct Case {
        std::string name;
        std::string folder;
        rlim_t fileLimit; // 0: the volume itself fills up
    };
    std::vector<Case> cases{{"file size limit", same.path(), 4 * 1024 * 1024}};
    if (small.ok())
        cases.push_back({"small volume (" + small.kind() + ")", small.path(), 0});
    else
        std::cout << "[ SKIPPED part ] small volume: " << small.why() << "\n";
    for (const auto& c : cases)
        for (UINT function : {FO_COPY, FO_MOVE}) {
            // A move beside its source is a rename and writes nothing.
            if (function == FO_MOVE && c.fileLimit)
                continue;
            SCOPED_TRACE(c.name + (function == FO_COPY ? ": copy" : ": move"));
            TempFolder src;
            std::vector<std::string> files;
            // The second file is larger than the limit; the five together do not fit the volume.
            for (int i = 0; i < 5; ++i)
                files.push_back(src.Write(
                    "IM00000" + std::to_string(i) + ".JPG",
                    RandomBytes(i == 1 && c.fileLimit ? 6 * 1024 * 1024 : 2500 * 1024, unsigned(i))));
            const auto before = Snapshot(src.path());
            fs::create_directories(c.folder + "/full");
            RecordingFileOperationUi ui;
            OpRun r;
            {
                std::unique_ptr<FullDisk> limit;
                if (c.fileLimit)
                    limit = std::make_unique<FullDisk>(c.fileLimit);
                r = RunOp(function, files, {c.folder + "/full"}, 0, ui);
            }
            EXPECT_EQ(r.result, ERROR_DISK_FULL);
            EXPECT_FALSE(r.aborted);
            ASSERT_EQ(ui.errors.size(), 1u);
            EXPECT_EQ(ui.errors[0].reason, FileError::DiskFull);
            EXPECT_NE(ui.errors[0].text.find(ui.errors[0].path), std::string::npos)
                << "the message names the file";
            std::string bad;
            const auto copied = Snapshot(c.folder + "/full");
            EXPECT_TRUE(AllComplete(copied, before, bad)) << bad;
            EXPECT_FALSE(copied.empty()) << "the files before the full one were written";
            if (function == FO_COPY) {
                EXPECT_EQ(SnapshotDiff(Snapshot(src.path()), before), "");
            } else {
                // Each picture is in one place or the other, whole.
                for (const auto& [rel, bytes] : before)
                    EXPECT_TRUE((fs::exists(src / rel) && ReadAll(src / rel) == bytes) !=
                                (copied.count(rel) > 0))
                        << rel;
            }
            EXPECT_TRUE(Temporaries(c.folder).empty());
            fs::remove_all(c.folder + "/full");
        }
}

TEST(FileOperation, ReadOnlyDestinationChangesNothing) {
    TempFolder dir;
    ScratchVolume ro(8);
    std::string folder;
    if (geteuid() != 0) {
        folder = dir.Mkdir("ro");
        chmod(folder.c_str(), 0555);
    } else if (ro.ok() && ro.MakeReadOnly()) {
        folder = ro.path();
    } else {
        GTEST_SKIP() << "running as root without a read-only mount: " << ro.why();
    }
    for (UINT function : {FO_COPY, FO_MOVE}) {
        CardTree tree;
        const auto before = Snapshot(tree.root);
        RecordingFileOperationUi ui;
        const OpRun r = RunOp(function, {tree.root, tree.pictures[0]}, {folder}, 0, ui);
        EXPECT_TRUE(r.result == ERROR_WRITE_PROTECT || r.result == ERROR_ACCESS_DENIED) << r.result;
        ASSERT_EQ(ui.errors.size(), 1u);
        EXPECT_EQ(SnapshotDiff(Snapshot(tree.root), before), "");
        EXPECT_TRUE(fs::is_empty(folder));
    }
}

TEST(FileOperation, SourceOrDestinationVanishingMidOperation) {
    TempFolder same;
    ScratchVolume other(64);
    for (const auto& dest : Destinations(same, other)) {
        SCOPED_TRACE(dest.name);
        TempFolder src;
        std::vector<std::string> files;
        for (int i = 0; i < 3; ++i)
            files.push_back(
                src.Write("IM00000" + std::to_string(i) + ".JPG", RandomBytes(3 * 1024 * 1024, unsigned(i))));
        // The card is pulled while the first picture is copied: the next one is gone.
        RecordingFileOperationUi ui;
        ui.onProgress = [&](const FileOperationProgress& p) {
            if (p.bytesDone > 0)
                fs::remove(files[1]);
            return true;
        };
        fs::create_directories(dest.folder + "/v");
        OpRun r = RunOp(FO_COPY, files, {dest.folder + "/v"}, 0, ui);
        EXPECT_EQ(r.result, ERROR_FILE_NOT_FOUND);
        ASSERT_EQ(ui.errors.size(), 1u);
        EXPECT_EQ(ui.errors[0].path, files[1]);
        EXPECT_EQ(ReadAll(dest.folder + "/v/IM000000.JPG"), ReadAll(files[0]));
        EXPECT_FALSE(fs::exists(dest.folder + "/v/IM000002.JPG"));
        EXPECT_EQ(ReadAll(files[2]), RandomBytes(3 * 1024 * 1024, 2));

        fs::remove_all(dest.folder + "/v");
        // The destination folder goes while the first picture is being written (across file
        // systems; beside the source the move is a rename that writes nothing).
        if (dest.folder == same.path())
            continue;
        if (dest.fat) {
            // fusefat hangs when a folder with a file open for writing is removed.
            std::cout << "[ SKIPPED part ] destination vanishing on FUSE FAT\n";
            continue;
        }
        RecordingFileOperationUi ui2;
        ui2.onProgress = [&](const FileOperationProgress& p) {
            if (p.bytesDone > 0)
                fs::remove_all(dest.folder + "/w");
            return true;
        };
        fs::create_directories(dest.folder + "/w");
        r = RunOp(FO_MOVE, {files[0], files[2]}, {dest.folder + "/w"}, 0, ui2);
        EXPECT_NE(r.result, 0);
        ASSERT_EQ(ui2.errors.size(), 1u);
        EXPECT_EQ(ReadAll(files[0]), RandomBytes(3 * 1024 * 1024, 0)) << "the source stays";
        EXPECT_EQ(ReadAll(files[2]), RandomBytes(3 * 1024 * 1024, 2));
        EXPECT_TRUE(Temporaries(dest.folder).empty());
    }
}

TEST(FileOperation, DeleteForGoodAsksFirst) {
    TempFolder dir;
    dir.Write("tree/a/b.jpg");
    dir.Write("c.jpg");
    RecordingFileOperationUi ui;
    ui.deleteAnswer = false;
    OpRun r = RunOp(FO_DELETE, {dir / "tree", dir / "c.jpg"}, {}, 0, ui);
    EXPECT_EQ(r.result, ERROR_CANCELLED);
    EXPECT_TRUE(r.aborted);
    ASSERT_EQ(ui.deleteQuestions.size(), 1u);
    EXPECT_EQ(ui.deleteQuestions[0].size(), 2u);
    EXPECT_TRUE(fs::exists(dir / "tree/a/b.jpg"));
    ui.deleteAnswer = true;
    r = RunOp(FO_DELETE, {dir / "tree", dir / "c.jpg"}, {}, 0, ui);
    EXPECT_EQ(r.result, 0);
    EXPECT_FALSE(fs::exists(dir / "tree"));
    EXPECT_FALSE(fs::exists(dir / "c.jpg"));
    EXPECT_EQ(r.report.done.size(), 2u);
    // Without confirmation nothing is asked; a missing file is an error naming it.
    r = RunOp(FO_DELETE, {dir / "gone.jpg"}, {}, FOF_NOCONFIRMATION, ui);
    EXPECT_EQ(r.result, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ui.deleteQuestions.size(), 2u);
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_NE(ui.errors[0].text.find(dir / "gone.jpg"), std::string::npos);
    // And with FOF_NOERRORUI the error is not shown, only returned.
    r = RunOp(FO_DELETE, {dir / "gone.jpg"}, {}, FOF_NOCONFIRMATION | FOF_NOERRORUI, ui);
    EXPECT_EQ(r.result, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ui.errors.size(), 1u);
}

TEST(FileOperation, RenameNeverReplaces) {
    TempFolder dir;
    const std::string a = dir.Write("a.jpg", "a"), b = dir.Write("b.jpg", "b");
    RecordingFileOperationUi ui;
    OpRun r = RunOp(FO_RENAME, {a}, {b}, FOF_MULTIDESTFILES | FOF_ALLOWUNDO, ui);
    EXPECT_EQ(r.result, ERROR_ALREADY_EXISTS);
    EXPECT_EQ(ReadAll(a), "a");
    EXPECT_EQ(ReadAll(b), "b");
    r = RunOp(FO_RENAME, {a}, {"c.jpg"}, FOF_MULTIDESTFILES, ui);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(ReadAll(dir / "c.jpg"), "a");
    ASSERT_EQ(r.report.done.size(), 1u);
    EXPECT_EQ(r.report.done[0].target, dir / "c.jpg");
    dir.Write("f/x", "x");
    r = RunOp(FO_RENAME, {dir / "f"}, {dir / "g"}, 0, ui);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(ReadAll(dir / "g/x"), "x");
}

TEST(FileOperation, ProgressShowsNamesUnlessSimple) {
    for (FILEOP_FLAGS flags : {FILEOP_FLAGS(0), FOF_SIMPLEPROGRESS, FOF_SILENT}) {
        SCOPED_TRACE(flags);
        CardTree tree(2 * 1024 * 1024);
        TempFolder dst;
        RecordingFileOperationUi ui;
        const OpRun r = RunOp(FO_COPY, {tree.root}, {dst / "c"}, FOF_MULTIDESTFILES | flags, ui, "コピー中");
        ASSERT_EQ(r.result, 0);
        if (flags == FOF_SILENT) {
            EXPECT_EQ(ui.begun, 0);
            EXPECT_TRUE(ui.progress.empty());
            continue;
        }
        EXPECT_EQ(ui.begun, 1);
        EXPECT_EQ(ui.ended, 1);
        ASSERT_GT(ui.progress.size(), 3u);
        EXPECT_EQ(ui.progress[0].title, "コピー中");
        int last = 0;
        bool named = false;
        for (const auto& p : ui.progress) {
            EXPECT_GE(p.Percent(), last);
            last = p.Percent();
            named = named || !p.source.empty() || !p.target.empty();
        }
        EXPECT_EQ(named, flags == 0);
        EXPECT_GE(last, 95);
        EXPECT_EQ(ui.progress.back().bytesDone, ui.progress.back().bytesTotal);
    }
}

TEST(VerifiedCopy, RefusesToReplaceUnlessAskedAndKeepsTheTargetOnFailure) {
    TempFolder dir;
    const std::string s = dir.Write("s", "source"), t = dir.Write("t", "target");
    VerifiedCopyResult r = CopyFileVerified(s, t);
    EXPECT_TRUE(r.exists);
    EXPECT_EQ(ReadAll(t), "target");
    r = CopyFileVerified(s, t, {true, nullptr, true});
    EXPECT_EQ(r.error, FileError::None);
    EXPECT_EQ(ReadAll(t), "source");
    r = RenameNoReplace(s, t);
    EXPECT_EQ(r.error, FileError::Exists);
    EXPECT_TRUE(fs::exists(s));
    r = CopyFileVerified(dir / "missing", dir / "u");
    EXPECT_EQ(r.error, FileError::NotFound);
    EXPECT_EQ(r.failedPath, dir / "missing");
    EXPECT_FALSE(fs::exists(dir / "u"));
}

// A card pulled out of its reader while its pictures are copied off it: the copy stops with
// "not ready" naming the picture, nothing partial is left on the disk, and once the card is
// back every picture on it is whole.
TEST(FileOperation, CardPulledOutMidCopy) {
    ScratchVolume card(16, "vfat");
    if (!card.ok())
        GTEST_SKIP() << card.why();
    std::vector<std::string> pictures;
    fs::create_directories(card / "DCIM/100ABCDE");
    for (int i = 1; i <= 3; ++i) {
        pictures.push_back(card / ("DCIM/100ABCDE/IM00000" + std::to_string(i) + ".JPG"));
        std::ofstream(pictures.back(), std::ios::binary) << RandomBytes(2 * 1024 * 1024 + 1000, unsigned(i));
    }
    const auto before = Snapshot(card.path());
    const auto pictureFolder = Snapshot(card / "DCIM");
    TempFolder disk;
    for (UINT function : {FO_COPY, FO_MOVE}) {
        SCOPED_TRACE(function == FO_COPY ? "copy" : "move");
        RecordingFileOperationUi ui;
        bool pulled = false;
        ui.onProgress = [&](const FileOperationProgress& p) {
            if (!pulled && p.bytesDone > 3 * 1024 * 1024)
                pulled = card.Pull();
            return true;
        };
        const std::string target = disk / (function == FO_COPY ? "copy" : "move");
        const OpRun r = RunOp(function, {card / "DCIM"}, {target}, FOF_MULTIDESTFILES, ui);
        ASSERT_TRUE(pulled);
        EXPECT_EQ(r.result, ERROR_NOT_READY);
        ASSERT_EQ(ui.errors.size(), 1u);
        EXPECT_EQ(ui.errors[0].reason, FileError::NotReady);
        EXPECT_NE(ui.errors[0].text.find(ui.errors[0].path), std::string::npos);
        std::string bad;
        EXPECT_TRUE(AllComplete(Snapshot(target), pictureFolder, bad)) << bad;
        EXPECT_TRUE(Temporaries(disk.path()).empty());
        ASSERT_TRUE(card.PutBack());
        EXPECT_EQ(SnapshotDiff(Snapshot(card.path()), before), "") << "every picture on the card is whole";
    }
}

// Files are named in batches; a second source for a name still being written meets it as
// an existing file all the same.
TEST(FileOperation, TwoSourcesForOneNameInOneBatch) {
    TempFolder dir;
    const std::string a = dir.Write("a/x.jpg", "from a"), b = dir.Write("b/x.jpg", "from b");
    const std::string dst = dir.Mkdir("dst");
    RecordingFileOperationUi ui;
    OpRun r = RunOp(FO_COPY, {a, b}, {dst}, 0, ui);
    EXPECT_EQ(r.result, 0);
    ASSERT_EQ(ui.questions.size(), 1u) << "the second is asked about";
    EXPECT_EQ(ui.questions[0].source, b);
    EXPECT_EQ(ReadAll(dst + "/x.jpg"), "from a");
    fs::remove(dst + "/x.jpg");
    r = RunOp(FO_COPY, {a, b}, {dst}, FOF_RENAMEONCOLLISION, ui);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(ReadAll(dst + "/x.jpg"), "from a");
    EXPECT_EQ(ReadAll(dst + "/コピー ～ x.jpg"), "from b");
}

// More files than a batch holds, with few descriptors to spare: each file is still written
// once, whole, under its own name.
TEST(FileOperation, ManyFilesWithFewDescriptors) {
    TempFolder src, dst;
    for (int i = 0; i < 300; ++i)
        src.Write("DCIM/100ABCDE/IM" + std::to_string(100000 + i) + ".JPG",
                  RandomBytes(1000 + size_t(i), unsigned(i)));
    const auto before = Snapshot(src / "DCIM");
    rlimit saved{};
    getrlimit(RLIMIT_NOFILE, &saved);
    rlimit low = saved;
    low.rlim_cur = 64;
    setrlimit(RLIMIT_NOFILE, &low);
    RecordingFileOperationUi ui;
    const OpRun r = RunOp(FO_COPY, {src / "DCIM"}, {dst / "DCIM"}, FOF_MULTIDESTFILES, ui);
    setrlimit(RLIMIT_NOFILE, &saved);
    ASSERT_EQ(r.result, 0) << (ui.errors.empty() ? "" : ui.errors[0].text);
    EXPECT_EQ(SnapshotDiff(Snapshot(dst / "DCIM"), before), "");
    EXPECT_TRUE(Temporaries(dst.path()).empty());
}

// A move off a write-protected card: the pictures arrive, the card keeps them, the error
// says so.
TEST(FileOperation, MoveFromAWriteProtectedCardKeepsTheCard) {
    ScratchVolume card(16);
    if (!card.ok())
        GTEST_SKIP() << card.why();
    fs::create_directories(card / "DCIM/100ABCDE");
    for (int i = 1; i <= 3; ++i)
        std::ofstream(card / ("DCIM/100ABCDE/IM00000" + std::to_string(i) + ".JPG"), std::ios::binary)
            << RandomBytes(200000, unsigned(i));
    const auto before = Snapshot(card / "DCIM");
    if (!card.MakeReadOnly())
        GTEST_SKIP() << "cannot mount the card read-only";
    TempFolder disk;
    RecordingFileOperationUi ui;
    const OpRun r = RunOp(FO_MOVE, {card / "DCIM"}, {disk / "DCIM"}, FOF_MULTIDESTFILES, ui);
    EXPECT_TRUE(r.result == ERROR_WRITE_PROTECT || r.result == ERROR_ACCESS_DENIED) << r.result;
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(SnapshotDiff(Snapshot(card / "DCIM"), before), "");
    EXPECT_EQ(SnapshotDiff(Snapshot(disk / "DCIM"), before), "") << "the copies are complete";
}

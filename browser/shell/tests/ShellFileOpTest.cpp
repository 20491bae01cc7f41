#include "browser/shell/ShellFileOp.h"
#include "browser/shell/FileNameList.h"
#include "browser/shell/ShellNames.h"

#include "RecordingShellServices.h"
#include "platform/base/FileTime.h"
#include "platform/base/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string Bytes(const CFileNameList& list) {
    return std::string(list.GetBlock(), list.GetLength() + 2);
}

CFileNameList& Fill(CFileNameList& list, const std::vector<std::string>& names) {
    list.RemoveAll();
    for (const auto& n : names)
        list.Add(n.c_str());
    return list;
}

} // namespace

TEST(FileNameList, BytesLengthsAndCountsAsGiven) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::function<void(CFileNameList&)> act;
        std::string bytes;
        uint32_t length;
        int count;
    } cases[] = {
        {"new", [](CFileNameList&) {}, "\0\0"s, 0, 0},
        {"one name", [](CFileNameList& l) { l.Add("ab"); }, "ab\0\0"s, 2, 1},
        {"two names", [](CFileNameList& l) { l.Add("ab"), l.Add("c"); }, "ab\0c\0\0"s, 4, 2},
        {"empty name refused",
         [](CFileNameList& l) {
             l.Add("ab");
             EXPECT_FALSE(l.Add(""));
         },
         "ab\0\0"s, 2, 1},
        {"null refused", [](CFileNameList& l) { EXPECT_FALSE(l.Add(nullptr)); }, "\0\0"s, 0, 0},
        {"remove all", [](CFileNameList& l) { l.Add("ab"), l.Add("c"), l.RemoveAll(); }, "\0\0"s, 0, 0},
        {"remove all of nothing", [](CFileNameList& l) { l.RemoveAll(); }, "\0\0"s, 0, 0},
        {"UTF-8 names", [](CFileNameList& l) { l.Add("/カード/写真.JPG"); }, "/カード/写真.JPG\0\0"s, 21, 1},
        {"init again",
         [](CFileNameList& l) {
             l.Add("x");
             EXPECT_TRUE(l.Init());
         },
         "\0\0"s, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFileNameList list;
        c.act(list);
        EXPECT_EQ(Bytes(list), c.bytes);
        EXPECT_EQ(list.GetLength(), c.length);
        EXPECT_EQ(list.GetCount(), c.count);
    }
    CFileNameList list("ab");
    list.Add("c");
    EXPECT_STREQ(list.GetAt(0), "ab");
    EXPECT_STREQ(list.GetAt(1), "c");
    EXPECT_EQ(list.GetAt(2), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    CFileNameList empty;
    EXPECT_EQ(empty.GetAt(0), nullptr);
}

TEST(ShellNames, CopyAndShortcutNamesTakeTheFirstFreeName) {
    TempFolder dir;
    struct Case {
        const char* name;
        std::vector<std::string> existing;
        bool shortcut;
        std::string expected;
    } cases[] = {
        {"copy of a free name stays", {}, false, "a.jpg"},
        {"copy of a taken name", {"a.jpg"}, false, "コピー ～ a.jpg"},
        {"copy when the copy is taken too", {"a.jpg", "コピー ～ a.jpg"}, false, "コピー (2) ～ a.jpg"},
        {"copy skips taken numbers",
         {"a.jpg", "コピー ～ a.jpg", "コピー (2) ～ a.jpg"},
         false,
         "コピー (3) ～ a.jpg"},
        {"shortcut when free", {}, true, "a.jpgへのショートカット.lnk"},
        {"shortcut taken", {"a.jpgへのショートカット.lnk"}, true, "a.jpgへのショートカット (2).lnk"},
        {"shortcut 2 taken",
         {"a.jpgへのショートカット.lnk", "a.jpgへのショートカット (2).lnk"},
         true,
         "a.jpgへのショートカット (3).lnk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir.Mkdir(std::string("case") + std::to_string(&c - cases));
        for (const auto& e : c.existing)
            std::ofstream(folder + "/" + e) << "x";
        CFileNameList src(dir.Write("src/a.jpg").c_str());
        CFileNameList dst((folder + "/a.jpg").c_str());
        if (c.shortcut)
            MakeShortcutName(src, dst);
        else
            MakeCopyName(src, dst);
        ASSERT_EQ(dst.GetCount(), 1);
        EXPECT_EQ(std::string(dst.GetAt(0)), folder + "/" + c.expected);
    }
}

TEST(ShellNames, ShortcutsAreSymbolicLinksToTheirTargets) {
    TempFolder dir;
    CFileNameList src;
    Fill(src, {dir.Write("DCIM/a.jpg", "a"), dir.Write("DCIM/b.jpg", "b")});
    CFileNameList links;
    Fill(links, {dir / "a.lnk", dir / "b.lnk"});
    EXPECT_EQ(CreateShortcuts(src, links), 0);
    EXPECT_EQ(fs::read_symlink(dir / "a.lnk"), dir / "DCIM/a.jpg");
    EXPECT_EQ(ReadAll(dir / "b.lnk"), "b");
    // A taken link name is not replaced, and the batch stops with 1.
    EXPECT_EQ(CreateShortcuts(src, links), 1);
    EXPECT_EQ(fs::read_symlink(dir / "a.lnk"), dir / "DCIM/a.jpg");
    CFileNameList shortList;
    Fill(shortList, {dir / "c.lnk"});
    EXPECT_EQ(CreateShortcuts(src, shortList), 1) << "a missing link name fails";
    EXPECT_FALSE(CreateShortcut("", "", "", 10, (dir / "d.lnk").c_str()));
}

TEST(ShellNames, ItemFileTimes) {
    TempFolder dir;
    const std::string file = dir.Write("a.jpg");
    const std::string still = dir.Write("A.DVF");
    struct timespec times[2] = {{1100000000, 0}, {1200000000, 0}};
    utimensat(AT_FDCWD, file.c_str(), times, 0);
    FILETIME c{}, a{}, w{};
    EXPECT_FALSE(GetItemFileTimes("", &c, &a, &w));
    EXPECT_FALSE(GetItemFileTimes(dir / "missing.jpg", &c, &a, &w)) << "a missing file has no times";
    ASSERT_TRUE(GetItemFileTimes(file, &c, &a, &w));
    FILETIME expected = FileTimeFromTimeT(1200000000);
    ToLocalFileTime(expected);
    EXPECT_EQ(FileTimeToU64(w), FileTimeToU64(expected));
    // A still's creation time is its recording time while the main frame gives them.
    RecordingShell shell;
    shell.dvTimes.times[still] = FileTimeFromU64(123456789);
    ASSERT_TRUE(GetItemFileTimes(still, &c, nullptr, nullptr));
    EXPECT_EQ(FileTimeToU64(c), 123456789u);
    ASSERT_TRUE(GetItemFileTimes(file, &c, nullptr, nullptr));
    EXPECT_NE(FileTimeToU64(c), 123456789u);
}

namespace {

// One folder with pictures, a second folder the view shows, a third that the pane selects.
struct Desk {
    TempFolder dir;
    std::string shown, selected, other;
    std::vector<std::string> pictures;
    Desk() {
        for (int i = 1; i <= 2; ++i)
            pictures.push_back(
                dir.Write("card/IMG" + std::to_string(i) + ".JPG", "picture " + std::to_string(i)));
        shown = dir.Mkdir("shown");
        selected = dir.Mkdir("selected");
        other = dir.Mkdir("other");
    }
};

std::string Into(const std::string& folder, const std::string& path) {
    return folder + "/" + Last(path);
}

} // namespace

// The edge cases of the browser's file operations, each a row.
TEST(ShellFileOp, EdgeCases) {
    enum Op { CopyOp, CopyCollide, MoveOp, DeleteOp, RenameOp, NullSource, EmptySource };
    struct Row {
        const char* name;
        Op op;
        std::function<void(Desk&, RecordingShell&, std::vector<std::string>& src,
                           std::vector<std::string>& dst)>
            setup;
        int result;
        // Afterwards.
        std::function<void(Desk&, RecordingShell&, const std::vector<std::string>& src,
                           const std::vector<std::string>& dst)>
            check;
        int syncs;
    };
    const Row rows[] = {
        {"null source does nothing", NullSource, nullptr, 0,
         [](Desk&, RecordingShell& s, auto&, auto&) {
             EXPECT_FALSE(s.undo.set);
             EXPECT_EQ(s.undo.cleared, 0);
             EXPECT_TRUE(s.ui.progress.empty());
         },
         0},
        {"empty source does nothing", EmptySource, nullptr, 0,
         [](Desk&, RecordingShell& s, auto&, auto&) { EXPECT_EQ(s.undo.cleared, 0); }, 0},
        {"a drop onto another folder goes where the caller says", CopyOp,
         [](Desk& d, RecordingShell&, auto& src, auto& dst) {
             src = d.pictures;
             dst = {Into(d.other, d.pictures[0]), Into(d.other, d.pictures[1])};
         },
         0,
         [](Desk& d, RecordingShell& s, auto& src, auto& dst) {
             EXPECT_EQ(ReadAll(dst[0]), "picture 1");
             EXPECT_FALSE(fs::exists(Into(d.selected, src[0])));
             EXPECT_EQ(s.pane.targetCalls, 0);
             EXPECT_EQ(s.undo.function, UINT(FO_COPY));
             EXPECT_EQ(s.undo.source, src);
             EXPECT_EQ(s.undo.destination, dst);
             EXPECT_TRUE(s.thumbnails.added.empty()) << "not the folder the view shows";
         },
         1},
        {"a copy into the view's folder lists each new file once", CopyOp,
         [](Desk& d, RecordingShell& s, auto& src, auto& dst) {
             src = d.pictures;
             dst = {Into(d.shown, d.pictures[0]), Into(d.shown, d.pictures[1])};
             s.thumbnails.items = {"img1.jpg"}; // listed already (another case)
         },
         0,
         [](Desk&, RecordingShell& s, auto&, auto&) {
             EXPECT_EQ(s.thumbnails.added, std::vector<std::string>{"IMG2.JPG"});
             EXPECT_TRUE(s.clipboard.files.size() == 1 && s.clipboard.emptied == 0)
                 << "a copy leaves the clipboard";
         },
         1},
        {"collision renames are what the undo record and the view get", CopyCollide,
         [](Desk& d, RecordingShell&, auto& src, auto& dst) {
             src = {d.pictures[0]};
             dst = {Into(d.shown, d.pictures[0])};
             std::ofstream(dst[0]) << "the user's own";
         },
         0,
         [](Desk& d, RecordingShell& s, auto&, auto& dst) {
             const std::string renamed = d.shown + "/コピー ～ IMG1.JPG";
             EXPECT_EQ(ReadAll(dst[0]), "the user's own");
             EXPECT_EQ(ReadAll(renamed), "picture 1");
             EXPECT_EQ(s.undo.destination, std::vector<std::string>{renamed})
                 << "an undo deletes only the copy";
             EXPECT_EQ(s.thumbnails.added, std::vector<std::string>{"コピー ～ IMG1.JPG"});
         },
         1},
        {"a file the user kept is not in the undo record", CopyOp,
         [](Desk& d, RecordingShell& s, auto& src, auto& dst) {
             src = d.pictures;
             dst = {Into(d.shown, d.pictures[0]), Into(d.shown, d.pictures[1])};
             std::ofstream(dst[0]) << "keep me";
             s.ui.overwriteAnswers = {OverwriteAnswer::No};
         },
         0,
         [](Desk&, RecordingShell& s, auto&, auto& dst) {
             EXPECT_EQ(ReadAll(dst[0]), "keep me");
             EXPECT_EQ(s.undo.destination, std::vector<std::string>{dst[1]});
         },
         1},
        {"aborted is its own code and changes nothing else", CopyOp,
         [](Desk& d, RecordingShell& s, auto& src, auto& dst) {
             src = d.pictures;
             dst = {Into(d.shown, d.pictures[0]), Into(d.shown, d.pictures[1])};
             std::ofstream(dst[0]) << "keep me";
             s.ui.overwriteAnswers = {OverwriteAnswer::Cancel};
         },
         kShellFileOpAborted,
         [](Desk&, RecordingShell& s, auto&, auto& dst) {
             EXPECT_FALSE(s.undo.set);
             EXPECT_EQ(s.undo.cleared, 0);
             EXPECT_TRUE(s.thumbnails.added.empty());
             EXPECT_FALSE(fs::exists(dst[1]));
         },
         0},
        {"a failure is neither success nor aborted", CopyOp,
         [](Desk& d, RecordingShell&, auto& src, auto& dst) {
             src = {d.dir / "card/missing.JPG"};
             dst = {d.shown + "/missing.JPG"};
         },
         ERROR_FILE_NOT_FOUND,
         [](Desk&, RecordingShell& s, auto&, auto&) {
             ASSERT_EQ(s.ui.errors.size(), 1u);
             EXPECT_TRUE(s.undo.destination.empty());
         },
         1},
        {"a move empties the clipboard that holds the moved files", MoveOp,
         [](Desk& d, RecordingShell& s, auto& src, auto& dst) {
             src = d.pictures;
             dst = {Into(d.shown, d.pictures[0]), Into(d.shown, d.pictures[1])};
             s.clipboard.files = d.pictures;
         },
         0,
         [](Desk&, RecordingShell& s, auto& src, auto& dst) {
             EXPECT_EQ(s.clipboard.emptied, 1);
             EXPECT_FALSE(fs::exists(src[0]));
             EXPECT_EQ(ReadAll(dst[1]), "picture 2");
             EXPECT_EQ(s.undo.cleared, 1);
             EXPECT_EQ(s.thumbnails.added.size(), 2u);
         },
         1},
        {"a move leaves a clipboard that holds other files", MoveOp,
         [](Desk& d, RecordingShell& s, auto& src, auto& dst) {
             src = {d.pictures[0]};
             dst = {Into(d.shown, d.pictures[0])};
             s.clipboard.files = {d.pictures[1]};
         },
         0, [](Desk&, RecordingShell& s, auto&, auto&) { EXPECT_EQ(s.clipboard.emptied, 0); }, 1},
        {"the card folder refuses: nothing at all happens", CopyOp,
         [](Desk& d, RecordingShell& s, auto& src, auto& dst) {
             s.pane.cardFolder = true;
             s.pane.cardResult = CardTargetResult::DirectoryNotFound;
             src = d.pictures;
             dst = {Into(d.selected, d.pictures[0]), Into(d.selected, d.pictures[1])};
             s.clipboard.files = d.pictures;
         },
         0,
         [](Desk&, RecordingShell& s, auto&, auto& dst) {
             EXPECT_EQ(s.pane.cardCalls, 1);
             EXPECT_FALSE(fs::exists(dst[0]));
             EXPECT_FALSE(s.undo.set);
             EXPECT_EQ(s.undo.cleared, 0);
             EXPECT_EQ(s.clipboard.files.size(), 2u);
         },
         0},
        {"a copy into the card folder keeps the caller's sources for undo", CopyOp,
         [](Desk& d, RecordingShell& s, auto& src, auto& dst) {
             s.pane.cardFolder = true;
             s.pane.selected = d.selected;
             // The first picture was converted to IMGA0001.JPG by the pane, the second is left.
             std::ofstream(d.selected + "/IMGA0001.JPG") << "converted";
             s.pane.cardSource = {d.pictures[1]};
             s.pane.cardFinal = {d.selected + "/IMGA0001.JPG", Into(d.selected, d.pictures[1])};
             src = d.pictures;
             dst = {Into(d.selected, d.pictures[0]), Into(d.selected, d.pictures[1])};
         },
         0,
         [](Desk& d, RecordingShell& s, auto& src, auto&) {
             EXPECT_EQ(s.pane.targetCalls, 1);
             EXPECT_EQ(ReadAll(Into(d.selected, src[1])), "picture 2");
             EXPECT_FALSE(fs::exists(Into(d.selected, src[0]))) << "converted, not copied";
             EXPECT_EQ(s.undo.source, src);
             EXPECT_EQ(s.undo.destination,
                       (std::vector<std::string>{Into(d.selected, src[1]), d.selected + "/IMGA0001.JPG"}));
         },
         1},
        {"every file converted: no shell operation, the undo record names the conversions", CopyOp,
         [](Desk& d, RecordingShell& s, auto& src, auto& dst) {
             s.pane.cardFolder = true;
             s.pane.selected = d.selected;
             s.pane.cardResult = CardTargetResult::Nothing;
             s.pane.cardFinal = {d.selected + "/IMGA0001.JPG"};
             src = {d.pictures[0]};
             dst = {Into(d.selected, d.pictures[0])};
         },
         0,
         [](Desk& d, RecordingShell& s, auto&, auto&) {
             EXPECT_TRUE(s.ui.progress.empty());
             EXPECT_EQ(s.undo.destination, std::vector<std::string>{d.selected + "/IMGA0001.JPG"});
         },
         1},
        {"the card folder's builders are not used for another folder", CopyOp,
         [](Desk& d, RecordingShell& s, auto& src, auto& dst) {
             s.pane.cardFolder = true;
             s.pane.selected = d.selected;
             src = {d.pictures[0]};
             dst = {Into(d.other, d.pictures[0])};
         },
         0,
         [](Desk&, RecordingShell& s, auto&, auto& dst) {
             EXPECT_EQ(s.pane.cardCalls, 0);
             EXPECT_EQ(ReadAll(dst[0]), "picture 1");
         },
         1},
        {"delete clears the undo record and shows its title", DeleteOp,
         [](Desk& d, RecordingShell& s, auto& src, auto&) {
             src = {d.pictures[0]};
             s.undo.set = true;
         },
         0,
         [](Desk&, RecordingShell& s, auto& src, auto&) {
             EXPECT_FALSE(fs::exists(src[0]));
             EXPECT_EQ(s.undo.cleared, 1);
             ASSERT_FALSE(s.ui.progress.empty());
             EXPECT_EQ(s.ui.progress[0].title, kDeleteProgressTitle);
         },
         1},
        {"rename", RenameOp,
         [](Desk& d, RecordingShell&, auto& src, auto& dst) {
             src = {d.pictures[0]};
             dst = {d.dir / "card/NEW.JPG"};
         },
         0,
         [](Desk&, RecordingShell& s, auto& src, auto& dst) {
             EXPECT_FALSE(fs::exists(src[0]));
             EXPECT_EQ(ReadAll(dst[0]), "picture 1");
             EXPECT_EQ(s.undo.cleared, 1);
             EXPECT_TRUE(s.thumbnails.added.empty());
         },
         1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Desk desk;
        RecordingShell shell;
        shell.thumbnails.folder = desk.shown;
        shell.pane.selected = desk.selected;
        shell.clipboard.files = {"/somewhere/else.jpg"};
        std::vector<std::string> src, dst;
        if (row.setup)
            row.setup(desk, shell, src, dst);
        CFileNameList s, d;
        Fill(s, src);
        Fill(d, dst);
        CShellFileOp op;
        int result = -1;
        switch (row.op) {
        case CopyOp:
            result = op.Copy(s, d, 0);
            break;
        case CopyCollide:
            result = op.Copy(s, d, 1);
            break;
        case MoveOp:
            result = op.Move(s, d);
            break;
        case DeleteOp:
            result = op.Delete(s, FALSE, TRUE);
            break;
        case RenameOp:
            result = op.Rename(s, d);
            break;
        case NullSource:
            result = op.Copy(nullptr, d, 0);
            break;
        case EmptySource:
            result = op.Move(s, d);
            break;
        }
        EXPECT_EQ(result, row.result);
        if (row.check)
            row.check(desk, shell, src, dst);
        EXPECT_EQ(shell.printOrder.syncs, row.syncs);
    }
}

TEST(ShellFileOp, OperationsPassTheirFlags) {
    struct Case {
        const char* name;
        std::function<int(CShellFileOp&, const char*, const char*)> call;
        UINT function;
        FILEOP_FLAGS flags;
    } cases[] = {
        {"copy", [](CShellFileOp& o, const char* s, const char* d) { return o.Copy(s, d, 0); }, FO_COPY,
         0x41},
        {"copy with collide", [](CShellFileOp& o, const char* s, const char* d) { return o.Copy(s, d, 1); },
         FO_COPY, 0x69},
        {"move", [](CShellFileOp& o, const char* s, const char* d) { return o.Move(s, d); }, FO_MOVE, 0x161},
        {"delete", [](CShellFileOp& o, const char* s, const char*) { return o.Delete(s, FALSE, FALSE); },
         FO_DELETE, 0x01},
        {"delete for good without asking",
         [](CShellFileOp& o, const char* s, const char*) { return o.Delete(s, FALSE, TRUE); }, FO_DELETE,
         0x11},
        {"delete to the trash",
         [](CShellFileOp& o, const char* s, const char*) { return o.Delete(s, TRUE, FALSE); }, FO_DELETE,
         0x41},
        {"rename", [](CShellFileOp& o, const char* s, const char* d) { return o.Rename(s, d); }, FO_RENAME,
         0x41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        RecordingShell shell;
        shell.ui.deleteAnswer = false; // deletions stop at the question
        CFileNameList s(dir.Write("a.jpg").c_str()), d((dir / "b.jpg").c_str());
        CShellFileOp op;
        c.call(op, s, d);
        // The record is packed: its fields are read by value.
        const UINT function = op.wFunc;
        const FILEOP_FLAGS flags = op.fFlags;
        const HWND owner = op.hwnd;
        void* const mappings = op.hNameMappings;
        const char* const title = op.lpszProgressTitle;
        EXPECT_EQ(function, c.function);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(owner, reinterpret_cast<HWND>(uintptr_t(0x1234)));
        EXPECT_EQ(mappings, nullptr) << "released after the operation";
        if (c.function == FO_DELETE)
            EXPECT_STREQ(title, kDeleteProgressTitle);
        else
            EXPECT_EQ(title, nullptr);
    }
}

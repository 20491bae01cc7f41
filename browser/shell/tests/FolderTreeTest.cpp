// The folder tree on the headless desktop over a folder tree of the test with an injected
// volume table: filling and expanding, selection driving the view, renames, new folders,
// deletes to the trash and their refusals, volumes that come and go, the key routing and
// drags out of the tree and onto it.
#include "FolderTreeFixture.h"

#include "browser/shell/FolderDropTarget.h"
#include "platform/base/ShellChangeNotify.h"
#include "platform/base/tests/ScratchVolume.h"
#include "platform/ui/classlib/OleDataObject.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/system/Beep.h"
#include "platform/ui/system/DesktopInput.h"
#include "platform/ui/system/Keys.h"

#include <filesystem>

BEGIN_MESSAGE_MAP(CRecordingPane, CWnd)
ON_WM_PARENTNOTIFY()
END_MESSAGE_MAP()

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

namespace {

::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FolderTreeEnvironment);

TEST_F(FolderTreeTest, TheDesktopIsTheRootAndTheComputerHoldsTheVolumes) {
    HTREEITEM root = tree().GetRootItem();
    ASSERT_TRUE(root);
    EXPECT_EQ(tree().GetItemText(root), "デスクトップ");
    EXPECT_EQ(tree().GetSelectedItem(), root);
    EXPECT_EQ(view_.opened, Strings{t_ / "home/Desktop"});
    // Only folders, in the shell's order.
    EXPECT_EQ(Texts(root), (Strings{"マイ コンピュータ", "ホーム", "Notes"}));
    tree().Expand(Computer(), TVE_EXPAND);
    EXPECT_EQ(Texts(Computer()), (Strings{DiskText(), CardText(), "CD ドライブ (" + t_ / "cd" + ")",
                                          "INNER (" + t_ / "disk/mnt" + ")"}));
}

TEST_F(FolderTreeTest, ExpandingListsOneLevelAndOnlyOnce) {
    HTREEITEM disk = Disk();
    ASSERT_TRUE(disk);
    EXPECT_TRUE(HasButton(disk));
    EXPECT_EQ(tree().GetChildItem(disk), nullptr) << "nothing is listed before the first expansion";
    tree().Expand(disk, TVE_EXPAND);
    // Files are not shown; the folders are sorted without regard to case.
    EXPECT_EQ(Texts(disk), (Strings{"Empty", "mnt", "Photos"}));
    HTREEITEM photos = Child(disk, "Photos");
    EXPECT_TRUE(HasButton(photos));
    EXPECT_EQ(tree().GetChildItem(photos), nullptr);
    EXPECT_FALSE(HasButton(Child(disk, "Empty"))) << "its link count says it has no folders";

    // A folder made behind the tree's back shows only after a refresh.
    t_.Mkdir("disk/Later");
    tree().Expand(disk, TVE_COLLAPSE);
    tree().Expand(disk, TVE_EXPAND);
    EXPECT_EQ(Child(disk, "Later"), nullptr);
    tree().RefreshItem(disk);
    EXPECT_EQ(Texts(disk), (Strings{"Empty", "Later", "mnt", "Photos"}));

    // Under an item never expanded a new folder only brings the button.
    HTREEITEM empty = Child(disk, "Empty");
    t_.Mkdir("disk/Empty/Sub");
    tree().RefreshItem(empty);
    EXPECT_TRUE(HasButton(empty));
    EXPECT_EQ(tree().GetChildItem(empty), nullptr);

    // An expansion of a folder that turns out to hold no folders removes the button.
    HTREEITEM y2025 = OnDisk({"Photos", "2025"});
    ASSERT_TRUE(y2025);
    tree().Expand(y2025, TVE_EXPAND);
    EXPECT_FALSE(HasButton(y2025));
}

TEST_F(FolderTreeTest, SelectingAFolderOpensItInTheView) {
    HTREEITEM photos = OnDisk({"Photos"});
    ASSERT_TRUE(photos);
    view_.opened.clear();
    pane_.notes.clear();
    driver_.ClickAt(LabelPoint(photos).x, LabelPoint(photos).y);
    EXPECT_EQ(tree().GetSelectedItem(), photos);
    EXPECT_EQ(view_.opened, Strings{t_ / "disk/Photos"});
    ASSERT_FALSE(pane_.notes.empty());
    bool told = false;
    for (const auto& n : pane_.notes)
        if (n.code == kTreeSelChanged) {
            told = true;
            EXPECT_TRUE(n.value & SFGAO_FILESYSTEM);
            EXPECT_TRUE(n.value & SFGAO_CANRENAME);
            EXPECT_EQ(uint32_t(n.value) & 0x80000000u, 0u);
        }
    EXPECT_TRUE(told);
    EXPECT_EQ(tree().GetSelectedPath(), t_ / "disk/Photos");

    // The computer is a virtual folder: its name, no path.
    tree().SelectItem(Computer());
    EXPECT_EQ(tree().GetSelectedPath(), "マイ コンピュータ");
    EXPECT_EQ(tree().GetItemPath(Computer()), "");

    // While a drag runs, selections open nothing.
    view_.opened.clear();
    tree().SetDragging(TRUE);
    tree().SelectItem(photos);
    tree().SetDragging(FALSE);
    EXPECT_TRUE(view_.opened.empty());
}

TEST_F(FolderTreeTest, SelectPathWalksDownAndSaysWhenItStopsShort) {
    struct Case {
        const char* name;
        std::string path;
        BOOL result;
        std::string selected; // text of the item left selected
    } cases[] = {
        {"a folder", t_ / "disk/Photos/2024/Jan", TRUE, "Jan"},
        {"with a final slash", t_ / "disk/Photos/2024/", TRUE, "2024"},
        {"other case", t_ / "disk/photos/2025", TRUE, "2025"},
        {"a volume root", t_ / "card", TRUE, CardText()},
        {"a volume inside a volume", t_ / "disk/mnt/inner", TRUE, "inner"},
        {"a missing folder", t_ / "disk/Photos/2030/x", FALSE, "Photos"},
        {"components left under a folder without folders", t_ / "disk/Photos/2025/a/b", FALSE, "2025"},
        {"no volume holds it", t_ / "elsewhere/x", FALSE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree().SelectItem(tree().GetRootItem());
        view_.opened.clear();
        EXPECT_EQ(tree().SelectPath(c.path), c.result);
        HTREEITEM s = tree().GetSelectedItem();
        EXPECT_EQ(tree().GetItemText(s), c.selected.empty() ? "デスクトップ" : c.selected);
    }
    // Each level is opened in turn.
    tree().SelectItem(tree().GetRootItem());
    view_.opened.clear();
    ASSERT_TRUE(tree().SelectPath(t_ / "disk/Photos/2024"));
    EXPECT_EQ(view_.opened, (Strings{t_ / "disk", t_ / "disk/Photos", t_ / "disk/Photos/2024"}));
}

TEST_F(FolderTreeTest, RenamingAFolderRenamesItOnDiskAndKeepsItsChildrenReachable) {
    HTREEITEM photos = OnDisk({"Photos"});
    HTREEITEM y2024 = OnDisk({"Photos", "2024"});
    tree().Expand(y2024, TVE_EXPAND);
    tree().SelectItem(photos);
    view_.opened.clear();
    const int syncs = printOrder_.syncs;
    HWND edit = tree().EditLabel(photos);
    ASSERT_TRUE(edit);
    ::SetWindowText(edit, "Pictures");
    driver_.PressKey(VK_RETURN);
    EXPECT_EQ(tree().GetEditControl(), nullptr);
    EXPECT_TRUE(fs::is_directory(t_ / "disk/Pictures/2024/Jan"));
    EXPECT_FALSE(fs::exists(t_ / "disk/Photos"));
    EXPECT_EQ(tree().GetItemText(photos), "Pictures");
    EXPECT_EQ(tree().GetItemPath(photos), t_ / "disk/Pictures");
    EXPECT_EQ(tree().GetItemPath(y2024), t_ / "disk/Pictures/2024");
    EXPECT_EQ(tree().GetItemPath(Child(y2024, "Jan")), t_ / "disk/Pictures/2024/Jan");
    EXPECT_TRUE(tree().GetCurrentAttributes(Child(y2024, "Jan")) & SFGAO_FOLDER);
    EXPECT_EQ(view_.opened, Strings{t_ / "disk/Pictures"});
    EXPECT_EQ(printOrder_.syncs, syncs + 1);
    // Sorted again: "Pictures" still follows "mnt".
    EXPECT_EQ(Texts(Disk()), (Strings{"Empty", "mnt", "Pictures"}));
}

TEST_F(FolderTreeTest, RenamesThatCannotBeMadeLeaveEverythingAsItWas) {
    HTREEITEM photos = OnDisk({"Photos"});
    const int beeps = BeepCount();
    // A volume root, a volume inside a volume, the computer and the desktop cannot be renamed.
    for (HTREEITEM item : {Disk(), Child(Disk(), "mnt"), Computer(), tree().GetRootItem()}) {
        SCOPED_TRACE(tree().GetItemText(item));
        EXPECT_EQ(tree().EditLabel(item), nullptr);
    }
    EXPECT_EQ(BeepCount(), beeps + 4);

    struct Case {
        const char* name;
        std::string text;
        bool cancel;
    } cases[] = {{"an existing name", "Empty", false},
                 {"an empty name", "", false},
                 {"a slash", "a/b", false},
                 {"cancelled", "Other", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND edit = tree().EditLabel(photos);
        ASSERT_TRUE(edit) << tree().GetItemText(photos) << " " << tree().GetEditControl();
        ::SetWindowText(edit, c.text.c_str());
        driver_.PressKey(c.cancel ? VK_ESCAPE : VK_RETURN);
        EXPECT_EQ(tree().GetItemText(photos), "Photos");
        EXPECT_TRUE(fs::is_directory(t_ / "disk/Photos"));
        EXPECT_TRUE(fs::is_directory(t_ / "disk/Empty"));
    }
    EXPECT_EQ(boxes_.Count(), 0u);

    // A folder removed behind the tree's back while its name is edited: the message, and
    // the label stays.
    HWND edit = tree().EditLabel(photos);
    ASSERT_TRUE(edit);
    fs::remove_all(t_ / "disk/Photos");
    ::SetWindowText(edit, "New");
    driver_.PressKey(VK_RETURN);
    ASSERT_EQ(boxes_.Count(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, "指定されたフォルダは見つかりませんでした。");
    EXPECT_EQ(boxes_.Shown()[0].caption, "名前の変更");
    EXPECT_EQ(tree().GetItemText(photos), "Photos");
    EXPECT_FALSE(fs::exists(t_ / "disk/New"));
}

TEST_F(FolderTreeTest, NewFoldersTakeTheNextFreeNumberAndAreNamedAtOnce) {
    t_.Mkdir("disk/Work/新しいフォルダ");
    t_.Mkdir("disk/Work/新しいフォルダ (2)");
    t_.Write("disk/Work/新しいフォルダ (3)"); // a file takes the name too
    HTREEITEM work = OnDisk({"Work"});
    ASSERT_TRUE(work) << "Work is listed when the disk is expanded";
    tree().SelectItem(work);
    tree().CreateNewFolder();
    EXPECT_TRUE(fs::is_directory(t_ / "disk/Work/新しいフォルダ (4)"));
    HTREEITEM made = tree().GetSelectedItem();
    EXPECT_EQ(tree().GetItemText(made), "新しいフォルダ (4)");
    EXPECT_EQ(tree().GetParentItem(made), work);
    ASSERT_TRUE(tree().GetEditControl()) << "the user names the folder at once";
    ::SetWindowText(tree().GetEditControl(), "Trip");
    driver_.PressKey(VK_RETURN);
    EXPECT_TRUE(fs::is_directory(t_ / "disk/Work/Trip"));
    EXPECT_EQ(Texts(work), (Strings{"Trip", "新しいフォルダ", "新しいフォルダ (2)"}));
    EXPECT_EQ(boxes_.Count(), 0u);

    // On the computer nothing can be made.
    const int beeps = BeepCount();
    tree().SelectItem(Computer());
    tree().CreateNewFolder();
    EXPECT_EQ(BeepCount(), beeps + 1);
}

TEST_F(FolderTreeTest, ANewFolderOnAWriteProtectedCardIsRefusedWithItsReason) {
    ScratchVolume card(4);
    if (!card.ok())
        GTEST_SKIP() << card.why();
    fs::create_directories(card / "DCIM");
    ASSERT_TRUE(card.MakeReadOnly());
    WriteTable({"fixed\t" + t_ / "disk" + "\tDATA", "removable\t" + card.path()});
    tree().RefreshDrives();
    ASSERT_TRUE(tree().SelectPath(card / "DCIM"));
    tree().CreateNewFolder();
    ASSERT_EQ(boxes_.Count(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].caption, "新しいフォルダ");
    EXPECT_NE(boxes_.Shown()[0].text.find("権限"), std::string::npos);
    EXPECT_FALSE(fs::exists(card / "DCIM/新しいフォルダ (2)")) << "no other name was tried";
    EXPECT_FALSE(fs::exists(card / "DCIM/新しいフォルダ"));
}

TEST_F(FolderTreeTest, DeletingAFolderSendsItToTheTrash) {
    HTREEITEM y2024 = OnDisk({"Photos", "2024"});
    HTREEITEM photos = tree().GetParentItem(y2024);
    tree().SelectItem(y2024);
    tree().SetFocus();
    driver_.PressKey(VK_DELETE);
    EXPECT_FALSE(fs::exists(t_ / "disk/Photos/2024"));
    EXPECT_TRUE(fs::is_directory(TestDataHome() + "/Trash/files/2024/Jan"));
    EXPECT_EQ(Texts(photos), Strings{"2025"});
    EXPECT_GE(undo_.cleared, 1);
    EXPECT_GE(printOrder_.syncs, 2) << "after the delete and again for the key";
    EXPECT_EQ(fileUi_.deleteQuestions.size(), 1u);

    // The last folder goes: the parent loses its button.
    tree().SelectItem(Child(photos, "2025"));
    tree().DeleteFolder();
    EXPECT_EQ(tree().GetChildItem(photos), nullptr);
    EXPECT_FALSE(HasButton(photos));

    // Said no to: nothing changes.
    fileUi_.deleteAnswer = false;
    tree().SelectItem(photos);
    tree().DeleteFolder();
    EXPECT_TRUE(fs::is_directory(t_ / "disk/Photos"));
    EXPECT_EQ(tree().GetItemText(tree().GetSelectedItem()), "Photos");
}

TEST_F(FolderTreeTest, VolumesMountPointsTheDesktopAndTheComputerAreNotDeleted) {
    HTREEITEM disk = Disk();
    tree().Expand(disk, TVE_EXPAND);
    ScratchVolume mounted(4);
    std::vector<HTREEITEM> items{disk,       Child(disk, "mnt"),   Child(Computer(), CardText()),
                                 Computer(), tree().GetRootItem(), Child(tree().GetRootItem(), "ホーム")};
    if (mounted.ok()) {
        // A real mount point the volume table does not list.
        fs::create_directories(t_ / "disk/Photos/mp");
        ASSERT_EQ(0, system(("mount --bind " + mounted.path() + " " + t_ / "disk/Photos/mp").c_str()));
        HTREEITEM photos = OnDisk({"Photos"});
        tree().RefreshItem(photos);
        tree().Expand(photos, TVE_EXPAND);
        items.push_back(Child(photos, "mp"));
    }
    const int beeps = BeepCount();
    for (HTREEITEM item : items) {
        ASSERT_TRUE(item);
        SCOPED_TRACE(tree().GetItemText(item));
        tree().SelectItem(item);
        tree().DeleteFolder();
        EXPECT_EQ(tree().GetSelectedItem(), item);
    }
    EXPECT_EQ(BeepCount(), beeps + int(items.size()));
    EXPECT_TRUE(fileUi_.deleteQuestions.empty()) << "no operation was even asked for";
    EXPECT_TRUE(fs::is_directory(t_ / "disk/mnt/inner"));
    EXPECT_TRUE(fs::is_directory(t_ / "card/DCIM"));
    EXPECT_TRUE(fs::is_directory(t_ / "home/Desktop"));
    if (mounted.ok()) {
        EXPECT_EQ(0, system(("umount " + t_ / "disk/Photos/mp").c_str()));
    }
}

TEST_F(FolderTreeTest, VolumesThatComeAndGoAppearAndDisappear) {
    tree().Expand(Computer(), TVE_EXPAND);
    t_.Mkdir("card2/DCIM");
    WriteTable({"fixed\t" + t_ / "disk" + "\tDATA", "removable\t" + t_ / "card2" + "\tCARD2",
                "optical\t" + t_ / "cd"});
    driver_.Advance(kVolumeCheckMs); // the tree's own look at the table
    const std::string card2 = "リムーバブル ディスク (" + t_ / "card2" + ")";
    EXPECT_EQ(Texts(Computer()), (Strings{DiskText(), card2, "CD ドライブ (" + t_ / "cd" + ")"}));

    // The selected folder goes with its card: the computer is selected.
    ASSERT_TRUE(tree().SelectPath(t_ / "card2/DCIM"));
    view_.opened.clear();
    WriteTable({"fixed\t" + t_ / "disk" + "\tDATA"});
    EXPECT_EQ(CheckVolumeChanges(), 2);
    EXPECT_EQ(Texts(Computer()), Strings{DiskText()});
    EXPECT_EQ(tree().GetSelectedItem(), Computer());
    EXPECT_EQ(view_.opened, Strings{"::Computer"});
}

TEST_F(FolderTreeTest, ACardTakenOutIsCollapsedAndKeepsItsButton) {
    HTREEITEM card = Child(Computer(), CardText());
    tree().Expand(Computer(), TVE_EXPAND);
    card = Child(Computer(), CardText());
    tree().Expand(card, TVE_EXPAND);
    EXPECT_EQ(Texts(card), (Strings{"DCIM", "MISC"}));
    fs::rename(t_ / "card", t_ / "card-out"); // the reader stays, the medium goes
    tree().RefreshDrives();
    card = Child(Computer(), CardText());
    ASSERT_TRUE(card);
    EXPECT_EQ(tree().GetChildItem(card), nullptr);
    EXPECT_TRUE(HasButton(card));
    EXPECT_FALSE(tree().GetItemState(card, TVIS_EXPANDED | TVIS_EXPANDEDONCE));
    // Put back: it lists again.
    fs::rename(t_ / "card-out", t_ / "card");
    tree().Expand(card, TVE_EXPAND);
    EXPECT_EQ(Texts(card), (Strings{"DCIM", "MISC"}));
}

TEST_F(FolderTreeTest, AFolderNamedLikeADriveIsAFolder) {
    // Drive items are known by their record: a folder whose name ends like a drive text
    // keeps its children through a refresh of the drives.
    t_.Mkdir("disk/Backup (E:)/old");
    HTREEITEM fake = OnDisk({"Backup (E:)"});
    ASSERT_TRUE(fake);
    tree().Expand(fake, TVE_EXPAND);
    tree().RefreshDrives();
    fake = OnDisk({"Backup (E:)"});
    ASSERT_TRUE(fake);
    EXPECT_EQ(Texts(fake), Strings{"old"});
    EXPECT_TRUE(tree().GetItemState(fake, TVIS_EXPANDEDONCE));
}

TEST_F(FolderTreeTest, TheOwnerHearsOfTheFocus) {
    frame_->SetFocus(); // the tree had it since its first selection
    pane_.notes.clear();
    tree().SetFocus();
    frame_->SetFocus();
    const auto codes = pane_.Codes();
    EXPECT_EQ(codes, (std::vector<UINT>{kTreeGotFocus, kTreeLostFocus}));
    EXPECT_EQ(pane_.notes[0].value, LPARAM(reinterpret_cast<uintptr_t>(frame_->GetSafeHwnd())));
    EXPECT_EQ(pane_.notes[1].value, LPARAM(reinterpret_cast<uintptr_t>(frame_->GetSafeHwnd())));
}

TEST_F(FolderTreeTest, OnlyReturnAndEscapeKeyPressesAreRouted) {
    auto msg = [&](UINT message, WPARAM w) {
        MSG m{};
        m.hwnd = tree().GetSafeHwnd();
        m.message = message;
        m.wParam = w;
        return m;
    };
    struct Case {
        const char* name;
        UINT message;
        WPARAM w;
        BOOL taken;
    } cases[] = {
        {"Escape down", WM_KEYDOWN, WPARAM(VK_ESCAPE), TRUE},
        {"Return down", WM_KEYDOWN, WPARAM(VK_RETURN), TRUE},
        {"the character 27", WM_CHAR, 27, FALSE},
        {"a mouse message with 27", WM_MOUSEMOVE, 27, FALSE},
        {"Escape up", WM_KEYUP, WPARAM(VK_ESCAPE), FALSE},
        {"another key", WM_KEYDOWN, WPARAM(VK_DELETE), FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MSG m = msg(c.message, c.w);
        EXPECT_EQ(tree().PreTranslateMessage(&m), c.taken);
    }
    // With a label being edited, Escape goes to the edit and cancels it.
    HTREEITEM photos = OnDisk({"Photos"});
    HWND edit = tree().EditLabel(photos);
    ASSERT_TRUE(edit);
    ::SetWindowText(edit, "Other");
    MSG m = msg(WM_KEYDOWN, WPARAM(VK_ESCAPE));
    EXPECT_TRUE(tree().PreTranslateMessage(&m));
    EXPECT_EQ(tree().GetEditControl(), nullptr);
    EXPECT_TRUE(fs::is_directory(t_ / "disk/Photos"));
}

TEST_F(FolderTreeTest, CopyAndCutPutTheFolderOnTheClipboard) {
    auto clipboardFiles = [] {
        COleDataObject data;
        if (!data.AttachClipboard())
            return Strings{};
        HGLOBAL block = data.GetGlobalData(CF_HDROP);
        if (!block)
            return Strings{};
        Strings out = ReadDropFilesBlock(GlobalLock(block), GlobalSize(block));
        GlobalUnlock(block);
        GlobalFree(block);
        return out;
    };
    HTREEITEM photos = OnDisk({"Photos"});
    HTREEITEM empty = Child(Disk(), "Empty");
    tree().SelectItem(photos);
    ASSERT_TRUE(tree().CopyFolderToClipboard(FALSE));
    EXPECT_EQ(clipboardFiles(), Strings{t_ / "disk/Photos"});
    EXPECT_EQ(tree().GetCutItem(), nullptr);

    ASSERT_TRUE(tree().CopyFolderToClipboard(TRUE));
    EXPECT_EQ(tree().GetCutItem(), photos);
    EXPECT_TRUE(tree().GetItemState(photos, TVIS_CUT));
    tree().SelectItem(empty);
    ASSERT_TRUE(tree().CopyFolderToClipboard(TRUE));
    EXPECT_EQ(clipboardFiles(), Strings{t_ / "disk/Empty"});
    EXPECT_FALSE(tree().GetItemState(photos, TVIS_CUT)) << "one cut item at a time";
    EXPECT_TRUE(tree().GetItemState(empty, TVIS_CUT));

    // A volume may be copied but not cut; the computer neither. The clipboard stays.
    tree().SelectItem(Disk());
    EXPECT_FALSE(tree().CopyFolderToClipboard(TRUE));
    tree().SelectItem(Computer());
    EXPECT_FALSE(tree().CopyFolderToClipboard(FALSE));
    EXPECT_EQ(clipboardFiles(), Strings{t_ / "disk/Empty"});
    EXPECT_EQ(tree().GetCutItem(), empty);
    // A cut item that goes is forgotten.
    tree().SelectItem(empty);
    tree().DeleteFolder();
    EXPECT_FALSE(fs::exists(t_ / "disk/Empty"))
        << (fileUi_.errors.empty() ? std::string() : fileUi_.errors[0].text);
    EXPECT_EQ(tree().GetCutItem(), nullptr);
}

TEST_F(FolderTreeTest, TheRightButtonSelectsAndShowsTheFolderMenu) {
    HTREEITEM photos = OnDisk({"Photos"});
    const POINT p = LabelPoint(photos);
    bool shown = false;
    desktop_.WhenIdle([&] {
        driver_.SetAutoRun(false);
        shown = CurrentMenuPopup() != nullptr;
        // The first item: new folder.
        DesktopKey(VK_DOWN, true);
        DesktopKey(VK_DOWN, false);
        DesktopKey(VK_RETURN, true);
        DesktopKey(VK_RETURN, false);
    });
    driver_.ClickAt(p.x, p.y, MouseButton::Right);
    driver_.SetAutoRun(true);
    driver_.RunUntilIdle();
    EXPECT_TRUE(shown);
    EXPECT_EQ(tree().GetSelectedItem(), photos);
    EXPECT_EQ(pane_.commands, std::vector<UINT>{32838});
}

class FolderTreeDragTest : public FolderTreeTest {
  protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        ASSERT_TRUE(target_.Register(&pane_, tree_.get()));
        photos_ = OnDisk({"Photos"});
        empty_ = Child(Disk(), "Empty");
        ASSERT_TRUE(photos_ && empty_);
        driver_.RunUntilIdle();
    }
    void Then(std::function<void()> step) { desktop_.WhenIdle(std::move(step)); }
    void Move(POINT p) {
        Then([p] { DesktopMouseMove(p); });
    }
    void Release(POINT p) {
        Then([p] { DesktopMouseButton(p, MouseButton::Left, false); });
    }
    CFolderDropTarget target_;
    HTREEITEM photos_ = nullptr;
    HTREEITEM empty_ = nullptr;
};

TEST_F(FolderTreeDragTest, AFolderDraggedOntoAnotherIsHandedToThePane) {
    const POINT from = LabelPoint(photos_), to = LabelPoint(empty_);
    pane_.notes.clear();
    Move(POINT{from.x + 8, from.y + 8});
    Move(to);
    Move(POINT{to.x + 1, to.y});
    Release(POINT{to.x + 1, to.y});
    driver_.Press(from.x, from.y);
    driver_.RunUntilIdle();
    const std::vector<UINT> codes = pane_.Codes();
    auto at = [&](UINT code) { return std::find(codes.begin(), codes.end(), code) - codes.begin(); };
    ASSERT_NE(at(kTreeDragBegins), long(codes.size()));
    ASSERT_NE(at(kDropOnItem), long(codes.size()));
    EXPECT_LT(at(kTreeDragBegins), at(kDropOverItem));
    EXPECT_LT(at(kDropOnItem), at(kDropPending));
    EXPECT_LT(at(kDropPending), at(kDropAsCut));
    EXPECT_LT(at(kDropAsCut), at(kDropAsPaste));
    EXPECT_LT(at(kDropAsPaste), at(kTreeDragEnded));
    for (const auto& n : pane_.notes) {
        if (n.code == kTreeDragBegins) {
            EXPECT_EQ(reinterpret_cast<HTREEITEM>(uintptr_t(n.value)), photos_);
        }
        if (n.code == kDropOnItem) {
            EXPECT_EQ(reinterpret_cast<HTREEITEM>(uintptr_t(n.value)), empty_);
        }
        if (n.code == kDropPending) {
            EXPECT_EQ(n.value, 2) << "a move without Ctrl";
        }
    }
    EXPECT_EQ(pane_.pasted, Strings{t_ / "disk/Photos"});
    EXPECT_FALSE(tree().IsDragging());
    EXPECT_EQ(tree().GetDropHilightItem(), nullptr);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(FolderTreeDragTest, NoDropWithoutMovingAndNoneOnWhatCannotTakeFiles) {
    // Released where it was pressed: a click, no drop.
    const POINT from = LabelPoint(photos_);
    pane_.notes.clear();
    Release(from);
    driver_.Press(from.x, from.y);
    driver_.RunUntilIdle();
    {
        const auto first = pane_.Codes();
        EXPECT_EQ(std::count(first.begin(), first.end(), kDropOnItem), 0);
    }
    EXPECT_EQ(tree().GetSelectedItem(), photos_);
    EXPECT_FALSE(tree().IsDragging());

    // Onto the computer: refused.
    driver_.Advance(1000);
    pane_.notes.clear();
    const POINT computer = LabelPoint(Computer());
    Move(POINT{from.x + 8, from.y + 8});
    Move(computer);
    Move(POINT{computer.x + 1, computer.y});
    Release(POINT{computer.x + 1, computer.y});
    driver_.Press(from.x, from.y);
    driver_.RunUntilIdle();
    const auto codes = pane_.Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kDropOnItem), 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kTreeDragEnded), 1);
    EXPECT_FALSE(tree().IsDragging()) << "cleared on the refused drop too";
}

TEST_F(FolderTreeDragTest, TheDraggingFlagGoesWhenADragLeavesTheTree) {
    const POINT from = LabelPoint(photos_), over = LabelPoint(empty_);
    const POINT outside = DesktopDriver::ScreenPointOf(frame_->GetSafeHwnd(), 510, 710);
    bool draggingOver = false, draggingOutside = true;
    Move(POINT{from.x + 8, from.y + 8});
    Move(over);
    Move(POINT{over.x + 1, over.y});
    Then([&] { draggingOver = tree().IsDragging() != FALSE; });
    Move(outside);
    Move(POINT{outside.x - 1, outside.y});
    Then([&] { draggingOutside = tree().IsDragging() != FALSE; });
    Release(POINT{outside.x - 1, outside.y});
    driver_.Press(from.x, from.y);
    driver_.RunUntilIdle();
    EXPECT_TRUE(draggingOver);
    EXPECT_FALSE(draggingOutside) << "cleared when the drag left the pane";
    EXPECT_FALSE(tree().IsDragging());
    EXPECT_EQ(tree().GetDropHilightItem(), nullptr);
    const auto codes = pane_.Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kDropOnItem), 0);
}

} // namespace

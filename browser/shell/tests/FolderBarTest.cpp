// The folder pane on the headless desktop: its card-folder test, files dropped and pasted
// into a card's picture folder (card names, conversion through the real converter, the
// private work folder, cancel and failures halfway), plain copies and copy names, the
// dropped-file blocks it accepts, the tree's notifications and its layout.
#include "FolderBarFixture.h"

#include "browser/skin/HoverButton.h"
#include "platform/base/tests/ScratchVolume.h"
#include "platform/ui/classlib/OleDataSource.h"
#include "platform/ui/system/DesktopInput.h"
#include "platform/ui/system/DragDrop.h"

#include <sys/stat.h>

BEGIN_MESSAGE_MAP(CRecordingPane, CWnd)
ON_WM_PARENTNOTIFY()
END_MESSAGE_MAP()

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

namespace {

::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FolderTreeEnvironment);

TEST_F(FolderBarTest, TheCardFolderTestTakesOnlyPictureFoldersOfACard) {
    t_.Mkdir("card/DCIM/101_TEST/deeper");
    t_.Mkdir("card/DCIM/10ABCDE");
    t_.Mkdir("card/IM01ABCD");
    t_.Mkdir("card/IM00ABCD");
    t_.Mkdir("disk/DCIM/100ABCDE");
    struct Case {
        std::string folder;
        bool card;
    } cases[] = {
        {Card(), true},
        {t_ / "card/DCIM/101_TEST", true},
        {t_ / "card/DCIM/101_TEST/deeper", false},
        {t_ / "card/DCIM/10ABCDE", false},
        {t_ / "card/DCIM", false},
        {t_ / "card", false},
        {t_ / "card/IM01ABCD", true},
        {t_ / "card/IM00ABCD", false},
        {t_ / "card/MISC", false},
        {t_ / "disk/Photos", false},
        // A camera's layout on any volume counts, as on a fixed drive.
        {t_ / "disk/DCIM/100ABCDE", true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Select(c.folder)) << c.folder;
        EXPECT_EQ(pane_->IsInDcimFolder() != FALSE, c.card) << c.folder;
    }
}

TEST_F(FolderBarTest, PicturesDroppedIntoACardFolderGetCardNamesAndOtherFilesKeepTheirs) {
    t_.Write("card/DCIM/100ABCDE/IMGA0001.JPG", "one");
    t_.Write("card/DCIM/100ABCDE/imga0002.jpg", "two"); // the card ignores case
    const std::string a = Picture("disk/Photos/a.jpg");
    const std::string b = t_.Write("disk/Photos/b.bmp", Bytes(fixtures::MakeBmp(40, 30, 24)));
    const std::string note = t_.Write("disk/Photos/note.txt", "hello");
    const std::string c = Picture("disk/Other/c.JPG");
    ::chmod(c.c_str(), 0444); // a read-only source is converted from a writable copy
    ASSERT_TRUE(Select(Card()));
    view_.opened.clear();

    EXPECT_EQ(Transfer({a, note, b, c}), TransferResult::Done);

    EXPECT_EQ(FilesBelow(Card()), (Strings{"IMGA0001.JPG", "IMGA0003.JPG", "IMGA0004.JPG", "IMGA0005.JPG",
                                           "imga0002.jpg", "note.txt"}));
    for (const char* n : {"IMGA0003.JPG", "IMGA0004.JPG", "IMGA0005.JPG"})
        EXPECT_TRUE(IsJpeg(Card() + "/" + n)) << n;
    EXPECT_EQ(ReadAll(Card() + "/note.txt"), "hello");
    EXPECT_EQ(ReadAll(Card() + "/IMGA0001.JPG"), "one");
    // The sources are where they were, unchanged.
    EXPECT_EQ(ReadAll(a), jpeg_);
    EXPECT_EQ(ReadAll(c), jpeg_);
    EXPECT_TRUE(fs::exists(b));
    // Nothing of the work is left: not on the card, not in the temporary folder.
    EXPECT_FALSE(pane_->LastWorkFolder().empty());
    EXPECT_FALSE(fs::exists(pane_->LastWorkFolder()));
    EXPECT_EQ(FilesBelow(t_ / "tmp"), Strings{});
    // Undo deletes what was written; the caller's names are the sources.
    EXPECT_TRUE(undo_.set);
    EXPECT_EQ(undo_.source, (Strings{a, note, b, c}));
    EXPECT_EQ(undo_.destination, (Strings{Card() + "/IMGA0003.JPG", Card() + "/note.txt",
                                          Card() + "/IMGA0004.JPG", Card() + "/IMGA0005.JPG"}));
    EXPECT_EQ(view_.opened, Strings{Card()});
    EXPECT_GE(printOrder_.syncs, 1);
    EXPECT_EQ(boxes_.Count(), 0u);
}

TEST_F(FolderBarTest, TheCardNumberCarriesOnFromOneTransferToTheNextFile) {
    t_.Write("card/DCIM/100ABCDE/IMGA0001.JPG");
    t_.Write("card/DCIM/100ABCDE/IMGA0002.JPG");
    t_.Write("card/DCIM/100ABCDE/IMGA0004.JPG");
    const std::string a = Picture("disk/Photos/a.jpg"), b = Picture("disk/Photos/b.jpg");
    ASSERT_TRUE(Select(Card()));
    EXPECT_EQ(Transfer({a, b}), TransferResult::Done);
    EXPECT_TRUE(fs::exists(Card() + "/IMGA0003.JPG"));
    EXPECT_TRUE(fs::exists(Card() + "/IMGA0005.JPG"));
    EXPECT_EQ(FilesBelow(Card()).size(), 5u);
}

TEST_F(FolderBarTest, AMoveIntoTheCardConvertsAndTakesTheOtherFilesAway) {
    const std::string a = Picture("disk/Photos/a.jpg");
    const std::string note = t_.Write("disk/Photos/note.txt", "n");
    ASSERT_TRUE(Select(Card()));
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::SetClipboardData(CF_HDROP, MakeDropFilesBlock({a, note}));
    ::CloseClipboard();
    EXPECT_EQ(Transfer({a, note}, 2), TransferResult::Done);
    EXPECT_EQ(FilesBelow(Card()), (Strings{"IMGA0001.JPG", "note.txt"}));
    EXPECT_FALSE(fs::exists(note)) << "moved";
    // A converted picture is a new file: the original stays.
    EXPECT_TRUE(fs::exists(a));
    EXPECT_FALSE(::IsClipboardFormatAvailable(CF_HDROP)) << "emptied after a move";
    EXPECT_EQ(undo_.cleared, 1);
}

TEST_F(FolderBarTest, CopiesOntoThemselvesGetCopyNamesInTheCardAndElsewhere) {
    const std::string note = t_.Write("card/DCIM/100ABCDE/note.txt", "n");
    ASSERT_TRUE(Select(Card()));
    EXPECT_EQ(Transfer({note}), TransferResult::Done);
    EXPECT_EQ(Transfer({note}), TransferResult::Done);
    EXPECT_EQ(FilesBelow(Card()), (Strings{"note.txt", "コピー (2) ～ note.txt", "コピー ～ note.txt"}));

    const std::string a = t_.Write("disk/Photos/a.jpg", "not converted outside a card");
    ASSERT_TRUE(Select(t_ / "disk/Photos"));
    EXPECT_EQ(Transfer({a}), TransferResult::Done);
    EXPECT_EQ(Transfer({a}), TransferResult::Done);
    EXPECT_EQ(FilesBelow(t_ / "disk/Photos"), (Strings{"a.jpg", "コピー (2) ～ a.jpg", "コピー ～ a.jpg"}));
    EXPECT_EQ(ReadAll(t_ / "disk/Photos/コピー ～ a.jpg"), "not converted outside a card");

    // The list itself, for a copy and for a move.
    CFileNameList list(a.c_str()), out;
    pane_->BuildTargetList(list.GetBlock(), FO_COPY, out);
    EXPECT_EQ(Names(out), Strings{t_ / "disk/Photos/コピー (3) ～ a.jpg"});
    pane_->BuildTargetList(list.GetBlock(), FO_MOVE, out);
    EXPECT_EQ(Names(out), Strings{a});
}

TEST_F(FolderBarTest, AFullCardFolderRefusesEverythingWithItsMessage) {
    for (int i = 1; i <= 9999; ++i) {
        char n[32];
        snprintf(n, sizeof n, "/IMGA%04d.JPG", i);
        std::ofstream(Card() + n);
    }
    const std::string a = Picture("disk/Photos/a.jpg");
    const std::string note = t_.Write("disk/Photos/note.txt");
    ASSERT_TRUE(Select(Card()));
    view_.opened.clear();
    EXPECT_EQ(Transfer({note, a}), TransferResult::Refused);
    ASSERT_EQ(boxes_.Count(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, CFolderBar::kCardFullText);
    EXPECT_FALSE(fs::exists(Card() + "/note.txt")) << "\"Directory Not Found\" copies nothing";
    EXPECT_EQ(FilesBelow(Card()).size(), 9999u);
    EXPECT_FALSE(undo_.set);
    EXPECT_EQ(view_.opened, Strings{Card()});

    // Through the shell file operations: nothing copied, nothing recorded, result 0.
    boxes_.Clear();
    CFileNameList src(a.c_str()), dst((Card() + "/a.jpg").c_str());
    CShellFileOp op;
    EXPECT_EQ(op.Copy(src.GetBlock(), dst.GetBlock(), 0), 0);
    EXPECT_EQ(FilesBelow(Card()).size(), 9999u);
    EXPECT_FALSE(undo_.set);
}

TEST_F(FolderBarTest, AFileThatCannotBeConvertedIsPassedOverAndTheRestGoIn) {
    const std::string bad = t_.Write("disk/Photos/bad.jpg", "not a picture");
    const std::string a = Picture("disk/Photos/a.jpg");
    ASSERT_TRUE(Select(Card()));
    EXPECT_EQ(Transfer({bad, a}), TransferResult::Done);
    EXPECT_EQ(FilesBelow(Card()), Strings{"IMGA0001.JPG"});
    EXPECT_EQ(ReadAll(bad), "not a picture");
    EXPECT_EQ(FilesBelow(t_ / "tmp"), Strings{});
}

TEST_F(FolderBarTest, AMissingConverterIsReportedAndNothingIsWritten) {
    TempFolder empty;
    SetLibrarySearchFolder(empty.path());
    const std::string a = Picture("disk/Photos/a.jpg");
    const std::string note = t_.Write("disk/Photos/note.txt");
    ASSERT_TRUE(Select(Card()));
    EXPECT_EQ(Transfer({a, note}), TransferResult::Failed);
    ASSERT_EQ(boxes_.Count(), 1u);
    EXPECT_NE(boxes_.Shown()[0].text.find("Trellic"), std::string::npos);
    EXPECT_EQ(FilesBelow(Card()), Strings{});
    EXPECT_TRUE(fs::exists(a));
    EXPECT_FALSE(undo_.set);

    // Through the shell file operations the failure is not a success either.
    boxes_.Clear();
    CFileNameList src(a.c_str()), dst((Card() + "/a.jpg").c_str());
    CShellFileOp op;
    const int r = op.Copy(src.GetBlock(), dst.GetBlock(), 0);
    EXPECT_GT(r, 1);
    EXPECT_EQ(boxes_.Count(), 1u);
}

struct CancelAt {
    int index;
    int seen = 0;
    std::string workFolder;
    mode_t workMode = 0;
    CFolderBar* pane = nullptr;
};

void PressCancelAt(CProgressDlg& dlg, int index, void* context) {
    auto* c = static_cast<CancelAt*>(context);
    ++c->seen;
    if (!c->pane->LastWorkFolder().empty() && c->workFolder.empty()) {
        c->workFolder = c->pane->LastWorkFolder();
        struct stat st {};
        if (::stat(c->workFolder.c_str(), &st) == 0)
            c->workMode = st.st_mode & 0777;
    }
    if (index == c->index)
        ::PostMessage(dlg.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(CProgressDlg::kCancelId, BN_CLICKED),
                      LPARAM(uintptr_t(::GetDlgItem(dlg.GetSafeHwnd(), CProgressDlg::kCancelId))));
}

TEST_F(FolderBarTest, ACancelHalfwayKeepsWhatIsWrittenAndIsReportedAsCancelled) {
    const std::string a = Picture("disk/Photos/a.jpg"), b = Picture("disk/Photos/b.jpg"),
                      c = Picture("disk/Photos/c.jpg");
    ASSERT_TRUE(Select(Card()));
    CancelAt cancel{1};
    cancel.pane = pane_.get();
    pane_->SetCardProgressHook(PressCancelAt, &cancel);
    EXPECT_EQ(Transfer({a, b, c}), TransferResult::Cancelled);
    EXPECT_EQ(FilesBelow(Card()), Strings{"IMGA0001.JPG"}) << "the file done before the cancel stays";
    EXPECT_TRUE(IsJpeg(Card() + "/IMGA0001.JPG"));
    for (const auto& s : {a, b, c})
        EXPECT_EQ(ReadAll(s), jpeg_);
    EXPECT_EQ(cancel.workMode, 0700u) << "the work folder is the user's alone";
    EXPECT_FALSE(fs::exists(cancel.workFolder));
    EXPECT_FALSE(undo_.set);
    EXPECT_EQ(boxes_.Count(), 0u) << "a cancel is not an error";

    // Through the shell file operations the cancel is the aborted result.
    CancelAt again{0};
    again.pane = pane_.get();
    pane_->SetCardProgressHook(PressCancelAt, &again);
    CFileNameList src, dst;
    for (const auto& s : {a, b}) {
        src.Add(s.c_str());
        dst.Add((Card() + "/" + Last(s)).c_str());
    }
    CShellFileOp op;
    EXPECT_EQ(op.Copy(src.GetBlock(), dst.GetBlock(), 0), kShellFileOpAborted);
    EXPECT_EQ(FilesBelow(Card()), Strings{"IMGA0001.JPG"});
}

TEST_F(FolderBarTest, ASourceInTheTemporaryFolderIsNeverTakenWithTheWork) {
    const std::string inTmp = Picture("tmp/a.jpg");
    const std::string sameName = Picture("disk/Photos/a.jpg");
    ASSERT_TRUE(Select(Card()));
    EXPECT_EQ(Transfer({inTmp, sameName}), TransferResult::Done);
    EXPECT_EQ(FilesBelow(Card()), (Strings{"IMGA0001.JPG", "IMGA0002.JPG"}));
    EXPECT_EQ(ReadAll(inTmp), jpeg_);
    EXPECT_EQ(FilesBelow(t_ / "tmp"), Strings{"a.jpg"});
}

TEST_F(FolderBarTest, AFailingCardStopsTheTransferWithTheError) {
    ScratchVolume volume(8);
    if (!volume.ok())
        GTEST_SKIP() << volume.why();
    fs::create_directories(volume / "DCIM/100ABCDE");
    WriteTable({"fixed\t" + t_ / "disk" + "\tDATA", "removable\t" + volume.path() + "\tCARD"});
    tree().RefreshDrives();
    const std::string folder = volume / "DCIM/100ABCDE";
    ASSERT_TRUE(Select(folder));
    ASSERT_TRUE(pane_->IsInDcimFolder());
    ASSERT_TRUE(volume.MakeReadOnly());
    const std::string a = Picture("disk/Photos/a.jpg"), b = Picture("disk/Photos/b.jpg");
    EXPECT_EQ(Transfer({a, b}), TransferResult::Failed);
    EXPECT_EQ(fileUi_.errors.size(), 1u) << "the file operation's error is shown";
    EXPECT_EQ(FilesBelow(folder), Strings{});
    EXPECT_TRUE(fs::exists(a));
    EXPECT_FALSE(undo_.set);
    EXPECT_EQ(FilesBelow(t_ / "tmp"), Strings{});
}

TEST_F(FolderBarTest, BrokenDroppedFileBlocksAreRefusedWhole) {
    const std::string note = t_.Write("disk/Photos/note.txt");
    ASSERT_TRUE(Select(t_ / "disk/Other"));
    auto raw = [](const std::string& bytes) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
        memcpy(GlobalLock(h), bytes.data(), bytes.size());
        GlobalUnlock(h);
        return h;
    };
    std::string header(20, '\0');
    header[0] = 20;
    std::string beyond = header;
    beyond[0] = char(0xF0); // names said to start past the end
    const std::string cases[] = {
        std::string(12, '\0'),                // shorter than its header
        beyond + note + std::string(2, '\0'), // offset beyond the block
        header + note,                        // a name that runs off the block
        header.substr(0, 19),                 // one byte short of the header
    };
    for (const std::string& bytes : cases) {
        HGLOBAL h = raw(bytes);
        EXPECT_EQ(pane_->TransferFiles(h), TransferResult::Done);
        GlobalFree(h);
    }
    EXPECT_EQ(FilesBelow(t_ / "disk/Other"), Strings{});
    EXPECT_EQ(pane_->TransferFiles(nullptr), TransferResult::Done);
    // The well-formed block does its work.
    HGLOBAL good = raw(header + note + std::string(2, '\0'));
    EXPECT_EQ(pane_->TransferFiles(good), TransferResult::Done);
    GlobalFree(good);
    EXPECT_EQ(FilesBelow(t_ / "disk/Other"), Strings{"note.txt"});
}

TEST_F(FolderBarTest, TheTreeNotificationsSetTheWordTheCodeAndTheDragItems) {
    ASSERT_TRUE(Select(t_ / "disk/Photos"));
    HTREEITEM photos = tree().GetSelectedItem();
    const std::string note = t_.Write("disk/Other/note.txt");
    auto notify = [&](UINT code, LPARAM value) { pane_->SendMessage(WM_PARENTNOTIFY, code, value); };
    notify(kTreeSelChanged, 0x7000F00F);
    notify(kTreeGotFocus, 0);
    EXPECT_EQ(pane_->GetFocusWord(), 0xF000F00Fu);
    notify(kTreeSelChanged, LPARAM(0xFFFF0001u));
    EXPECT_EQ(pane_->GetFocusWord(), 0xFFFF0001u) << "bit 31 stays as the focus left it";
    notify(kTreeLostFocus, 0);
    EXPECT_EQ(pane_->GetFocusWord(), 0x7FFF0001u);

    notify(kDropPending, 2);
    EXPECT_EQ(pane_->GetClipboardSourceCode(), 2);
    notify(kDropAsCopy, 0);
    EXPECT_EQ(pane_->GetClipboardSourceCode(), 1);

    // A folder dropped onto the item it was dragged from starts no transfer.
    Block self({t_ / "disk/Photos"});
    notify(kTreeDragBegins, LPARAM(uintptr_t(photos)));
    notify(kDropOnItem, LPARAM(uintptr_t(photos)));
    notify(kDropAsPaste, LPARAM(uintptr_t(self.h)));
    EXPECT_EQ(FilesBelow(t_ / "disk/Photos"), Strings{});
    notify(kTreeDragEnded, 0);
    // Files dragged from elsewhere go in.
    Block files({note});
    notify(kDropOverItem, LPARAM(uintptr_t(photos)));
    EXPECT_TRUE(tree().IsDragging());
    notify(kDropOnItem, LPARAM(uintptr_t(photos)));
    notify(kDropAsPaste, LPARAM(uintptr_t(files.h)));
    EXPECT_EQ(FilesBelow(t_ / "disk/Photos"), Strings{"note.txt"});
}

TEST_F(FolderBarTest, AnyKeyAfterACutEmptiesTheClipboardAndTakesTheMarkOff) {
    ASSERT_TRUE(Select(t_ / "disk/Photos"));
    HTREEITEM photos = tree().GetSelectedItem();
    pane_->SendMessage(WM_COMMAND, 57635, 0);
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_HDROP));
    EXPECT_EQ(tree().GetItemState(photos, TVIS_CUT) & TVIS_CUT, UINT(TVIS_CUT));
    pane_->SendMessage(WM_KEYDOWN, 'A', 0);
    EXPECT_FALSE(::IsClipboardFormatAvailable(CF_HDROP));
    EXPECT_EQ(tree().GetItemState(photos, TVIS_CUT) & TVIS_CUT, 0u);

    // A copy leaves nothing marked, and a key then leaves the clipboard alone.
    pane_->SendMessage(WM_COMMAND, 57634, 0);
    pane_->SendMessage(WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_HDROP));
}

TEST_F(FolderBarTest, PasteTakesTheClipboardsFilesIntoTheSelectedFolder) {
    const std::string note = t_.Write("disk/Photos/note.txt", "n");
    const std::string a = Picture("disk/Photos/a.jpg");
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::SetClipboardData(CF_HDROP, MakeDropFilesBlock({note, a}));
    ::CloseClipboard();
    pane_->SetClipboardSourceCode(&code_);
    code_ = 1;
    ASSERT_TRUE(Select(t_ / "disk/Other"));
    pane_->SendMessage(WM_COMMAND, 57637, 0);
    EXPECT_EQ(FilesBelow(t_ / "disk/Other"), (Strings{"a.jpg", "note.txt"}));
    // Into the card: the picture under its card name.
    ASSERT_TRUE(Select(Card()));
    pane_->SendMessage(WM_COMMAND, 32851, 0);
    EXPECT_EQ(FilesBelow(Card()), (Strings{"IMGA0001.JPG", "note.txt"}));
    EXPECT_TRUE(IsJpeg(Card() + "/IMGA0001.JPG"));
    EXPECT_TRUE(fs::exists(note));
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_HDROP)) << "a copy leaves the clipboard";
}

// The converter writes into the work folder under TMPDIR; a long one is no trouble.
TEST_F(FolderBarTest, ConvertedNamesLongerThanTheOldPathLimitAreKept) {
    std::string deep = "tmp";
    for (int i = 0; i < 6; ++i)
        deep += "/" + std::string(60, char('a' + i));
    setenv("TMPDIR", t_.Mkdir(deep).c_str(), 1);
    const std::string a = t_.Write("disk/Photos/" + std::string(120, 'p') + ".jpg", jpeg_);
    ASSERT_GT((t_ / deep).size() + 1 + 120 + 4, 300u);
    ASSERT_TRUE(Select(Card()));
    EXPECT_EQ(Transfer({a}), TransferResult::Done);
    EXPECT_EQ(FilesBelow(Card()), Strings{"IMGA0001.JPG"});
    EXPECT_TRUE(IsJpeg(Card() + "/IMGA0001.JPG"));
    EXPECT_EQ(FilesBelow(t_ / deep), Strings{});
}

TEST_F(FolderBarTest, TheSplitterKeepsThePaneBetweenItsLimits) {
    frame_->RecalcLayout(TRUE);
    driver_.RunUntilIdle();
    const int y = 300;
    auto drag = [&](int toX) {
        RECT client{};
        pane_->GetClientRect(&client);
        const POINT edge = DesktopDriver::ScreenPointOf(pane_->GetSafeHwnd(), client.right - 2, y);
        const POINT to = DesktopDriver::ScreenPointOf(pane_->GetSafeHwnd(), toX, y);
        driver_.Advance(1000); // two presses in a row would be a double click
        driver_.Drag(edge, to);
        driver_.RunUntilIdle();
    };
    drag(100);
    EXPECT_EQ(pane_->GetPaneWidth(), CFolderBar::kMinWidth) << "never narrower than 258";
    drag(400);
    EXPECT_EQ(pane_->GetPaneWidth(), 402);
    RECT frame{};
    frame_->GetWindowRect(&frame);
    drag(2000);
    EXPECT_EQ(pane_->GetPaneWidth(), frame.right - frame.left - 60) << "at most the window less 60";
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(FolderBarTest, ThePaneIsLaidOutFromItsLayoutRecords) {
    CHoverButton* button = pane_->HideButton();
    ASSERT_TRUE(button && button->GetSafeHwnd());
    RECT b{}, t{}, client{};
    button->GetWindowRect(&b);
    tree().GetWindowRect(&t);
    pane_->GetClientRect(&client);
    pane_->ScreenToClient(&b);
    pane_->ScreenToClient(&t);
    EXPECT_EQ(b.right - b.left, 20);
    EXPECT_EQ(b.bottom - b.top, 18);
    EXPECT_EQ(t.left, 5);
    EXPECT_EQ(t.top, 25);
    // 500 high: the tree keeps the reserve of 100 under it.
    EXPECT_EQ(t.bottom - t.top, 500 - 100 - 25);
    EXPECT_EQ(pane_->CalcFixedLayout(TRUE, TRUE), CSize(32767, 155));
    EXPECT_EQ(pane_->CalcFixedLayout(TRUE, FALSE), CSize(258, 32767));
    // Docked on the left (its style docks it): the stored width, the side's whole height.
    EXPECT_EQ(pane_->CalcDynamicLayout(-1, 0), CSize(258, 32767));
}

TEST_F(FolderBarTest, TheCardCheckSelectsTheCardsFolderOnce) {
    static std::string found;
    found = Card();
    pane_->SetCardScan([] { return found; });
    driver_.Advance(CFolderBar::kCardCheckMs + 10);
    driver_.RunUntilIdle();
    EXPECT_EQ(pane_->GetSelectedPath(), Card());
    EXPECT_EQ(pane_->GetCardRoot(), t_ / "card");
    EXPECT_EQ(boxes_.Count(), 0u);

    found = CFolderBar::kNotFound;
    pane_->CheckCurrentFolder();
    EXPECT_EQ(boxes_.Count(), 1u);
    EXPECT_EQ(pane_->GetCardRoot(), "");
}

} // namespace

namespace {

// The card as a FAT file system of its own (as a real card is), where the machine allows it.
TEST_F(FolderBarTest, PicturesGoOntoAFatCardUnderCardNames) {
    ScratchVolume volume(8, "vfat");
    if (!volume.ok())
        GTEST_SKIP() << volume.why();
    fs::create_directories(volume / "DCIM/100ABCDE");
    std::ofstream(volume / "DCIM/100ABCDE/IMGA0001.JPG") << "one";
    WriteTable({"fixed\t" + t_ / "disk" + "\tDATA", "removable\t" + volume.path() + "\tCARD"});
    tree().RefreshDrives();
    const std::string folder = volume / "DCIM/100ABCDE";
    ASSERT_TRUE(Select(folder));
    const std::string a = Picture("disk/Photos/a.jpg");
    const std::string note = t_.Write("disk/Photos/note.txt", "n");
    EXPECT_EQ(Transfer({a, note}), TransferResult::Done);
    const Strings files = FilesBelow(folder);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(CompareNoCase(files[1], "IMGA0002.JPG"), 0) << files[1];
    EXPECT_TRUE(IsJpeg(folder + "/" + files[1]));
    EXPECT_EQ(ReadAll(folder + "/note.txt"), "n");
}

} // namespace

namespace {

// A real drag on the desktop: a folder of the tree dragged onto another folder of the tree
// is moved there by the pane; the drop target sits on the tree, and the dragging flag goes.
TEST_F(FolderBarTest, AFolderDraggedInTheTreeIsMovedIntoTheFolderItIsDroppedOn) {
    t_.Write("disk/Photos/a.txt", "a");
    ASSERT_TRUE(Select(t_ / "disk/Photos"));
    HTREEITEM photos = tree().GetSelectedItem();
    ASSERT_TRUE(Select(t_ / "disk/Other"));
    HTREEITEM other = tree().GetSelectedItem();
    ASSERT_TRUE(Select(t_ / "disk/Photos"));
    auto point = [&](HTREEITEM item) {
        tree().EnsureVisible(item);
        driver_.RunUntilIdle();
        RECT r{};
        tree().GetItemRect(item, &r, TRUE);
        return DesktopDriver::ScreenPointOf(tree().GetSafeHwnd(), r.left + 4, (r.top + r.bottom) / 2);
    };
    const POINT from = point(photos), to = point(other);
    auto then = [&](std::function<void()> step) { desktop_.WhenIdle(std::move(step)); };
    bool draggingOver = false;
    then([from] { DesktopMouseMove(POINT{from.x + 8, from.y + 8}); });
    then([to] { DesktopMouseMove(to); });
    then([to] { DesktopMouseMove(POINT{to.x + 1, to.y}); });
    then([&] { draggingOver = tree().IsDragging() != FALSE; });
    then([to] { DesktopMouseButton(POINT{to.x + 1, to.y}, MouseButton::Left, false); });
    driver_.Press(from.x, from.y);
    driver_.RunUntilIdle();
    EXPECT_TRUE(draggingOver);
    EXPECT_FALSE(tree().IsDragging());
    EXPECT_EQ(FilesBelow(t_ / "disk/Other"), Strings{"Photos/a.txt"});
    EXPECT_NE(GetDropTarget(tree().GetSafeHwnd()), nullptr) << "the drop target is the tree's";
    EXPECT_EQ(GetDropTarget(pane_->GetSafeHwnd()), nullptr);
    EXPECT_FALSE(fs::exists(t_ / "disk/Photos"));
}

} // namespace

#include "browser/shell/DpofCardSync.h"

namespace {

// With the program's print-order synchronisation: after files went into the card, the
// card's order drops the pictures that are no longer there.
TEST_F(FolderBarTest, TheCardsPrintOrderIsBroughtInLineAfterATransfer) {
    t_.Write("card/DCIM/100ABCDE/IMGA0001.JPG", jpeg_);
    const std::string job = "[JOB]\r\nPRT PID = %s\r\nPRT TYP = STD\r\nPRT QTY = 002\r\nIMG FMT = JFIF\r\n"
                            "<IMG SRC = \"../DCIM/100ABCDE/%s\">\r\n\r\n";
    auto jobFor = [&](const char* pid, const char* name) {
        char text[512];
        snprintf(text, sizeof text, job.c_str(), pid, name);
        return std::string(text);
    };
    t_.Write("card/MISC/AUTPRINT.MRK", "[HDR]\r\nGEN REV = 01.00\r\n\r\n" + jobFor("001", "IMGA0001.JPG") +
                                           jobFor("002", "GONE0001.JPG"));
    CDpofCardSync sync(AfxGetResourceHandle());
    sync.SetFormatProbe([](const std::string&) { return WORD(6); });
    sync.SetCardLocator([] { return std::string(); });
    services_.printOrder = &sync;
    services_.folderPane = pane_.get();
    SetShellFileOpServices(&services_);

    const std::string note = t_.Write("disk/Photos/note.txt");
    ASSERT_TRUE(Select(Card()));
    EXPECT_EQ(Transfer({note}), TransferResult::Done);
    const std::string order = ReadAll(t_ / "card/MISC/AUTPRINT.MRK");
    EXPECT_NE(order.find("IMGA0001.JPG"), std::string::npos);
    EXPECT_EQ(order.find("GONE0001.JPG"), std::string::npos) << order;
    EXPECT_TRUE(fs::exists(t_ / "card/MISC/AUTPRINT.bak"));
    services_.printOrder = &printOrder_; // `sync` goes before the pane
    SetShellFileOpServices(&services_);
}

} // namespace

namespace {

TEST_F(FolderBarTest, WhileAFolderNameIsEditedTheEditCommandsActOnItsText) {
    ASSERT_TRUE(Select(t_ / "disk/Photos"));
    pane_->SendMessage(WM_COMMAND, 32839, 0); // rename: edit the label
    driver_.RunUntilIdle();
    HWND edit = tree().GetEditControl();
    ASSERT_NE(edit, nullptr);
    ::SendMessage(edit, EM_SETSEL, 0, -1);
    pane_->SendMessage(WM_COMMAND, 57634, 0); // copy
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(::IsClipboardFormatAvailable(CF_HDROP)) << "the folder is not copied";
    pane_->SendMessage(WM_COMMAND, 32850, 0); // delete
    EXPECT_EQ(GetWindowTextOf(edit), "");
    pane_->SendMessage(WM_COMMAND, 57637, 0); // paste
    EXPECT_EQ(GetWindowTextOf(edit), "Photos");
    EXPECT_TRUE(fs::exists(t_ / "disk/Photos")) << "nothing happened to the folder";
    tree().EndEditLabelNow(TRUE);
    driver_.RunUntilIdle();
}

} // namespace

#include "browser/shell/MainFrame.h"
#include "browser/shell/MarlquinApp.h"
#include "browser/shell/SplashWnd.h"

namespace {

// The pane in the browser's main window: where the frame makes it, what the frame's menu
// questions read from it, its hide button.
TEST(FolderBarInFrame, TheFrameMakesThePaneAndAsksItsQuestions) {
    TempFolder config, runtime;
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    HeadlessDesktop desktop{1024, 768, 32};
    DesktopDriver driver{desktop};
    RecordingMessageBoxSink boxes;
    {
        CMarlquinApp app;
        char* argv[] = {const_cast<char*>("Marlquin")};
        app.SetCommandLine(1, argv);
        ASSERT_TRUE(app.InitInstance());
        auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        driver.RunUntilIdle();
        CFolderBar& pane = frame->FolderPane();
        EXPECT_EQ(frame->GetControlBar(CMainFrame::kFolderPaneId), &pane);
        EXPECT_EQ(GetShellFileOpServices().folderPane, &pane);
        RECT r{};
        pane.GetWindowRect(&r);
        EXPECT_EQ(r.right - r.left, CFolderBar::kDefaultWidth);
        EXPECT_TRUE(pane.Tree().GetSafeHwnd());
        pane.SendMessage(WM_PARENTNOTIFY, kTreeSelChanged, 0x1234);
        pane.SendMessage(WM_PARENTNOTIFY, kTreeGotFocus, 0);
        EXPECT_EQ(frame->GetFolderPaneWord(), 0x80001234u);
        EXPECT_FALSE(frame->IsInDcimFolder());
        // The drop and the frame share one last-clipboard-source code.
        pane.SendMessage(WM_PARENTNOTIFY, kDropPending, 2);
        EXPECT_EQ(frame->m_lastClipboardSource, 2);
        // The caption button hides the pane.
        ASSERT_TRUE(pane.HideButton());
        pane.SendMessage(WM_COMMAND, MAKEWPARAM(CFolderBar::kHideButton, BN_CLICKED),
                         LPARAM(uintptr_t(pane.HideButton()->GetSafeHwnd())));
        driver.RunUntilIdle();
        frame->RecalcLayout(TRUE);
        EXPECT_FALSE(pane.IsWindowVisible());
        EXPECT_FALSE(frame->IsBarVisible(32771));
        frame->DestroyWindow();
        driver.RunUntilIdle();
        EXPECT_EQ(GetShellFileOpServices().folderPane, nullptr);
        app.ExitInstance();
        CSplashWnd::CloseSplash();
        CSplashWnd::EnableSplashScreen(FALSE);
    }
    unsetenv("XDG_CONFIG_HOME");
}

} // namespace

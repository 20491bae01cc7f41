// The thumbnail view's file commands through the main frame on the headless desktop: cut,
// copy and paste through the clipboard as another program sees it, delete to the trash, the
// hand-over to the slide-show program, and dragging and dropping files on the view.
#include "browser/images/ImageFiles.h"
#include "browser/shell/MainFrame.h"
#include "browser/shell/MarlquinApp.h"
#include "browser/shell/SplashWnd.h"
#include "browser/views/ThumbView.h"
#include "browser/views/ViewTransfer.h"

#include "platform/base/DesktopWallpaper.h"
#include "platform/base/Memory.h"
#include "platform/base/Paths.h"
#include "platform/base/Process.h"
#include "platform/base/ShellFolder.h"
#include "platform/base/ShellItemId.h"
#include "platform/base/tests/FullDisk.h"
#include "platform/base/tests/RecordingFileOperationUi.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/OleDataObject.h"
#include "platform/ui/classlib/OleDropTarget.h"
#include "platform/ui/system/Clipboard.h"
#include "platform/ui/system/DataObject.h"
#include "platform/ui/system/DesktopInput.h"
#include "platform/ui/system/Keys.h"
#include "platform/ui/tests/ProcessPeerRun.h"
#include "tools/fixtures-images/ImageFixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

using Strings = std::vector<std::string>;

Strings Files(const std::string& folder) {
    Strings out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The clipboard's file list as another program reads it.
Strings ClipboardSeenByAnotherProgram(const TempFolder& scratch) {
    const std::string out = scratch / "peer-files.txt";
    std::filesystem::remove(out);
    if (test::RunPeer({"readfiles", out}) != 0)
        return {"(peer failed)"};
    Strings lines;
    std::string all = ReadAll(out), line;
    for (char c : all) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return lines;
}

class ViewCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
        setenv("XDG_DATA_HOME", data_.path().c_str(), 1);
        setenv("GSETTINGS_BACKEND", "memory", 1); // the wallpaper setting stays in the test
        char* argv[] = {const_cast<char*>("Marlquin")};
        app_.SetCommandLine(1, argv);
        ASSERT_TRUE(app_.InitInstance());
        frame_ = dynamic_cast<CMainFrame*>(app_.m_pMainWnd);
        ASSERT_NE(frame_, nullptr);
        CSplashWnd::CloseSplash();
        driver_.RunUntilIdle();
        view_ = dynamic_cast<CThumbView*>(frame_->GetActiveView());
        ASSERT_NE(view_, nullptr);
        // The view shows the folders these tests give it: the folder pane's selections (its
        // look for a card a moment after the start) do not open theirs in it.
        SetMainFolderView(nullptr);
        WaitForScans(1); // the folder the program starts in
        ui_.permanentDeleteAnswer = true;
        ShellFileOpServices services = GetShellFileOpServices();
        services.ui = &ui_;
        SetShellFileOpServices(&services);
    }
    void TearDown() override {
        ShellFileOpServices services = GetShellFileOpServices();
        services.ui = nullptr;
        SetShellFileOpServices(&services);
        if (app_.m_pMainWnd && ::IsWindow(app_.m_pMainWnd->GetSafeHwnd()))
            app_.m_pMainWnd->DestroyWindow();
        driver_.RunUntilIdle();
        app_.ExitInstance();
        CSplashWnd::EnableSplashScreen(FALSE);
    }
    // Shows `folder` with an item for each of its files; the named ones selected.
    // Runs the queue until the view has seen `scans` scan ends; the worker's post wakes it.
    void WaitForScans(int scans) {
        while (view_->GetFinishedScans() < scans) {
            MSG msg;
            if (!::GetMessage(&msg, nullptr, 0, 0))
                break;
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        driver_.RunUntilIdle();
    }
    // Shows `folder` as the view scans it; the named items selected.
    void Show(const TempFolder& folder, const Strings& selected = {}) {
        const int scans = view_->GetFinishedScans();
        view_->OpenFolder(folder.path());
        WaitForScans(scans + 1);
        // Every file has its record before the selection is set.
        const Strings files = Files(folder.path());
        while (Items().size() < files.size()) {
            MSG msg;
            if (!::GetMessage(&msg, nullptr, 0, 0))
                break;
            ::DispatchMessage(&msg);
        }
        CItemStore& store = *view_->GetItemStore();
        CSingleLock lock(&store.GetLock(), TRUE);
        for (auto& [id, item] : store.GetItems())
            if (item)
                item->flags = std::find(selected.begin(), selected.end(), item->name) != selected.end()
                                  ? (item->flags | kItemSelected)
                                  : (item->flags & ~kItemSelected);
    }
    Strings Items() {
        Strings out;
        CItemStore& store = *view_->GetItemStore();
        for (int32_t id : store.GetShown())
            if (CItemInfo* item = store.GetItem(id))
                out.push_back(item->name);
        std::sort(out.begin(), out.end());
        return out;
    }
    uint32_t FlagsOf(const std::string& name) {
        CItemStore& store = *view_->GetItemStore();
        for (int32_t id : store.GetShown())
            if (CItemInfo* item = store.GetItem(id); item && item->name == name)
                return item->flags;
        return 0;
    }
    void Command(UINT id) {
        frame_->SendMessage(WM_COMMAND, id, 0);
        driver_.RunUntilIdle();
    }
    void PutFilesAsAnotherProgram(const Strings& files, DWORD effect) {
        ASSERT_TRUE(::OpenClipboard(nullptr));
        ::EmptyClipboard();
        ::SetClipboardData(CF_HDROP, MakeDropFilesBlock(files));
        std::string bytes(4, '\0');
        std::memcpy(bytes.data(), &effect, 4);
        ::SetClipboardData(RegisterClipboardFormat(CFSTR_PREFERREDDROPEFFECT), GlobalOfBytes(bytes));
        ::CloseClipboard();
    }

    TempFolder config_, runtime_, data_, scratch_;
    HeadlessDesktop desktop_{1024, 768, 32};
    DesktopDriver driver_{desktop_};
    CMarlquinApp app_;
    CMainFrame* frame_ = nullptr;
    CThumbView* view_ = nullptr;
    RecordingFileOperationUi ui_;
};

TEST_F(ViewCommandsTest, CopyAndCutPutTheSelectionOnTheClipboardForOtherPrograms) {
    TempFolder src;
    src.Write("a.jpg");
    src.Write("b.jpg");
    src.Write("c.bmp");
    Show(src, {"a.jpg", "c.bmp"});
    Command(57634);
    EXPECT_EQ(ClipboardSeenByAnotherProgram(scratch_), (Strings{src / "a.jpg", src / "c.bmp"}));
    EXPECT_EQ(view_->GetClipboardMode(), 1);
    EXPECT_TRUE(FlagsOf("a.jpg") & kItemCopied);
    EXPECT_FALSE(FlagsOf("b.jpg") & kItemCopied);

    Show(src, {"b.jpg"});
    Command(57635);
    EXPECT_TRUE(::IsClipboardFormatAvailable(RegisterClipboardFormat(kThumbnailInfoFormat)));
    ClipboardFileList list;
    ASSERT_TRUE(CViewFileCommands::ReadClipboard(list));
    EXPECT_EQ(list.files, Strings{src / "b.jpg"});
    EXPECT_TRUE(list.cut);
    EXPECT_EQ(view_->GetClipboardMode(), 2);
    EXPECT_TRUE(FlagsOf("b.jpg") & kItemCut);
}

TEST_F(ViewCommandsTest, CopyWithNothingSelectedLeavesTheClipboard) {
    TempFolder src;
    src.Write("a.jpg");
    Show(src);
    PutFilesAsAnotherProgram({"/elsewhere/x.jpg"}, DROPEFFECT_COPY);
    Command(57634);
    ClipboardFileList list;
    ASSERT_TRUE(CViewFileCommands::ReadClipboard(list));
    EXPECT_EQ(list.files, Strings{"/elsewhere/x.jpg"});
    EXPECT_EQ(view_->GetClipboardMode(), 0);
}

TEST_F(ViewCommandsTest, PasteCopiesBetweenFoldersAndWithinOneUnderCopyNames) {
    TempFolder src, dst;
    src.Write("a.jpg", "A");
    Show(src, {"a.jpg"});
    Command(57634);
    Show(dst);
    Command(57637);
    EXPECT_EQ(Files(dst.path()), Strings{"a.jpg"});
    EXPECT_EQ(ReadAll(dst / "a.jpg"), "A");
    EXPECT_EQ(Files(src.path()), Strings{"a.jpg"});
    EXPECT_EQ(Items(), Strings{"a.jpg"}) << "the copy joins the list";
    // Within its own folder a copy never lands on its source.
    Show(src, {"a.jpg"});
    Command(57634);
    Command(57637);
    EXPECT_EQ(Files(src.path()), (Strings{"a.jpg", "コピー ～ a.jpg"}));
    EXPECT_EQ(frame_->GetUndoKind(), 2);
    Command(57643);
    EXPECT_EQ(Files(src.path()), Strings{"a.jpg"}) << "undo takes only the copy";
}

TEST_F(ViewCommandsTest, APastedPictureJoinsTheListWithItsThumbnail) {
    TempFolder src, dst;
    const auto jpeg = fixtures::MakeJpeg(32, 24);
    ASSERT_TRUE(fixtures::WriteFile(src / "a.jpg", jpeg));
    Show(src, {"a.jpg"});
    Command(57634);
    Show(dst);
    Command(57637);
    CItemStore& store = *view_->GetItemStore();
    ASSERT_EQ(store.GetShown().size(), 1u);
    const CItemInfo* item = store.GetItem(store.GetShown().front());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name, "a.jpg");
    EXPECT_GE(item->kind, 0) << "a picture, not a file of unknown kind";
    EXPECT_EQ(item->GetSize(), jpeg.size());
    ASSERT_NE(item->thumbnail, nullptr);
    EXPECT_NE(item->thumbnail->dib, nullptr) << "drawn with its thumbnail, not a generic icon";
    EXPECT_EQ(item->state, kThumbDone);
}

TEST_F(ViewCommandsTest, CutAndPasteMovesTheFiles) {
    TempFolder src, dst;
    src.Write("a.jpg", "A");
    src.Write("b.jpg", "B");
    Show(src, {"a.jpg"});
    Command(57635);
    Show(dst);
    Command(57637);
    EXPECT_EQ(Files(src.path()), Strings{"b.jpg"});
    EXPECT_EQ(Files(dst.path()), Strings{"a.jpg"});
    EXPECT_FALSE(::IsClipboardFormatAvailable(CF_HDROP)) << "the moved files leave the clipboard";
}

// Whether a paste moves comes from what the clipboard holds, not from the last cut or copy
// command: another program's list replaces ours.
TEST_F(ViewCommandsTest, PasteTakesCopyOrMoveFromTheClipboardItself) {
    TempFolder src, dst, other;
    src.Write("a.jpg");
    other.Write("o.jpg");
    other.Write("p.jpg");
    Show(src, {"a.jpg"});
    Command(57635);                                               // a cut here ...
    PutFilesAsAnotherProgram({other / "o.jpg"}, DROPEFFECT_COPY); // ... then a copy elsewhere
    Show(dst);
    Command(57637);
    EXPECT_EQ(Files(other.path()), (Strings{"o.jpg", "p.jpg"})) << "copied, not moved";
    EXPECT_EQ(Files(dst.path()), Strings{"o.jpg"});
    EXPECT_EQ(Files(src.path()), Strings{"a.jpg"});

    Show(src, {"a.jpg"});
    Command(57634);                                               // a copy here ...
    PutFilesAsAnotherProgram({other / "p.jpg"}, DROPEFFECT_MOVE); // ... then a cut elsewhere
    Show(dst);
    Command(57637);
    EXPECT_EQ(Files(other.path()), Strings{"o.jpg"}) << "moved";
    EXPECT_EQ(Files(dst.path()), (Strings{"o.jpg", "p.jpg"}));
}

TEST_F(ViewCommandsTest, DeleteTakesOnlyTheFilesThatWent) {
    TempFolder src;
    src.Write("a.jpg");
    src.Write("b.jpg");
    Show(src, {"a.jpg"});
    ui_.deleteAnswer = false;
    ui_.permanentDeleteAnswer = false;
    int scans = view_->GetFinishedScans();
    Command(32778);
    WaitForScans(scans + 1); // the folder is read again
    EXPECT_EQ(Files(src.path()), (Strings{"a.jpg", "b.jpg"}));
    EXPECT_EQ(Items(), (Strings{"a.jpg", "b.jpg"})) << "declined: every item stays";
    ui_.deleteAnswer = true;
    ui_.permanentDeleteAnswer = true;
    Show(src, {"a.jpg"});
    scans = view_->GetFinishedScans();
    Command(32778);
    WaitForScans(scans + 1);
    EXPECT_EQ(Files(src.path()), Strings{"b.jpg"});
    EXPECT_EQ(Items(), Strings{"b.jpg"});
}

// The slide show is started with an argument vector, and finds the files on the clipboard.
TEST_F(ViewCommandsTest, HandOverToTheSlideShow) {
    TempFolder src;
    src.Write("a.jpg");
    src.Write("b.jpg");
    src.Write("c dir; rm -rf x.jpg");
    Show(src, {"b.jpg", "c dir; rm -rf x.jpg"});
    // b.jpg leaves the shown list: the whole store still has it.
    CItemStore& store = *view_->GetItemStore();
    store.GetShown().remove_if([&](int32_t id) { return store.GetItem(id)->name == "b.jpg"; });

    struct Start {
        std::string program;
        Strings args, files;
    };
    std::vector<Start> starts;
    SetProcessStarter([&](const ProcessStartRequest& request) {
        starts.push_back({request.program, request.arguments, ClipboardSeenByAnotherProgram(scratch_)});
        return ProcessStartResult::Started;
    });
    struct Case {
        int type;
        Strings files;
    } cases[] = {
        {0, {src / "c dir; rm -rf x.jpg"}},
        {1, {src / "b.jpg", src / "c dir; rm -rf x.jpg"}},
        {2, {src / "a.jpg", src / "c dir; rm -rf x.jpg"}},
        {3, {src / "a.jpg", src / "b.jpg", src / "c dir; rm -rf x.jpg"}},
    };
    for (const Case& c : cases) {
        starts.clear();
        view_->StartRavendel(c.type);
        ASSERT_EQ(starts.size(), 1u) << c.type;
        Strings sorted = starts[0].files;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, c.files) << c.type;
        EXPECT_EQ(starts[0].program, GetExecutableFolder() + "/Ravendel");
        const std::string handle =
            std::to_string(uint64_t(reinterpret_cast<uintptr_t>(frame_->GetSafeHwnd())));
        EXPECT_EQ(starts[0].args, (Strings{"/mqn", "/h" + handle}));
    }
    // From the menu: the type the slide-show dialog gave.
    class Dialogs : public IFrameDialogs {
      public:
        int ChooseSlideShowType() override { return 3; }
        bool ChooseFolder(std::string&) override { return false; }
        bool RunCardBackup(const std::string&, std::string&) override { return false; }
        void OpenDocument(const std::string&) override {}
    } dialogs;
    frame_->SetFrameDialogs(&dialogs);
    starts.clear();
    Command(32823);
    frame_->SetFrameDialogs(nullptr);
    SetProcessStarter({});
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].files.size(), 3u);
}

Strings ShownInOrder(CThumbView& view) {
    Strings out;
    CItemStore& store = *view.GetItemStore();
    for (int32_t id : store.GetShown())
        if (CItemInfo* item = store.GetItem(id))
            out.push_back(item->name);
    return out;
}

TEST_F(ViewCommandsTest, ConvertAddsTheNewPictureRightAfterItsSourceOnce) {
    TempFolder src;
    ASSERT_TRUE(fixtures::WriteFile(src / "a.bmp", fixtures::MakeBmp(16, 12, 24)));
    ASSERT_TRUE(fixtures::WriteFile(src / "b.jpg", fixtures::MakeJpeg(16, 12)));
    ASSERT_TRUE(fixtures::WriteFile(src / "z.bmp", fixtures::MakeBmp(8, 8, 24)));
    Show(src, {"a.bmp", "b.jpg"});
    Command(32817);
    EXPECT_TRUE(std::filesystem::exists(src / "a.jpg"));
    // b.jpg converted to .jpg is written over itself: still one item.
    EXPECT_EQ(ShownInOrder(*view_), (Strings{"a.bmp", "a.jpg", "b.jpg", "z.bmp"}));
    EXPECT_TRUE(std::filesystem::exists(src / "b.jpg"));
}

TEST_F(ViewCommandsTest, RotationReplacesAPictureOnlyWithACompleteOne) {
    TempFolder src;
    ASSERT_TRUE(fixtures::WriteFile(src / "c.bmp", fixtures::MakeBmp(20, 10, 24)));
    Show(src, {"c.bmp"});
    auto size = [&] {
        HGLOBAL dib = DibLoadBmpFile(src / "c.bmp");
        if (!dib)
            return std::pair<int, int>{0, 0};
        const auto* h = static_cast<const BITMAPINFOHEADER*>(::GlobalLock(dib));
        const std::pair<int, int> wh{int(h->biWidth), int(h->biHeight)};
        ::GlobalUnlock(dib);
        ::GlobalFree(dib);
        return wh;
    };
    Command(32813);
    EXPECT_EQ(size(), (std::pair<int, int>{10, 20}));
    const std::string before = ReadAll(src / "c.bmp");
    {
        FullDisk full(64);
        Command(32828);
    }
    EXPECT_EQ(ReadAll(src / "c.bmp"), before) << "a full disk leaves the original";
    EXPECT_EQ(Files(src.path()), Strings{"c.bmp"}) << "and no partial file";
}

TEST_F(ViewCommandsTest, TheWallpaperIsACopyInTheUsersDataFolder) {
    if (!CanSetDesktopWallpaper())
        GTEST_SKIP() << "no desktop wallpaper setting here";
    TempFolder src;
    ASSERT_TRUE(fixtures::WriteFile(src / "a.bmp", fixtures::MakeBmp(16, 12, 24)));
    ASSERT_TRUE(fixtures::WriteFile(src / "b.jpg", fixtures::MakeJpeg(16, 12)));
    Show(src, {"a.bmp"});
    EXPECT_TRUE(view_->CanSetWallpaper());
    Command(32861);
    const std::string wall = data_ / "Marlquin/ZBK_WALL.BMP";
    EXPECT_EQ(ReadAll(wall), ReadAll(src / "a.bmp"));
    Show(src, {"b.jpg"});
    Command(32861);
    EXPECT_NE(ReadAll(wall), ReadAll(src / "a.bmp")) << "the converted picture took its place";
    HGLOBAL converted = DibLoadBmpFile(wall);
    EXPECT_NE(converted, nullptr);
    ::GlobalFree(converted);
    EXPECT_EQ(Files(data_ / "Marlquin"), Strings{"ZBK_WALL.BMP"});
    EXPECT_EQ(Files(src.path()), (Strings{"a.bmp", "b.jpg"}));
}

COleDataObject* Wrap(DataObject& data, COleDataObject& object) {
    object.Attach(&data);
    return &object;
}

TEST_F(ViewCommandsTest, DragOverTheViewTakesItsEffectFromTheKeys) {
    DataObject files;
    files.SetFiles({"/tmp/x.jpg"});
    DataObject text;
    text.SetText("hello");
    COleDataObject a, b;
    const struct {
        DWORD keys;
        DROPEFFECT effect;
    } cases[] = {{0, DROPEFFECT_MOVE},
                 {MK_SHIFT, DROPEFFECT_MOVE},
                 {MK_CONTROL, DROPEFFECT_COPY},
                 {MK_CONTROL | MK_SHIFT, DROPEFFECT_LINK}};
    for (const auto& c : cases)
        EXPECT_EQ(view_->OnDragOver(Wrap(files, a), c.keys | MK_LBUTTON, CPoint(5, 5)), c.effect) << c.keys;
    EXPECT_EQ(view_->OnDragOver(Wrap(text, b), 0, CPoint(5, 5)), DROPEFFECT_NONE) << "no files";
    EXPECT_EQ(view_->OnDragEnter(Wrap(files, a), 0, CPoint(5, 5)), DROPEFFECT_NONE);
}

TEST_F(ViewCommandsTest, DropsOnTheViewCopyMoveAndLink) {
    TempFolder src, dst;
    // A name that makes the path longer than 260 bytes arrives whole.
    const std::string longName = std::string(200, 'l') + ".jpg";
    TempFolder deep;
    const std::string longPath = deep.Write(std::string(80, 'd') + "/" + longName, "L");
    ASSERT_GT(longPath.size(), 260u);
    src.Write("m.jpg", "M");
    src.Write("c.jpg", "C");
    Show(dst);
    COleDataObject o;
    const struct {
        std::string file;
        DROPEFFECT effect;
        std::string lands;
    } cases[] = {{src / "c.jpg", DROPEFFECT_COPY, "c.jpg"},
                 {src / "m.jpg", DROPEFFECT_MOVE, "m.jpg"},
                 {longPath, DROPEFFECT_COPY, longName},
                 {src / "c.jpg", DROPEFFECT_LINK, "c.jpgへのショートカット.lnk"}};
    for (const auto& c : cases) {
        DataObject data;
        data.SetFiles({c.file});
        EXPECT_TRUE(view_->OnDrop(Wrap(data, o), c.effect, CPoint(5, 5))) << c.lands;
        o.Release();
        EXPECT_TRUE(std::filesystem::exists(dst / c.lands) || std::filesystem::is_symlink(dst / c.lands))
            << c.lands;
    }
    EXPECT_FALSE(std::filesystem::exists(src / "m.jpg")) << "moved";
    EXPECT_TRUE(std::filesystem::exists(src / "c.jpg")) << "copied and linked";
    EXPECT_EQ(std::filesystem::read_symlink(dst / "c.jpgへのショートカット.lnk"), src / "c.jpg");
}

// The shell's item lists: each item is relative to the parent list the first offset names;
// a block whose counts or offsets leave it is refused before anything happens.
TEST_F(ViewCommandsTest, DropOfShellItemListsIsCheckedBeforeAnythingHappens) {
    TempFolder src, dst;
    src.Write("s.jpg", "S");
    Show(dst);
    VolumeInfo volume;
    std::vector<std::string> below;
    ASSERT_TRUE(ShellVolumeOfPath(src.path(), volume, below));
    ItemIdList parent =
        ItemIdList::Special(ShellSpecial::Computer).Concat(ItemIdList::Volume(0, volume.root));
    for (const std::string& step : below)
        parent = parent.Concat(ItemIdList::Entry(step));
    std::string parentPath;
    ASSERT_TRUE(SHGetPathFromIDList(parent, parentPath));
    ASSERT_EQ(parentPath, src.path());
    const ItemIdList child = ItemIdList::Entry("s.jpg");
    auto block = [&](uint32_t count, std::vector<uint32_t> offsets) {
        std::string b(4 + 4 * offsets.size(), '\0');
        std::memcpy(b.data(), &count, 4);
        for (size_t i = 0; i < offsets.size(); ++i)
            std::memcpy(b.data() + 4 + 4 * i, &offsets[i], 4);
        b.append(reinterpret_cast<const char*>(parent.Bytes().data()), parent.Size());
        b.append(reinterpret_cast<const char*>(child.Bytes().data()), child.Size());
        return b;
    };
    const uint32_t head = 12;
    const UINT format = RegisterClipboardFormat(CFSTR_SHELLIDLIST);
    const struct {
        std::string bytes;
        bool accepted;
    } cases[] = {
        {block(1, {head, head + uint32_t(parent.Size()) + 400}), false}, // child past the end
        {block(7, {head, head + uint32_t(parent.Size())}), false},       // more items than offsets
        {std::string(3, '\1'), false},                                   // shorter than its count
        {block(1, {head, head + uint32_t(parent.Size())}), true},
    };
    COleDataObject o;
    for (const auto& c : cases) {
        DataObject data;
        data.Set(format, c.bytes);
        EXPECT_EQ(view_->OnDrop(Wrap(data, o), DROPEFFECT_MOVE, CPoint(5, 5)) != FALSE, c.accepted);
        o.Release();
        EXPECT_EQ(std::filesystem::exists(dst / "s.jpg"), c.accepted);
    }
    EXPECT_FALSE(std::filesystem::exists(src / "s.jpg"));
}

// Another folder's window that takes what is dropped with the effect its keys ask for.
class CFolderWindow : public CWnd {};
class CFolderTarget : public COleDropTarget {
  public:
    std::string folder;
    DROPEFFECT want = DROPEFFECT_MOVE;
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD keys, CPoint) override {
        return (keys & MK_CONTROL) ? DROPEFFECT_COPY : want;
    }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint) override {
        HGLOBAL h = data->GetGlobalData(CF_HDROP);
        for (const std::string& f : ReadDropFilesBlock(::GlobalLock(h), ::GlobalSize(h))) {
            const std::string to = folder + "/" + std::filesystem::path(f).filename().string();
            if (effect == DROPEFFECT_MOVE)
                std::filesystem::rename(f, to);
            else
                std::filesystem::copy_file(f, to);
        }
        ::GlobalFree(h);
        return TRUE;
    }
};

TEST_F(ViewCommandsTest, DraggingOutOfTheViewByKeys) {
    TempFolder src, other;
    CFolderWindow window;
    ASSERT_TRUE(
        window.CreateEx(0, nullptr, "folder", WS_POPUP | WS_VISIBLE, 0, 600, 200, 150, nullptr, nullptr));
    CFolderTarget target;
    target.folder = other.path();
    ASSERT_TRUE(target.Register(&window));
    RECT v{};
    view_->GetWindowRect(&v);
    const POINT press{v.left + 20, v.top + 20};
    const struct {
        std::vector<int> keys;
        bool moved;
    } cases[] = {{{VK_CONTROL}, false}, {{}, true}};
    for (const auto& c : cases) {
        for (const auto& f : Files(src.path()))
            std::filesystem::remove(src / f);
        for (const auto& f : Files(other.path()))
            std::filesystem::remove(other / f);
        src.Write("a.jpg");
        src.Write("b.jpg");
        Show(src, {"a.jpg"});
        driver_.Advance(1000);
        desktop_.WhenIdle([&] { DesktopMouseMove(POINT{press.x + 30, press.y + 30}); });
        desktop_.WhenIdle([&] {
            for (int vk : c.keys)
                DesktopKey(vk, true);
            DesktopMouseMove(POINT{50, 650});
        });
        desktop_.WhenIdle([&] { DesktopMouseMove(POINT{60, 660}); });
        desktop_.WhenIdle([&] { DesktopMouseButton(POINT{60, 660}, MouseButton::Left, false); });
        driver_.Press(press.x, press.y);
        for (int vk : c.keys)
            DesktopKey(vk, false);
        driver_.RunUntilIdle();
        EXPECT_EQ(Files(other.path()), Strings{"a.jpg"});
        EXPECT_EQ(Items(), c.moved ? Strings{"b.jpg"} : (Strings{"a.jpg", "b.jpg"}));
    }
    // Dropping back onto the view the files came from does nothing.
    Show(src, {"b.jpg"});
    driver_.Advance(1000);
    desktop_.WhenIdle([&] { DesktopMouseMove(POINT{press.x + 30, press.y + 30}); });
    desktop_.WhenIdle([&] { DesktopMouseMove(POINT{press.x + 40, press.y + 40}); });
    desktop_.WhenIdle([&] {
        DesktopMouseButton(POINT{press.x + 40, press.y + 40}, MouseButton::Left, false);
    });
    driver_.Press(press.x, press.y);
    driver_.RunUntilIdle();
    EXPECT_TRUE(std::filesystem::exists(src / "b.jpg"));
    EXPECT_EQ(Items(), Strings{"b.jpg"});
    target.Revoke();
    window.DestroyWindow();
}

} // namespace

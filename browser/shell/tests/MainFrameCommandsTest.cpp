// The main frame's commands on the headless desktop: every item of the program's menus and
// its keys reaching the handler it belongs to, the update rules of the context menus, and
// the undo of the last copy or move.
#include "browser/shell/MainFrame.h"
#include "browser/shell/MarlquinApp.h"
#include "browser/shell/ShellFileOp.h"
#include "browser/shell/SplashWnd.h"
#include "browser/views/ViewCommands.h"

#include "platform/base/tests/RecordingFileOperationUi.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/resources/Resources.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/CmdUI.h"
#include "platform/ui/classlib/ResourceLibraries.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/system/Clipboard.h"
#include "platform/ui/system/Keys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

// Each operation records its name (and argument).
class RecordingView : public IViewCommands {
  public:
    std::vector<std::string> calls;
    int selected = 0;
    BOOL wallpaper = TRUE;
    void Add(const std::string& s) { calls.push_back(s); }
    int OnEditCopy() override {
        Add("copy");
        return 1;
    }
    int OnEditCut() override {
        Add("cut");
        return 1;
    }
    void OnEditPaste() override { Add("paste"); }
    void DeleteSelected() override { Add("delete"); }
    int SelectAll() override {
        Add("selectall");
        return 0;
    }
    int DeselectAll() override {
        Add("deselect");
        return 0;
    }
    int InvertSelection() override {
        Add("invert");
        return 0;
    }
    void SortBy(int key) override { Add("sort" + std::to_string(key)); }
    void ToggleSortOrder() override { Add("reverse"); }
    void SetFilter(int kind) override { Add("filter" + std::to_string(kind)); }
    void SetThumbSize(int px) override { Add("size" + std::to_string(px)); }
    void SetViewMode(int m) override { Add("mode" + std::to_string(m)); }
    void ClearSearchMarks() override { Add("clearmarks"); }
    void SearchByName() override { Add("searchname"); }
    void SearchByDate() override { Add("searchdate"); }
    void ConvertFormat(int m) override { Add("convert" + std::to_string(m)); }
    void RotateSelected(int t) override { Add("rotate" + std::to_string(t)); }
    void RenameFirstSelected() override { Add("rename"); }
    void OpenWithProgram() override { Add("openwith"); }
    void SetAsWallpaper() override { Add("wallpaper"); }
    void StartRavendel(int type) override { Add("slideshow" + std::to_string(type)); }
    void ReopenFolder() override { Add("reopen"); }
    int OpenFolder(const std::string& path) override {
        Add("open:" + path);
        return 0;
    }
    void ShowPrintOrder() override { Add("printorder"); }
    void ShowProperties() override { Add("properties"); }
    void OnPrintCommand(UINT id) override { Add("print" + std::to_string(id)); }
    int CountSelected() override { return selected; }
    BOOL CanSetWallpaper() override { return wallpaper; }
};

class RecordingPane : public IFolderPaneCommands {
  public:
    std::vector<std::string> calls;
    uint32_t word = 0;
    uint32_t GetPaneWord() override { return word; }
    void NewFolder() override { calls.push_back("pane:newfolder"); }
    void RenameSelected() override { calls.push_back("pane:rename"); }
    void DeleteSelected() override { calls.push_back("pane:delete"); }
    void CopySelected() override { calls.push_back("pane:copy"); }
    void CutSelected() override { calls.push_back("pane:cut"); }
    void Paste() override { calls.push_back("pane:paste"); }
    void ClearPasteTarget() override { calls.push_back("pane:clearpaste"); }
    void Refresh() override { calls.push_back("pane:refresh"); }
    void RefreshDrives() override { calls.push_back("pane:drives"); }
    void RecheckCurrentFolder() override { calls.push_back("pane:recheck"); }
    std::string GetCardFolder() override { return cardFolder; }
    std::string cardFolder = "/media/card"; // "" until the pane has looked for the card
};

class RecordingDv : public IDvBarCommands {
  public:
    std::vector<std::string> calls;
    void OnDvCommand(UINT id) override { calls.push_back("dv" + std::to_string(id)); }
    void ToggleDvFlag() override { calls.push_back("dvflag"); }
    void ShowLevelDialog(int&) override { calls.push_back("dvlevel"); }
};

class RecordingDialogs : public IFrameDialogs {
  public:
    std::vector<std::string> calls;
    int slideType = 2;
    std::string folder = "/home/u/Pictures/";
    int ChooseSlideShowType() override {
        calls.push_back("slidedlg");
        return slideType;
    }
    bool ChooseFolder(std::string& f) override {
        calls.push_back("folderdlg");
        f = folder;
        return true;
    }
    bool RunCardBackup(const std::string& card, std::string& backup) override {
        calls.push_back("backup:" + card);
        backup = "/backup";
        return true;
    }
    void OpenDocument(const std::string& path) override { calls.push_back("doc:" + path); }
};

class MainFrameCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
        setenv("XDG_DATA_HOME", data_.path().c_str(), 1);
        char* argv[] = {const_cast<char*>("Marlquin")};
        app_.SetCommandLine(1, argv);
        ASSERT_TRUE(app_.InitInstance());
        frame_ = dynamic_cast<CMainFrame*>(app_.m_pMainWnd);
        ASSERT_NE(frame_, nullptr);
        CSplashWnd::CloseSplash();
        driver_.RunUntilIdle();
        frame_->SetViewCommands(&view_);
        frame_->SetPaneCommands(&pane_);
        frame_->SetDvCommands(&dv_);
        frame_->SetFrameDialogs(&dialogs_);
    }
    void TearDown() override {
        if (frame_) {
            frame_->SetViewCommands(nullptr);
            frame_->SetPaneCommands(nullptr);
            frame_->SetDvCommands(nullptr);
            frame_->SetFrameDialogs(nullptr);
        }
        if (app_.m_pMainWnd && ::IsWindow(app_.m_pMainWnd->GetSafeHwnd()))
            app_.m_pMainWnd->DestroyWindow();
        driver_.RunUntilIdle();
        app_.ExitInstance();
        CSplashWnd::EnableSplashScreen(FALSE);
    }
    // Everything that reached a handler, in order.
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> all = view_.calls;
        for (auto* v : {&pane_.calls, &dv_.calls, &dialogs_.calls})
            all.insert(all.end(), v->begin(), v->end());
        view_.calls.clear();
        pane_.calls.clear();
        dv_.calls.clear();
        dialogs_.calls.clear();
        return all;
    }
    void Command(UINT id) {
        frame_->SendMessage(WM_COMMAND, id, 0);
        driver_.RunUntilIdle();
    }
    // Every rule satisfied: the folder writable with every right, a selected item, files
    // on the clipboard.
    void EnableEverything(uint32_t focus = 0) {
        pane_.word = focus | kPaneFileSystem | kPaneCanRename | kPaneCanDelete | kPaneCanMove | kPaneCanCopy;
        view_.selected = 1;
        ASSERT_TRUE(::OpenClipboard(frame_->GetSafeHwnd()));
        ::EmptyClipboard();
        ::SetClipboardData(CF_HDROP, MakeDropFilesBlock({"/tmp/a.jpg"}));
        ::CloseClipboard();
    }
    bool Enabled(UINT id) {
        CCmdUIState state;
        state.m_nID = id;
        state.DoUpdate(frame_, FALSE);
        return state.enabled != FALSE;
    }

    TempFolder config_, runtime_, data_;
    HeadlessDesktop desktop_{1024, 768, 32};
    DesktopDriver driver_{desktop_};
    CMarlquinApp app_;
    CMainFrame* frame_ = nullptr;
    RecordingView view_;
    RecordingPane pane_;
    RecordingDv dv_;
    RecordingDialogs dialogs_;
};

// What each command does with the view's focus (the pane's tree without the focus).
const std::map<UINT, std::vector<std::string>> kViewFocusRoutes = {
    {57600, {"pane:newfolder"}},
    {32838, {"pane:newfolder"}},
    {32774, {"open:/home/u/Pictures", "folderdlg"}},
    {32775, {"rename"}},
    {32846, {"rename"}},
    {32839, {"pane:rename"}},
    {32776, {"properties"}},
    {32847, {"properties"}},
    {57607, {"print57607"}},
    {32777, {"print32777"}},
    {57609, {"print57609"}},
    {57606, {"print57606"}},
    {57634, {"copy"}},
    {32849, {"copy"}},
    {57635, {"cut"}},
    {32848, {"cut"}},
    {32843, {"pane:copy"}},
    {32842, {"pane:cut"}},
    {32778, {"delete"}},
    {32850, {"delete"}},
    {32840, {"pane:delete"}},
    {57637, {"paste", "pane:clearpaste"}},
    {32851, {"paste", "pane:clearpaste"}},
    {32841, {"pane:clearpaste", "pane:paste"}},
    {32779, {"selectall"}},
    {32780, {"deselect"}},
    {32781, {"invert"}},
    {32788, {"mode0"}},
    {32789, {"mode1"}},
    {32790, {"mode2"}},
    {32791, {"size128"}},
    {32792, {"size96"}},
    {32793, {"size64"}},
    {32794, {"size48"}},
    {32795, {"size32"}},
    {32796, {"sort0"}},
    {32797, {"sort1"}},
    {32798, {"sort2"}},
    {32799, {"sort3"}},
    {32819, {"reverse"}},
    {32800, {"filter0"}},
    {32801, {"filter4"}},
    {32802, {"filter1"}},
    {32803, {"filter3"}},
    {32804, {"filter2"}},
    {32805, {"filter7"}},
    {32806, {"filter5"}},
    {32807, {"filter6"}},
    {32864, {"filter0"}},
    {32865, {"filter4"}},
    {32866, {"filter3"}},
    {32867, {"filter5"}},
    {32868, {"filter6"}},
    {32823, {"slideshow2", "slidedlg"}},
    {32808, {"reopen"}},
    {32809, {"searchname"}},
    {32810, {"searchdate"}},
    {32811, {"clearmarks"}},
    {32813, {"rotate0"}},
    {32855, {"rotate0"}},
    {32828, {"rotate1"}},
    {32856, {"rotate1"}},
    {32829, {"rotate2"}},
    {32857, {"rotate2"}},
    {32816, {"convert0"}},
    {32852, {"convert0"}},
    {32817, {"convert1"}},
    {32853, {"convert1"}},
    {32818, {"convert2"}},
    {32854, {"convert2"}},
    {32858, {"openwith"}},
    {32861, {"wallpaper"}},
    {32814, {"dvlevel"}},
    {32815, {"dv32815"}},
    {32822, {"dv32822"}},
    {32859, {"dv32859"}},
    {32845, {"dvflag"}},
    {32862, {"backup:/media/card"}},
    {32772, {"printorder"}},
    {32860, {"printorder"}},
    {32773, {"pane:recheck"}},
};

// The commands that go by focus, with the tree focused.
const std::map<UINT, std::vector<std::string>> kTreeFocusRoutes = {
    {32775, {"pane:rename"}},
    {32846, {"pane:rename"}},
    {57634, {"pane:copy"}},
    {32849, {"pane:copy"}},
    {57635, {"pane:cut"}},
    {32848, {"pane:cut"}},
    {32778, {"pane:delete"}},
    {32850, {"pane:delete"}},
    {57637, {"pane:clearpaste", "pane:paste"}},
    {32851, {"pane:clearpaste", "pane:paste"}},
    {32808, {"pane:refresh"}},
};

std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

void CollectIds(HMENU menu, std::set<UINT>& out) {
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        if (HMENU sub = ::GetSubMenu(menu, i))
            CollectIds(sub, out);
        else if (UINT id = ::GetMenuItemID(menu, i); id != 0 && id != UINT(-1))
            out.insert(id);
    }
}

TEST_F(MainFrameCommandsTest, EveryCommandReachesItsHandler) {
    EnableEverything();
    for (const auto& [id, expected] : kViewFocusRoutes) {
        Command(id);
        EXPECT_EQ(Sorted(TakeCalls()), Sorted(expected)) << "command " << id;
    }
    EnableEverything(kPaneTreeFocus);
    for (const auto& [id, expected] : kTreeFocusRoutes) {
        Command(id);
        EXPECT_EQ(Sorted(TakeCalls()), Sorted(expected)) << "command " << id << " with the tree focused";
    }
}

// A focus outside both the tree and the view (the size box, a bar) leaves delete and rename
// with the view: the pane takes them only while its tree has the focus.
TEST_F(MainFrameCommandsTest, DeleteAndRenameGoToThePaneOnlyWhileItsTreeHasTheFocus) {
    pane_.word = kPaneFileSystem | kPaneCanDelete | kPaneCanRename; // tree without the focus
    Command(32778);
    Command(32775);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"delete", "rename"}));
}

// Every item of the menu bar's menu and of the two context menus goes somewhere.
TEST_F(MainFrameCommandsTest, EveryMenuItemHasAHandler) {
    std::set<UINT> ids;
    for (UINT menuId : {130u, 137u, 139u}) {
        HMENU menu = ::LoadMenu(AfxGetResourceHandle(), menuId);
        ASSERT_NE(menu, nullptr) << menuId;
        CollectIds(menu, ids);
        ::DestroyMenu(menu);
    }
    EnableEverything();
    const std::set<UINT> elsewhere = {57665, 57664, 57643}; // exit and about: the application's; undo: below
    for (UINT id : ids) {
        if (elsewhere.count(id) || frame_->BarOfCommand(id))
            continue;
        Command(id);
        EXPECT_FALSE(TakeCalls().empty()) << "menu item " << id << " reaches no handler";
    }
}

TEST_F(MainFrameCommandsTest, KeysReachTheirCommands) {
    frame_->SetFocus();
    driver_.RunUntilIdle();
    driver_.PressKey(VK_F5);
    driver_.RunUntilIdle();
    driver_.PressKey(VK_F2);
    driver_.RunUntilIdle();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"reopen", "rename"}));
}

TEST_F(MainFrameCommandsTest, SettingsFollowTheViewCommands) {
    Command(32790);
    Command(32793);
    Command(32799);
    Command(32866);
    Command(32819);
    const MainConfigInfo& c = frame_->GetConfig();
    EXPECT_EQ(c.viewType, 3);
    EXPECT_EQ(c.viewSize, 3);
    EXPECT_EQ(c.viewOrder, 4);
    EXPECT_EQ(c.viewForm, 4);
    EXPECT_EQ(c.viewOrderMode, 1);
    Command(32862);
    EXPECT_EQ(frame_->GetConfig().backupFolder, "/backup");
}

// A backup asked for before the pane has looked for the card still gets the card: the
// frame looks for it itself.
TEST_F(MainFrameCommandsTest, AnEarlyCardBackupFindsTheCardItself) {
    EnableEverything();
    TempFolder card;
    for (const char* folder : {"DCIM/100ABCDE", "MISC", "TITLE"})
        std::filesystem::create_directories(card / folder);
    TempFolder tables;
    const std::string table = tables / "volumes.txt";
    const struct {
        std::string volumes, wanted;
    } cases[] = {{"system\t/\t\nremovable\t" + card.path() + "\tCARD\n", "backup:" + (card / "DCIM/100ABCDE")},
                 {"system\t/\t\n", "backup:"}};
    pane_.cardFolder.clear();
    for (const auto& c : cases) {
        std::ofstream(table) << c.volumes;
        setenv("MQ_VOLUME_TABLE", table.c_str(), 1);
        dialogs_.calls.clear();
        Command(32862);
        EXPECT_EQ(dialogs_.calls, std::vector<std::string>{c.wanted}) << c.volumes;
    }
    unsetenv("MQ_VOLUME_TABLE");
}

TEST_F(MainFrameCommandsTest, CutAndCopyRecordTheLastClipboardSource) {
    EnableEverything();
    const struct {
        UINT id;
        int source;
    } cases[] = {{57634, 1}, {57637, 0}, {57635, 2}, {32843, 1},
                 {32842, 2}, {32851, 0}, {32849, 1}, {32848, 2}};
    for (const auto& c : cases) {
        Command(c.id);
        EXPECT_EQ(frame_->m_lastClipboardSource, c.source) << c.id;
    }
}

TEST_F(MainFrameCommandsTest, BarCommandsShowAndHideTheirBars) {
    for (UINT id : {32782u, 32826u, 32783u, 32827u, 32785u, 32784u, 59393u, 32771u, 32786u}) {
        CControlBar* bar = frame_->BarOfCommand(id);
        ASSERT_NE(bar, nullptr) << id;
        const BOOL before = bar->IsWindowVisible();
        Command(id);
        EXPECT_NE(bar->IsWindowVisible(), before) << id;
        EXPECT_EQ(frame_->IsBarVisible(id), bar->IsWindowVisible()) << id;
        Command(id);
        EXPECT_EQ(bar->IsWindowVisible(), before) << id;
    }
    // Each command has its own bar, the one its menu item names.
    EXPECT_EQ(frame_->BarOfCommand(32782), frame_->GetControlBar(CMainFrame::kPrintBarId));
    EXPECT_EQ(frame_->BarOfCommand(59393), frame_->GetControlBar(CMainFrame::kStatusBarId));
    EXPECT_EQ(frame_->BarOfCommand(32785), frame_->GetControlBar(CMainFrame::kLaunchBarId));
    EXPECT_EQ(frame_->BarOfCommand(32784), frame_->GetControlBar(CMainFrame::kModeBarId));
}

// The update rules of the context menus, state by state.
TEST_F(MainFrameCommandsTest, UpdateRules) {
    const uint32_t fs = kPaneFileSystem, ro = kPaneReadOnly;
    const struct {
        uint32_t word;
        int selected;
        bool clipboardFiles;
        std::map<UINT, bool> enabled;
    } cases[] = {
        {0,
         0,
         false,
         {{32838, false},
          {32839, false},
          {32840, false},
          {32841, false},
          {32842, false},
          {32843, false},
          {32846, false},
          {32847, false},
          {32848, false},
          {32849, false},
          {32850, false},
          {32851, false},
          {32858, false},
          {32861, false}}},
        {fs,
         1,
         true,
         {{32838, true},
          {32841, true},
          {32851, true},
          {32846, true},
          {32850, true},
          {32858, true},
          {32861, true}}},
        {fs | ro, 0, false, {{32838, false}, {32841, false}, {32851, false}, {32848, false}}},
        {fs | kPaneCanRename, 0, false, {{32839, true}, {32840, false}, {32842, false}, {32843, false}}},
        {fs | kPaneCanDelete, 0, false, {{32839, false}, {32840, true}, {32842, false}, {32843, false}}},
        {fs | kPaneCanMove, 0, false, {{32839, false}, {32840, false}, {32842, true}, {32843, false}}},
        {fs | kPaneCanCopy, 0, false, {{32839, false}, {32840, false}, {32842, false}, {32843, true}}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        pane_.word = c.word;
        view_.selected = c.selected;
        ASSERT_TRUE(::OpenClipboard(frame_->GetSafeHwnd()));
        ::EmptyClipboard();
        if (c.clipboardFiles)
            ::SetClipboardData(CF_HDROP, MakeDropFilesBlock({"/tmp/a.jpg"}));
        ::CloseClipboard();
        for (const auto& [id, on] : c.enabled)
            EXPECT_EQ(Enabled(id), on) << "case " << i << " item " << id;
    }
    // Without a desktop wallpaper setting the item is greyed.
    view_.selected = 1;
    view_.wallpaper = FALSE;
    EXPECT_FALSE(Enabled(32861));
    // A greyed command does not run, whichever way it is sent.
    view_.selected = 0;
    pane_.word = 0;
    for (UINT id : {32850u, 32858u, 32840u, 32838u}) {
        Command(id);
        EXPECT_TRUE(TakeCalls().empty()) << id;
    }
}

// A context menu the frame owns is greyed by the same rules when it opens.
TEST_F(MainFrameCommandsTest, ContextMenusTakeTheRulesWhenTheyOpen) {
    pane_.word = kPaneFileSystem | kPaneCanCopy;
    HMENU menu = ::LoadMenu(AfxGetResourceHandle(), 139);
    ASSERT_NE(menu, nullptr);
    HMENU popup = ::GetSubMenu(menu, 0);
    frame_->SendMessage(WM_INITMENUPOPUP, WPARAM(reinterpret_cast<uintptr_t>(popup)), 0);
    EXPECT_FALSE(::GetMenuState(popup, 32843, MF_BYCOMMAND) & MF_GRAYED) << "copy";
    EXPECT_TRUE(::GetMenuState(popup, 32842, MF_BYCOMMAND) & MF_GRAYED) << "cut";
    EXPECT_TRUE(::GetMenuState(popup, 32840, MF_BYCOMMAND) & MF_GRAYED) << "delete";
    ::DestroyMenu(menu);
}

std::vector<std::string> Files(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Undoing a copy deletes the copies the operation wrote, under the names it wrote them
// (a collision name included), and nothing that was there before.
TEST_F(MainFrameCommandsTest, UndoOfACopyDeletesOnlyWhatItWrote) {
    TempFolder src, dst;
    const std::string a = src.Write("a.jpg", "new a"), b = src.Write("b.jpg", "b");
    dst.Write("a.jpg", "the user's own a");
    dst.Write("keep.jpg", "k");
    RecordingFileOperationUi ui;
    ui.permanentDeleteAnswer = true;
    ShellFileOpServices services = GetShellFileOpServices();
    ASSERT_EQ(services.undo, &frame_->UndoRecord()) << "the frame keeps the undo record";
    services.ui = &ui;
    SetShellFileOpServices(&services);

    CFileNameList from, to;
    from.Add(a.c_str());
    from.Add(b.c_str());
    to.Add((dst / "a.jpg").c_str());
    to.Add((dst / "b.jpg").c_str());
    CShellFileOp op;
    ASSERT_EQ(op.Copy(from, to, 1), 0); // collisions get a new name
    EXPECT_EQ(frame_->GetUndoKind(), 2);
    const std::vector<std::string> written = frame_->UndoRecord().GetDestination();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_NE(written[0], dst / "a.jpg") << "the copy of a.jpg went under another name";

    Command(57643);
    EXPECT_EQ(Files(dst.path()), (std::vector<std::string>{"a.jpg", "keep.jpg"}));
    EXPECT_EQ(ReadAll(dst / "a.jpg"), "the user's own a");
    EXPECT_EQ(Files(src.path()), (std::vector<std::string>{"a.jpg", "b.jpg"}));
    EXPECT_EQ(frame_->GetUndoKind(), 0) << "the record is cleared after the undo";
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"pane:drives"});
    services.ui = nullptr;
    SetShellFileOpServices(&services);
}

// A copy that the user removed and whose name another file took since is not the copy.
TEST_F(MainFrameCommandsTest, UndoLeavesAFileThatTookACopysNameSince) {
    TempFolder src, dst;
    const std::string a = src.Write("a.jpg", "a");
    RecordingFileOperationUi ui;
    ui.permanentDeleteAnswer = true;
    ShellFileOpServices services = GetShellFileOpServices();
    services.ui = &ui;
    SetShellFileOpServices(&services);
    CShellFileOp op;
    ASSERT_EQ(op.Copy(CFileNameList(a.c_str()), CFileNameList((dst / "a.jpg").c_str()), 0), 0);
    std::filesystem::remove(dst / "a.jpg");
    dst.Write("a.jpg", "another file, written later");
    Command(57643);
    EXPECT_EQ(ReadAll(dst / "a.jpg"), "another file, written later");
    services.ui = nullptr;
    SetShellFileOpServices(&services);
}

// Undoing a move brings back the files it moved, each to where it came from, and leaves
// what was in the destination before.
TEST_F(MainFrameCommandsTest, UndoOfAMoveMovesBackOnlyWhatItMoved) {
    TempFolder src, dst;
    const std::string a = src.Write("a.jpg", "a");
    dst.Write("old.jpg", "old");
    ASSERT_EQ(::rename(a.c_str(), (dst / "a.jpg").c_str()), 0);
    CFileNameList from(a.c_str()), to((dst / "a.jpg").c_str());
    frame_->UndoRecord().SetUndoInfo(FO_MOVE, from, to);
    EXPECT_EQ(frame_->GetUndoKind(), 1);
    RecordingFileOperationUi ui;
    ShellFileOpServices services = GetShellFileOpServices();
    services.ui = &ui;
    SetShellFileOpServices(&services);
    Command(57643);
    EXPECT_EQ(Files(src.path()), std::vector<std::string>{"a.jpg"});
    EXPECT_EQ(Files(dst.path()), std::vector<std::string>{"old.jpg"});
    EXPECT_EQ(frame_->GetUndoKind(), 0);
    services.ui = nullptr;
    SetShellFileOpServices(&services);
}

// A delete is recorded but has nothing to undo: the record is cleared, no file changes.
TEST_F(MainFrameCommandsTest, UndoOfADeleteOnlyClearsTheRecord) {
    TempFolder dst;
    const std::string f = dst.Write("x.jpg");
    frame_->UndoRecord().SetUndoInfo(FO_DELETE, CFileNameList(f.c_str()), CFileNameList(f.c_str()));
    EXPECT_EQ(frame_->GetUndoKind(), 3);
    EXPECT_TRUE(Enabled(57643));
    Command(57643);
    EXPECT_TRUE(std::filesystem::exists(f));
    EXPECT_EQ(frame_->GetUndoKind(), 0);
    EXPECT_FALSE(Enabled(57643));
    EXPECT_TRUE(TakeCalls().empty());
}

} // namespace

// The main frame's status, action, mode, thumbnail-size, help and launch bars in the whole
// program on the headless desktop: the counts they show, the commands their buttons send
// the frame and what those change, the size box, and starting programs with the selected
// files (through a recording process start, and once for real).
#include "browser/shell/AboutDlg.h"
#include "browser/skin/DesignComboBox.h"
#include "browser/skin/HoverButton.h"
#include "browser/shell/MainFrame.h"
#include "browser/shell/MarlquinApp.h"
#include "browser/skin/PictureModule.h"
#include "browser/shell/SplashWnd.h"
#include "browser/skin/StateIconButton.h"
#include "browser/shell/ThumbListCounts.h"
#include "browser/views/ItemStore.h"

#include "platform/base/Paths.h"
#include "platform/base/Process.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/Icons.h"
#include "platform/resources/Resources.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/Bitmap.h"
#include "platform/ui/system/DesktopInput.h"
#include "platform/ui/system/DragDrop.h"
#include "platform/ui/system/MessageBox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <cstdio>
#include <fstream>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The thumbnail list as the view will offer it: a real item store; the filter commands
// filter it.
class TestList : public IThumbListAccess, public IItemStoreOwner {
  public:
    TestList() { store.Init(this); }
    // kind: the loader's kind code (0 .bmp, 1 .jpg, 2 .dvf).
    void Add(const std::string& name, bool selected) {
        auto* r = new CItemInfo;
        r->name = name;
        r->flags = selected ? kItemSelected : 0;
        store.AddItem(r, INT_MAX);
    }
    ThumbListCounts GetListCounts() override { return CountThumbList(store); }
    bool GetShownEntry(int position, std::string& name, bool& selected) override {
        return GetShownStoreEntry(store, position, name, selected);
    }
    std::string GetCurrentFolder() override { return folder; }
    BOOL GetCurrentFolder(std::string& f) override {
        f = folder;
        return TRUE;
    }
    void SetDisplayType(int type) override { types.push_back(type); }
    void SetThumbSize(int size) override { sizes.push_back(size); }
    void SetFilter(int filter) override {
        // The frame's filter index 1-8 as the store's filter kinds.
        static constexpr int kinds[8] = {kFilterAll, kFilterSupported, kFilterBmp,      kFilterJpg,
                                         kFilterDvf, kFilterTtl,       kFilterSelected, kFilterFound};
        filters.push_back(filter);
        store.ApplyFilter(kinds[filter - 1]);
    }

    CItemStore store;
    std::string folder = "/card/DCIM/100TEST";
    std::vector<int> types, sizes, filters;
};

// Every WM_COMMAND sent to the frame, in order.
std::vector<UINT>* g_commands = nullptr;
HWND g_frameWnd = nullptr;
LRESULT RecordCommands(int code, WPARAM wParam, LPARAM lParam) {
    const auto* c = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && g_commands && c->hwnd == g_frameWnd && c->message == WM_COMMAND)
        g_commands->push_back(UINT(c->wParam & 0xFFFF));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

std::string Text(UINT id) {
    std::string t;
    LoadString(AfxGetResourceHandle(), id, t);
    return t;
}

std::string Real(const std::string& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

void WriteFile(const std::string& path, const std::string& bytes, mode_t mode) {
    std::ofstream(path, std::ios::binary) << bytes;
    ::chmod(path.c_str(), mode);
}

class BarsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
        SetProcessStarter([this](const ProcessStartRequest& r) {
            started_.push_back(r);
            return ProcessStartResult::Started;
        });
    }
    void TearDown() override {
        if (hook_)
            UnhookWindowsHookEx(hook_);
        g_commands = nullptr;
        if (app_)
            End();
        SetProcessStarter(nullptr);
    }
    // The whole program up to its message loop, with the test's list in place of the view's.
    void Start() {
        app_ = std::make_unique<CMarlquinApp>();
        char* argv[] = {const_cast<char*>("Marlquin")};
        app_->SetCommandLine(1, argv);
        ASSERT_TRUE(app_->InitInstance());
        frame_ = dynamic_cast<CMainFrame*>(app_->m_pMainWnd);
        ASSERT_NE(frame_, nullptr);
        CSplashWnd::CloseSplash(); // it would lie over the bars
        frame_->SetThumbList(&list_);
        frame_->SetFrameDialogs(&dialogs_);
        driver_.RunUntilIdle();
        g_frameWnd = frame_->GetSafeHwnd();
        g_commands = &commands_;
        hook_ = SetWindowsHookEx(WH_CALLWNDPROC, RecordCommands, nullptr, 0);
    }
    void End() {
        if (app_->m_pMainWnd && ::IsWindow(app_->m_pMainWnd->GetSafeHwnd()))
            app_->m_pMainWnd->DestroyWindow();
        driver_.RunUntilIdle();
        app_->ExitInstance();
        CSplashWnd::CloseSplash();
        CSplashWnd::EnableSplashScreen(FALSE);
        app_.reset();
        frame_ = nullptr;
    }
    int StoredInt(const char* key) {
        CMarlquinApp reader;
        reader.SetRegistryKey(CMarlquinApp::kRegistryKey);
        return int(reader.GetProfileInt("MainConfigInfo", key, -1));
    }
    std::string StoredString(const char* key) {
        CMarlquinApp reader;
        reader.SetRegistryKey(CMarlquinApp::kRegistryKey);
        return reader.GetProfileString("MainConfigInfo", key, "?");
    }
    void Click(CWnd* w) {
        ASSERT_NE(w, nullptr);
        RECT r{};
        w->GetClientRect(&r);
        driver_.ClickIn(w->GetSafeHwnd(), r.right / 2, r.bottom / 2);
        driver_.RunUntilIdle();
    }
    // True when `button` shows exactly bitmap `id` of the picture bundle.
    bool Shows(CWnd* button, UINT id) {
        // Away from every button, so that none shows its hover picture.
        driver_.MoveTo(1000, 740);
        driver_.Advance(CHoverButton::kHoverPeriodMs * 2);
        driver_.RunUntilIdle();
        CBitmap expected;
        if (!expected.LoadBitmap(GetPictureModule(), id))
            return false;
        const SIZE s = expected.GetSize();
        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(memory, expected.GetSafeHandle());
        const POINT origin = DesktopDriver::ScreenPointOf(button->GetSafeHwnd(), 0, 0);
        const std::vector<COLORREF> screen =
            desktop_.ScreenPixels(RECT{origin.x, origin.y, origin.x + s.cx, origin.y + s.cy});
        int wrong = 0;
        for (int y = 0; y < s.cy; ++y)
            for (int x = 0; x < s.cx; ++x)
                if ((GetPixel(memory, x, y) & 0xFFFFFF) !=
                    (screen[size_t(y) * size_t(s.cx) + size_t(x)] & 0xFFFFFF))
                    ++wrong;
        SelectObject(memory, old);
        DeleteDC(memory);
        return wrong == 0;
    }
    // Sends the launch bar a path as the frame and the drop target do.
    void Notify(UINT code, const std::string& path) {
        frame_->LaunchBar().SendMessage(WM_PARENTNOTIFY, code,
                                        LPARAM(reinterpret_cast<uintptr_t>(path.c_str())));
        driver_.RunUntilIdle();
    }
    // Ten pictures, of which the 2nd, 5th and 9th are selected.
    void AddTenPictures() {
        for (int i = 0; i < 10; ++i)
            list_.Add("IM" + std::to_string(100 + i) + ".JPG", i == 1 || i == 4 || i == 8);
        list_.store.ApplyFilter(kFilterAll);
    }
    std::string Program(const char* name) {
        const std::string path = programs_.path() + "/" + name;
        WriteFile(path, "#!/bin/sh\nexit 0\n", 0755);
        return Real(path);
    }

    TempFolder config_, runtime_, programs_;
    HeadlessDesktop desktop_{1024, 768, 32};
    DesktopDriver driver_{desktop_};
    std::unique_ptr<CMarlquinApp> app_;
    CMainFrame* frame_ = nullptr;
    TestList list_;
    std::vector<UINT> commands_;
    std::vector<ProcessStartRequest> started_;
    HHOOK hook_ = nullptr;
    RecordingMessageBoxSink boxes_;
    // The buttons are what is tested here: the frame's dialogs answer "cancelled" at once,
    // the manual still goes to the desktop's viewer.
    struct CancelledDialogs : IFrameDialogs {
        int ChooseSlideShowType() override { return -1; }
        bool ChooseFolder(std::string&) override { return false; }
        bool RunCardBackup(const std::string&, std::string&) override { return false; }
        void OpenDocument(const std::string& path) override { OpenWithDefaultApplication(path); }
    } dialogs_;
};

TEST_F(BarsTest, TheStatusBarShowsTheCountsOfEmptyFilteredAndSelectedFolders) {
    Start();
    CStatusBarEx& status = frame_->StatusBar();
    const std::string total = Text(1500), shown = Text(1501), selected = Text(1502);
    frame_->UpdateBars();
    EXPECT_EQ(status.FieldText(0), total + "0");
    EXPECT_EQ(status.FieldText(1), shown + "0");
    EXPECT_EQ(status.FieldText(2), selected + "0/ 0");

    // Twelve files: seven pictures, five of them .jpg; two of the .jpg and one .bmp selected.
    for (const auto& [name, sel] : std::vector<std::pair<std::string, bool>>{{"A.JPG", true},
                                                                             {"B.jpg", false},
                                                                             {"C.JPG", true},
                                                                             {"D.JPG", false},
                                                                             {"E.jpg", false},
                                                                             {"F.BMP", true},
                                                                             {"G.BMP", false},
                                                                             {"H.TXT", false},
                                                                             {"I.DAT", false},
                                                                             {"J.DAT", false},
                                                                             {"K.DAT", false},
                                                                             {"L.DAT", false}})
        list_.Add(name, sel);
    list_.store.ApplyFilter(kFilterAll);
    frame_->UpdateBars();
    EXPECT_EQ(status.FieldText(0), total + "12");
    EXPECT_EQ(status.FieldText(1), shown + "12");
    EXPECT_EQ(status.FieldText(2), selected + "3/ 12");
    // The .jpg filter from the mode bar: 5 shown, 2 of them selected.
    Click(frame_->ModeBar().GetButton(3));
    EXPECT_EQ(status.FieldText(0), total + "12");
    EXPECT_EQ(status.FieldText(2), selected + "2/ 5");
    EXPECT_EQ(status.GetSelectedCount(), 3); // kept, not drawn
    // What is drawn is what the fields say: the same bar painted with the old counts
    // differs, in the third field only.
    desktop_.WriteWindowPng(status.GetSafeHwnd(), "status-jpg-filter.png");
    const RECT third = status.PictureRect(2);
    const POINT o = DesktopDriver::ScreenPointOf(status.GetSafeHwnd(), third.left, third.top);
    const std::vector<COLORREF> before =
        desktop_.ScreenPixels(RECT{o.x, o.y, o.x + third.right - third.left, o.y + third.bottom - third.top});
    list_.store.ModifyAllFlags(0, kItemSelected);
    frame_->UpdateBars();
    driver_.RunUntilIdle();
    EXPECT_EQ(status.FieldText(2), selected + "0/ 5");
    EXPECT_NE(
        desktop_.ScreenPixels(RECT{o.x, o.y, o.x + third.right - third.left, o.y + third.bottom - third.top}),
        before);
}

TEST_F(BarsTest, TheStatusBarCountsUnderTheStoreLockWhileAScanAddsRecords) {
    Start();
    CStatusBarEx& status = frame_->StatusBar();
    std::atomic<bool> done{false};
    std::thread scan([&] {
        // As the thumbnail worker adds a folder's records, under the store's lock.
        for (int i = 0; i < 2000; ++i) {
            CSingleLock lock(&list_.store.GetLock(), TRUE);
            auto* r = new CItemInfo;
            r->name = "S" + std::to_string(i) + ".JPG";
            r->flags = (i % 2) ? kItemSelected : 0;
            list_.store.AddItem(r, INT_MAX);
        }
        done = true;
    });
    int updates = 0;
    while (!done || updates == 0) {
        status.UpdateStatusBar();
        ++updates;
        EXPECT_LE(status.GetShownCount(), status.GetTotalCount());
        EXPECT_LE(status.GetShownSelectedCount(), status.GetShownCount());
        EXPECT_LE(status.GetSelectedCount(), status.GetTotalCount());
    }
    scan.join();
    status.UpdateStatusBar();
    EXPECT_EQ(status.FieldText(0), Text(1500) + "2000");
    EXPECT_EQ(status.FieldText(2), Text(1502) + "1000/ 2000");
}

TEST_F(BarsTest, EachModeButtonSetsTheFilterShowsItsPressedPictureAndIsSaved) {
    // A stored filter of 3 shows button 1134 pressed from the start.
    {
        CMarlquinApp writer;
        writer.SetRegistryKey(CMarlquinApp::kRegistryKey);
        writer.WriteProfileInt("MainConfigInfo", "ViewForm", 3);
    }
    Start();
    CModeBar& mode = frame_->ModeBar();
    EXPECT_EQ(mode.GetCurrentFilter(), 3);
    EXPECT_TRUE(Shows(mode.GetButton(2), 342));
    for (int i : {7, 0, 1, 2, 3, 4, 5, 6, 6}) {
        SCOPED_TRACE(i);
        commands_.clear();
        const int before = mode.GetCurrentFilter();
        Click(mode.GetButton(i));
        EXPECT_EQ(commands_, std::vector<UINT>{32800u + UINT(i)});
        EXPECT_EQ(frame_->GetConfig().viewForm, i + 1);
        EXPECT_EQ(list_.filters.back(), i + 1);
        EXPECT_EQ(mode.GetCurrentFilter(), i + 1);
        EXPECT_TRUE(Shows(mode.GetButton(i), 334 + 4 * UINT(i)));
        if (before != i + 1)
            EXPECT_TRUE(Shows(mode.GetButton(before - 1), 333 + 4 * UINT(before - 1)));
    }
    // The menu's filter commands move the pressed button too (32868: the marked items).
    frame_->SendMessage(WM_COMMAND, 32868, 0);
    EXPECT_EQ(mode.GetCurrentFilter(), 8);
    EXPECT_TRUE(Shows(mode.GetButton(6), 357));
    EXPECT_TRUE(Shows(mode.GetButton(7), 362));
    End();
    EXPECT_EQ(StoredInt("ViewForm"), 8);
}

// Puts the manual the build made aside for as long as it lives, so that a test sees the
// program without it (the tests that read the manual hold the same resource lock).
class ManualAside {
  public:
    ManualAside() : manual_(GetExecutableFolder() + "/" + CMainFrame::kManualPath), aside_(manual_ + ".aside") {
        moved_ = std::ifstream(manual_).good() && ::rename(manual_.c_str(), aside_.c_str()) == 0;
    }
    ~ManualAside() { Restore(); }
    void Restore() {
        if (moved_)
            ::rename(aside_.c_str(), manual_.c_str());
        moved_ = false;
    }

  private:
    std::string manual_, aside_;
    bool moved_ = false;
};

TEST_F(BarsTest, TheActionHelpAndDisplayTypeButtonsSendTheirCommands) {
    ManualAside aside;
    Start();
    list_.Add("A.JPG", false);
    list_.store.ApplyFilter(kFilterAll);
    struct Case {
        CWnd* button;
        std::vector<UINT> commands;
    } cases[] = {
        {frame_->ActionBar().GetButton(0), {32823}},    {frame_->ActionBar().GetButton(1), {32862}},
        {frame_->ActionBar().GetButton(2), {32808}},    {frame_->ActionBar().GetButton(3), {32773}},
        {frame_->HelpBar().GetButton(1), {32824}},      {frame_->ThumbSizeBar().GetButton(1), {32788}},
        {frame_->ThumbSizeBar().GetButton(2), {32789}}, {frame_->ThumbSizeBar().GetButton(3), {32790}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands.front());
        commands_.clear();
        Click(c.button);
        EXPECT_EQ(commands_, c.commands);
    }
    EXPECT_EQ(list_.types, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(frame_->GetConfig().viewType, 3);
    // The manual opens with the desktop's viewer for its type.
    ASSERT_EQ(started_.size(), 0u) << "a manual that is not there is not opened";
    aside.Restore();
    const std::string manualFolder = GetExecutableFolder() + "/Manual";
    ::mkdir(manualFolder.c_str(), 0755);
    const std::string manual = GetExecutableFolder() + "/" + CMainFrame::kManualPath;
    const bool made = !std::ifstream(manual).good();
    if (made)
        WriteFile(manual, "%PDF-1.4\n", 0644);
    Click(frame_->HelpBar().GetButton(1));
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].kind, ProcessStartKind::Document);
    EXPECT_EQ(started_[0].program, Real(manual));
    if (made) {
        ::unlink(manual.c_str());
        ::rmdir(manualFolder.c_str());
    }
    // The card check (32773) reaches the frame's own folder pane, which finds no card here.
    ASSERT_EQ(boxes_.Count(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, Text(20402));
    // The bars with tool tips have one tool per button (and the size box).
    EXPECT_EQ(::SendMessage(frame_->ActionBar().GetToolTip(), TTM_GETTOOLCOUNT, 0, 0), 4);
    EXPECT_EQ(::SendMessage(frame_->ThumbSizeBar().GetToolTip(), TTM_GETTOOLCOUNT, 0, 0), 5);
    EXPECT_EQ(::SendMessage(frame_->HelpBar().GetToolTip(), TTM_GETTOOLCOUNT, 0, 0), 2);
    EXPECT_EQ(::SendMessage(frame_->LaunchBar().GetToolTip(), TTM_GETTOOLCOUNT, 0, 0), 2);
    EXPECT_EQ(frame_->ModeBar().GetToolTip(), nullptr);
}

TEST_F(BarsTest, TheAboutButtonShowsTheAboutBox) {
    Start();
    bool shown = false;
    desktop_.WhenIdle([&] {
        HWND active = ::GetActiveWindow();
        shown = dynamic_cast<CAboutDlg*>(CWnd::FromHandlePermanent(active)) != nullptr;
        ::PostMessage(active, WM_COMMAND, IDCANCEL, 0);
    });
    commands_.clear();
    Click(frame_->HelpBar().GetButton(0));
    EXPECT_TRUE(shown);
    EXPECT_EQ(desktop_.PendingIdleActions(), 0u);
    EXPECT_TRUE(commands_.empty());
}

TEST_F(BarsTest, TheSlideShowButtonNeedsShownFilesAndRaisesARunningSlideShow) {
    Start();
    CWnd* slideShow = frame_->ActionBar().GetButton(0);
    // Nothing in the folder, then files that the filter hides: only the message.
    for (bool withFiles : {false, true}) {
        if (withFiles) {
            list_.Add("A.JPG", false);
            frame_->SendMessage(WM_COMMAND, 32802, 0); // .bmp: nothing shown
        }
        boxes_.Clear();
        commands_.clear();
        Click(slideShow);
        EXPECT_TRUE(commands_.empty());
        ASSERT_EQ(boxes_.Count(), 1u);
        EXPECT_EQ(boxes_.Shown()[0].text, Text(20405));
        EXPECT_EQ(boxes_.Shown()[0].caption, Text(21012));
        EXPECT_EQ(boxes_.Shown()[0].type & MB_ICONERROR, UINT(MB_ICONERROR));
    }
    // A running slide show comes to the front, restored, and nothing starts.
    HWND show = CreateWindowEx(0, "Static", "Ravendel", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
    ::SetProp(show, "Ravendel", reinterpret_cast<HANDLE>(uintptr_t(1)));
    ::ShowWindow(show, SW_MINIMIZE);
    driver_.RunUntilIdle();
    boxes_.Clear();
    commands_.clear();
    Click(slideShow);
    EXPECT_FALSE(::IsIconic(show));
    EXPECT_EQ(::GetForegroundWindow(), show);
    EXPECT_TRUE(commands_.empty());
    EXPECT_EQ(boxes_.Count(), 0u);
    ::RemoveProp(show, "Ravendel");
    ::DestroyWindow(show);
}

TEST_F(BarsTest, TheSizeBoxChoosesSizesAndFollowsSizeCommands) {
    Start();
    CThumbSizeBar& bar = frame_->ThumbSizeBar();
    CDesignComboBox* box = bar.GetSizeBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetShownText(), "128×128");
    EXPECT_FALSE(bar.GetButton(0)->IsWindowVisible());
    struct Case {
        int item;
        UINT command;
        const char* text;
    } cases[] = {{4, 32795, "32×32"}, {3, 32794, "48×48"}, {0, 32791, "128×128"}, {2, 32793, "64×64"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RECT b = box->GetButtonRect();
        const POINT at =
            DesktopDriver::ScreenPointOf(box->GetSafeHwnd(), (b.left + b.right) / 2, (b.top + b.bottom) / 2);
        driver_.ClickAt(at.x, at.y);
        for (int i = 0; i < 40 && box->GetList()->IsRolling(); ++i)
            driver_.Advance(CDesignListBox::kRollPeriodMs);
        RECT item{};
        box->GetList()->GetItemRect(c.item, &item);
        const POINT pick =
            DesktopDriver::ScreenPointOf(box->GetList()->GetSafeHwnd(), 10, (item.top + item.bottom) / 2);
        driver_.MoveTo(pick.x, pick.y);
        commands_.clear();
        driver_.ClickAt(pick.x, pick.y);
        driver_.RunUntilIdle();
        EXPECT_EQ(commands_, std::vector<UINT>{c.command});
        EXPECT_EQ(frame_->GetConfig().viewSize, c.item + 1);
        EXPECT_EQ(list_.sizes.back(), c.item + 1);
        EXPECT_EQ(box->GetShownText(), c.text);
        // The frame takes the focus back (and hands it to its view).
        const HWND focus = ::GetFocus();
        EXPECT_TRUE(focus == frame_->GetSafeHwnd() ||
                    (frame_->GetActiveView() && focus == frame_->GetActiveView()->GetSafeHwnd()));
    }
    // A size command from elsewhere (the menu) moves the box without a new choice.
    commands_.clear();
    frame_->SendMessage(WM_COMMAND, 32792, 0);
    EXPECT_EQ(commands_, std::vector<UINT>{32792});
    EXPECT_EQ(box->GetSelection(), 1);
    EXPECT_EQ(box->GetShownText(), "96×96");
    End();
    EXPECT_EQ(StoredInt("ViewSize"), 2);
}

TEST_F(BarsTest, TheStartUpNotificationOnlyShowsTheProgramsAndStartsNothing) {
    // Stored programs that are not programs by their names: the start-up must not take
    // them for documents and start anything.
    const std::string tool = Program("viewer");
    const std::string picture = programs_.path() + "/picture.jpg";
    WriteFile(picture, "\xFF\xD8\xFF", 0644);
    {
        CMarlquinApp writer;
        writer.SetRegistryKey(CMarlquinApp::kRegistryKey);
        writer.WriteProfileString("MainConfigInfo", "LanchApp1", picture.c_str());
        writer.WriteProfileString("MainConfigInfo", "LanchApp2", tool.c_str());
    }
    Start();
    EXPECT_TRUE(started_.empty());
    EXPECT_EQ(frame_->GetLaunchProgram(0), picture);
    EXPECT_EQ(frame_->GetLaunchProgram(1), tool);
    EXPECT_NE(frame_->LaunchBar().GetButton(1)->GetIcon(), nullptr);
    End();
    // With nothing stored, button 1 gets the preview program beside the executable.
    {
        CMarlquinApp writer;
        writer.SetRegistryKey(CMarlquinApp::kRegistryKey);
        writer.WriteProfileString("MainConfigInfo", "LanchApp1", "");
    }
    Start();
    EXPECT_TRUE(started_.empty());
    EXPECT_EQ(frame_->GetLaunchProgram(0), GetExecutableFolder() + "/Hollisard");
}

TEST_F(BarsTest, ALaunchButtonStartsItsProgramOncePerSelectedFileWithEachPathOneArgument) {
    Start();
    const std::string tool = Program("my tool");
    Notify(CMainFrame::kLaunchPathButton2, tool);
    EXPECT_EQ(frame_->GetLaunchProgram(1), tool);
    EXPECT_TRUE(started_.empty());
    CStateIconButton* button = frame_->LaunchBar().GetButton(1);
    // Nothing selected: the program alone.
    list_.Add("A.JPG", false);
    list_.store.ApplyFilter(kFilterAll);
    Click(button);
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].kind, ProcessStartKind::Program);
    EXPECT_EQ(started_[0].program, tool);
    EXPECT_TRUE(started_[0].arguments.empty());
    // Three selected of ten: three starts in list order, each with one full path.
    list_.store.RemoveAll(1);
    AddTenPictures();
    started_.clear();
    Click(button);
    ASSERT_EQ(started_.size(), 3u);
    const char* names[] = {"IM101.JPG", "IM104.JPG", "IM108.JPG"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(started_[i].program, tool);
        EXPECT_EQ(started_[i].arguments, std::vector<std::string>{list_.folder + "/" + names[i]});
    }
    // A selected file hidden by the filter is not started with.
    frame_->SendMessage(WM_COMMAND, 32802, 0);
    started_.clear();
    Click(button);
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_TRUE(started_[0].arguments.empty());
    // Names with spaces, quotes and a leading dash arrive unchanged, as one argument each.
    frame_->SendMessage(WM_COMMAND, 32800, 0);
    list_.store.RemoveAll(1);
    const std::string odd = "-rf \"a b\" 'c'; $(x).JPG";
    list_.Add(odd, true);
    list_.store.ApplyFilter(kFilterAll);
    started_.clear();
    Click(button);
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].arguments, std::vector<std::string>{list_.folder + "/" + odd});
    EXPECT_EQ(boxes_.Count(), 0u);
    End();
    EXPECT_EQ(StoredString("LanchApp2"), tool);
}

TEST_F(BarsTest, AMissingOrNonExecutableProgramIsRefusedWithAMessage) {
    Start();
    const std::string plain = programs_.path() + "/notes.txt";
    WriteFile(plain, "#!/bin/sh\n", 0644);
    const std::string folder = programs_.path() + "/folder";
    ::mkdir(folder.c_str(), 0755);
    AddTenPictures();
    for (const std::string& program : {programs_.path() + "/gone", plain, folder}) {
        SCOPED_TRACE(program);
        frame_->SetLaunchProgram(1, program);
        boxes_.Clear();
        Click(frame_->LaunchBar().GetButton(1));
        EXPECT_TRUE(started_.empty());
        ASSERT_EQ(boxes_.Count(), 1u) << "once, not once per selected file";
        EXPECT_EQ(boxes_.Shown()[0].text, "[ " + program + " ]" + Text(20014));
        EXPECT_EQ(boxes_.Shown()[0].caption, Text(21012));
    }
    // A button without a program does nothing.
    frame_->SetLaunchProgram(1, "");
    boxes_.Clear();
    Click(frame_->LaunchBar().GetButton(1));
    EXPECT_TRUE(started_.empty());
    EXPECT_EQ(boxes_.Count(), 0u);
}

TEST_F(BarsTest, DroppedProgramsAreAssignedShortcutsResolvedAndDocumentsOpened) {
    Start();
    const std::string tool = Program("viewer");
    const std::string other = Program("editor");
    CStateIconButton* second = frame_->LaunchBar().GetButton(1);
    // A shortcut whose name ends in upper-case LNK: its target is stored.
    const std::string link = programs_.path() + "/viewerへのショートカット.LNK";
    ASSERT_EQ(::symlink(tool.c_str(), link.c_str()), 0);
    Notify(CMainFrame::kLaunchPathButton2, link);
    EXPECT_EQ(frame_->GetLaunchProgram(1), tool);
    const HICON first = second->GetIcon();
    ASSERT_NE(first, nullptr);
    // The icon a new program replaces is released.
    Notify(CMainFrame::kLaunchPathButton2, other);
    EXPECT_EQ(frame_->GetLaunchProgram(1), other);
    EXPECT_NE(second->GetIcon(), nullptr);
    ICONINFO info{};
    EXPECT_FALSE(GetIconInfo(first, &info));
    // A shortcut that leads nowhere is kept as it was dropped.
    const std::string broken = programs_.path() + "/goneへのショートカット.lnk";
    ASSERT_EQ(::symlink((programs_.path() + "/gone").c_str(), broken.c_str()), 0);
    Notify(CMainFrame::kLaunchPathButton2, broken);
    EXPECT_EQ(frame_->GetLaunchProgram(1), broken);
    EXPECT_TRUE(started_.empty());
    // A document is opened with the button's program; nothing is stored.
    frame_->SetLaunchProgram(0, tool);
    const std::string picture = programs_.path() + "/my picture.jpg";
    WriteFile(picture, "\xFF\xD8\xFF", 0755); // execute bits, as on a memory card
    Notify(CMainFrame::kLaunchPathButton1, picture);
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].program, tool);
    EXPECT_EQ(started_[0].arguments, std::vector<std::string>{picture});
    EXPECT_EQ(frame_->GetLaunchProgram(0), tool);
}

// The source of a real drag: a press runs it with the test's files.
DataObject* g_dragData = nullptr;
LRESULT DragSourceProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_LBUTTONDOWN && g_dragData) {
        SetCapture(h);
        DWORD effect = 0;
        DoDragDrop(g_dragData, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &effect);
        return 0;
    }
    return DefWindowProc(h, m, w, l);
}

TEST_F(BarsTest, FilesDraggedOntoTheLaunchButtonsAreAssignedOrOpened) {
    Start();
    const std::string tool = Program("viewer");
    const std::string picture = programs_.path() + "/A.JPG";
    WriteFile(picture, "\xFF\xD8\xFF", 0644);
    WNDCLASS wc;
    wc.lpfnWndProc = DragSourceProc;
    wc.lpszClassName = "BarsDragSource";
    RegisterClass(&wc);
    HWND source = CreateWindowEx(0, "BarsDragSource", "src", WS_POPUP | WS_VISIBLE, 0, 0, 60, 60, nullptr,
                                 nullptr, nullptr, nullptr);
    driver_.RunUntilIdle();
    auto drag = [&](const std::string& file, CWnd* onto) {
        DataObject data;
        data.SetFiles({file});
        g_dragData = &data;
        RECT r{};
        onto->GetClientRect(&r);
        const POINT to = DesktopDriver::ScreenPointOf(onto->GetSafeHwnd(), r.right / 2, r.bottom / 2);
        desktop_.WhenIdle([to] { DesktopMouseMove(POINT{to.x - 3, to.y}); });
        desktop_.WhenIdle([to] { DesktopMouseMove(to); });
        desktop_.WhenIdle([to] { DesktopMouseButton(to, MouseButton::Left, false); });
        driver_.Press(30, 30);
        driver_.RunUntilIdle();
        g_dragData = nullptr;
    };
    drag(tool, frame_->LaunchBar().GetButton(1));
    EXPECT_EQ(frame_->GetLaunchProgram(1), tool);
    EXPECT_NE(frame_->LaunchBar().GetButton(1)->GetIcon(), nullptr);
    EXPECT_TRUE(started_.empty());
    frame_->SetLaunchProgram(0, tool);
    drag(picture, frame_->LaunchBar().GetButton(0));
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].arguments, std::vector<std::string>{picture});
    ::DestroyWindow(source);
}

TEST_F(BarsTest, ARealProgramGetsTheSelectedFileAsOneArgument) {
    SetProcessStarter(nullptr); // the real process start
    const std::string fifo = programs_.path() + "/args";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    setenv("MQ_RECORD_ARGS_TO", fifo.c_str(), 1);
    Start();
    frame_->SetLaunchProgram(1, GetExecutableFolder() + "/record-args");
    const std::string odd = "-n \"two words\" 'q' $HOME.JPG";
    list_.Add(odd, true);
    list_.store.ApplyFilter(kFilterAll);
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    Click(frame_->LaunchBar().GetButton(1));
    EXPECT_EQ(boxes_.Count(), 0u);
    // Read until the program closes its end (a generous guard against a start that never
    // comes, not a measurement).
    std::string got;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 60000) <= 0)
            break;
        char buffer[512];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, size_t(n));
        else if (n == 0 || (p.revents & POLLHUP))
            break;
    }
    ::close(fd);
    unsetenv("MQ_RECORD_ARGS_TO");
    EXPECT_EQ(got, list_.folder + "/" + odd + std::string(1, '\0'));
}

} // namespace

#include "Artifacts.h"

#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/Painting.h"
#include "platform/resources/BundleWriter.h"
#include "platform/resources/Resources.h"
#include "platform/ui/classlib/CmdUI.h"
#include "platform/ui/classlib/Document.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/PaintDC.h"
#include "platform/ui/classlib/SingleDocTemplate.h"
#include "platform/ui/classlib/WinApp.h"
#include "platform/ui/backend/headless/DesktopDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>

using Strings = std::vector<std::string>;

namespace {

constexpr UINT kCmdRefresh = 32900, kCmdOrphan = 32901;
constexpr COLORREF kTopColor = RGB(230, 180, 40), kLeftColor = RGB(60, 140, 60),
                   kViewColor = RGB(40, 70, 200);

void Fill(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH b = CreateSolidBrush(color);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

// A bar of one colour and a fixed thickness that shows the state of two commands.
class CColorBar : public CControlBar {
  public:
    COLORREF color = 0;
    int thickness = 24;
    CCmdUIState refresh, orphan;

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override {
        // Stretched along its side; this thick across it.
        return horizontal ? CSize(32767, thickness) : CSize(thickness, 32767);
    }
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override {
        refresh.m_nID = kCmdRefresh;
        refresh.DoUpdate(target, disableIfNoHandler);
        orphan.m_nID = kCmdOrphan;
        orphan.DoUpdate(target, disableIfNoHandler);
    }

  protected:
    void OnPaint() {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        Fill(dc, r, color);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColorBar, CControlBar)
ON_WM_PAINT()
END_MESSAGE_MAP()

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
  public:
    BOOL OnNewDocument() override {
        ++newCount;
        return CDocument::OnNewDocument();
    }
    int newCount = 0;
};
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
  public:
    Strings log;
    bool refreshEnabled = true;
    void OnDraw(HDC dc) override {
        CRect r;
        GetClientRect(&r);
        Fill(dc, r, kViewColor);
    }
    void OnInitialUpdate() override {
        log.push_back("initial update");
        CView::OnInitialUpdate();
    }

  protected:
    void OnRefresh() { log.push_back("refresh"); }
    void OnUpdateRefresh(CCmdUI* ui) { ui->Enable(refreshEnabled); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestView, CView)

BEGIN_MESSAGE_MAP(CTestView, CView)
ON_COMMAND(kCmdRefresh, OnRefresh)
ON_UPDATE_COMMAND_UI(kCmdRefresh, OnUpdateRefresh)
END_MESSAGE_MAP()

class CTestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CTestFrame)
  public:
    CColorBar top, left;

  protected:
    int OnCreate(LPCREATESTRUCT cs) {
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        EnableDocking(CBRS_ALIGN_ANY);
        top.color = kTopColor;
        top.thickness = 30;
        left.color = kLeftColor;
        left.thickness = 80;
        if (!top.CreateBar(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC, 0xE801) ||
            !left.CreateBar(this, WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_SIZE_DYNAMIC, 0xE802))
            return -1;
        top.EnableDocking(CBRS_ALIGN_TOP);
        left.EnableDocking(CBRS_ALIGN_LEFT);
        DockControlBar(&top, AFX_IDW_DOCKBAR_TOP);
        DockControlBar(&left, AFX_IDW_DOCKBAR_LEFT);
        return 0;
    }
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        CFrameWnd::PreCreateWindow(cs);
        cs.style = WS_POPUP | WS_CLIPCHILDREN;
        cs.x = 40;
        cs.y = 30;
        cs.cx = 400;
        cs.cy = 300;
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
  public:
    CTestApp() : CWinApp("FrameTest") {}
    BOOL InitInstance() override {
        SetRegistryKey("Tests\\Frame");
        AddDocTemplate(new CSingleDocTemplate(130, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                                              RUNTIME_CLASS(CTestView)));
        CCommandLineInfo info;
        ParseCommandLine(info);
        return ProcessShellCommand(info);
    }
};

} // namespace

class Frame : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/mq-frame-XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        dir = tmpl;
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    std::string dir;
    HeadlessDesktop desktop{640, 400};
    DesktopDriver driver{desktop};
};

TEST_F(Frame, AViewAndTwoDockedBarsAreLaidOutByRecalcLayout) {
    CTestApp app;
    char arg0[] = "/opt/frame/FrameTest";
    char* argv[] = {arg0};
    app.SetCommandLine(1, argv);
    ASSERT_TRUE(app.InitInstance());
    auto* frame = static_cast<CTestFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CTestFrame)));
    auto* view = static_cast<CTestView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->log, (Strings{"initial update"}));
    EXPECT_EQ(view->GetParentFrame(), frame);
    EXPECT_EQ(frame->top.GetParentFrame(), frame);
    ASSERT_NE(view->GetDocument(), nullptr);
    EXPECT_TRUE(view->GetDocument()->IsKindOf(RUNTIME_CLASS(CTestDoc)));
    driver.RunUntilIdle();

    struct Expect {
        CWnd* wnd;
        CRect rect; // in the frame's client coordinates
    } expected[] = {
        {&frame->top, CRect(0, 0, 400, 30)},
        {&frame->left, CRect(0, 30, 80, 300)},
        {view, CRect(80, 30, 400, 300)},
    };
    for (const Expect& e : expected) {
        CRect r;
        e.wnd->GetWindowRect(&r);
        frame->ScreenToClient(&r);
        EXPECT_EQ(r, e.rect) << e.wnd->GetDlgCtrlID() << ": " << r.left << "," << r.top << "," << r.right
                             << "," << r.bottom;
    }
    ASSERT_TRUE(desktop.WriteWindowPng(frame->m_hWnd, test::ArtifactPath("frame-layout.png")));
    struct Probe {
        int x, y;
        COLORREF color;
    } probes[] = {
        {40 + 200, 30 + 10, kTopColor}, {40 + 10, 30 + 200, kLeftColor}, {40 + 300, 30 + 200, kViewColor}};
    for (const Probe& p : probes)
        EXPECT_EQ(desktop.ScreenPixel(p.x, p.y), p.color) << p.x << "," << p.y;

    // Hiding a bar gives its room to the view; the state is saved and read back.
    frame->ShowControlBar(&frame->left, FALSE, FALSE);
    CRect vr;
    view->GetWindowRect(&vr);
    frame->ScreenToClient(&vr);
    EXPECT_EQ(vr, CRect(0, 30, 400, 300));
    frame->SaveBarState("BarState");
    EXPECT_EQ(app.GetProfileInt("BarState", "Bar59394.Visible", -1), 0u);
    frame->ShowControlBar(&frame->left, TRUE, FALSE);
    frame->LoadBarState("BarState");
    EXPECT_FALSE(frame->left.IsWindowVisible());

    // Resizing the frame lays it out again.
    frame->MoveWindow(40, 30, 500, 200);
    frame->top.GetWindowRect(&vr);
    EXPECT_EQ(vr.Width(), 500);
    frame->DestroyWindow(); // the frame, its view and the document go
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(Frame, CommandsGoToTheViewFirstAndIdleUpdatesTheBars) {
    CTestApp app;
    ASSERT_TRUE(app.InitInstance());
    auto* frame = static_cast<CTestFrame*>(app.m_pMainWnd);
    auto* view = static_cast<CTestView*>(frame->GetActiveView());
    frame->SendMessage(WM_COMMAND, kCmdRefresh, 0);
    EXPECT_EQ(view->log.back(), "refresh");
    driver.RunUntilIdle(); // idle processing brings the bars up to date
    EXPECT_TRUE(frame->top.refresh.enabled);
    EXPECT_FALSE(frame->top.orphan.enabled); // nobody handles it
    view->refreshEnabled = false;
    driver.RunUntilIdle();
    EXPECT_FALSE(frame->top.refresh.enabled);
    // A disabled command sent from a menu is not carried out.
    view->log.clear();
    frame->SendMessage(WM_COMMAND, kCmdRefresh, 0);
    EXPECT_TRUE(view->log.empty());
    // The quit message of the closed main window ends Run.
    frame->SendMessage(WM_CLOSE);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(app.Run(), 0);
}

TEST_F(Frame, TheCommandLineOfTheApplication) {
    struct Case {
        std::vector<std::string> args;
        int command;
        bool splash;
        std::string file;
    } cases[] = {
        {{"prog"}, CCommandLineInfo::FileNew, true, ""},
        {{"prog", "/Embedding"}, CCommandLineInfo::FileNew, false, ""},
        {{"prog", "-automation"}, CCommandLineInfo::FileNew, false, ""},
        {{"prog", "/home/user/pictures"}, CCommandLineInfo::FileOpen, true, "/home/user/pictures"},
        {{"prog", "/p", "/tmp/a.jpg"}, CCommandLineInfo::FilePrint, true, "/tmp/a.jpg"},
        {{"prog", "/mqn", "/h12345"},
         CCommandLineInfo::FileNew,
         true,
         ""}, // unknown switches: the program's own
    };
    for (const Case& c : cases) {
        CWinApp app("x");
        std::vector<char*> argv;
        for (const std::string& a : c.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        app.SetCommandLine(int(argv.size()), argv.data());
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(info.m_nShellCommand, c.command) << c.args.back();
        EXPECT_EQ(info.m_bShowSplash, c.splash) << c.args.back();
        EXPECT_EQ(info.m_strFileName, c.file) << c.args.back();
    }
}

TEST_F(Frame, ProfileCallsUseTheSettingsStoreUnderTheRegistryKey) {
    CWinApp app("Marlquin");
    app.SetRegistryKey("Tovarex\\Marlquin Ver1.0J");
    EXPECT_EQ(app.GetProfileInt("MainConfigInfo", "ViewType", 1), 1u);
    EXPECT_TRUE(app.WriteProfileInt("MainConfigInfo", "ViewType", 3));
    EXPECT_TRUE(app.WriteProfileString("MainConfigInfo", "BackupFolder", "/media/card/DCIM"));
    const uint8_t state[] = {1, 2, 3};
    EXPECT_TRUE(app.WriteProfileBinary("BarState", "Raw", state, 3));
    CWinApp again("Marlquin");
    again.SetRegistryKey("Tovarex\\Marlquin Ver1.0J");
    EXPECT_EQ(again.GetProfileInt("MainConfigInfo", "ViewType", 1), 3u);
    EXPECT_EQ(again.GetProfileString("MainConfigInfo", "BackupFolder"), "/media/card/DCIM");
    std::vector<uint8_t> raw;
    EXPECT_TRUE(again.GetProfileBinary("BarState", "Raw", raw));
    EXPECT_EQ(raw.size(), 3u);
    EXPECT_TRUE(again.WriteProfileString("MainConfigInfo", "BackupFolder", nullptr));
    EXPECT_EQ(again.GetProfileString("MainConfigInfo", "BackupFolder", "none"), "none");
    FILE* f = std::fopen((dir + "/Tovarex/Marlquin Ver1.0J/Marlquin.ini").c_str(), "r");
    EXPECT_NE(f, nullptr);
    if (f)
        std::fclose(f);
}

TEST_F(Frame, TheFrameTakesItsTitleAndAcceleratorsFromItsResource) {
    BundleWriter bundle;
    bundle.AddString(130, "Frame Test\n\nTestDoc");
    AcceleratorTable keys;
    keys.entries.push_back(ACCEL{FVIRTKEY | FCONTROL, 'R', WORD(kCmdRefresh)});
    bundle.AddAccelerators(130, keys);
    std::string error;
    ASSERT_TRUE(bundle.WriteFile(dir + "/test.res", error)) << error;
    HINSTANCE module = LoadResourceLibraryFromPath(dir + "/test.res");
    ASSERT_NE(module, nullptr);
    AfxSetResourceHandle(module);

    CTestApp app;
    ASSERT_TRUE(app.InitInstance());
    auto* frame = static_cast<CTestFrame*>(app.m_pMainWnd);
    auto* view = static_cast<CTestView*>(frame->GetActiveView());
    EXPECT_EQ(frame->m_strTitle, "Frame Test");
    EXPECT_EQ(frame->GetWindowText(), "無題 - Frame Test");
    driver.RunUntilIdle();
    EXPECT_NE(frame->m_hAccelTable, nullptr);
    EXPECT_EQ(GetFocus(), view->m_hWnd);
    view->log.clear();
    driver.PressKey('R'); // without Ctrl: no command
    EXPECT_TRUE(view->log.empty());
    driver.KeyDown(VK_CONTROL);
    driver.PressKey('R');
    driver.KeyUp(VK_CONTROL);
    EXPECT_EQ(view->log, (Strings{"refresh"}));
    frame->DestroyWindow();
    AfxSetResourceHandle(nullptr);
    FreeResourceLibrary(module);
}

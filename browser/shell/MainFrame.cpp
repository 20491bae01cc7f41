#include "browser/shell/MainFrame.h"

#include "browser/shell/DriveMonitor.h"
#include "browser/shell/MarlquinApp.h"
#include "browser/shell/SplashWnd.h"
#include "browser/shell/ThumbListAccess.h"
#include "browser/views/ThumbView.h"
#include "platform/base/Files.h"
#include "platform/base/Paths.h"
#include "platform/base/Process.h"
#include "platform/gfx/Rects.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/system/Clipboard.h"
#include "platform/ui/system/ProcessWindows.h"

#include <algorithm>
#include <sys/stat.h>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_GETMINMAXINFO()
ON_WM_NCHITTEST()
ON_WM_SYSCOMMAND()
ON_WM_ACTIVATE()
ON_WM_SIZE()
ON_COMMAND_RANGE(1123, 1127, OnMenuKey)
ON_COMMAND(57643, OnEditUndo)
ON_COMMAND_RANGE(32771, 32868, OnFrameCommand)
ON_COMMAND_RANGE(57600, 57637, OnFrameCommand)
ON_COMMAND_RANGE(59393, 59393, OnFrameCommand)
ON_UPDATE_COMMAND_UI_RANGE(32838, 32861, OnUpdateFrameCommand)
ON_UPDATE_COMMAND_UI(57643, OnUpdateFrameCommand)
ON_MESSAGE(WM_INITMENUPOPUP, OnInitCommandMenu)
END_MESSAGE_MAP()

namespace {

// A stored value outside its range takes the default, so that a damaged settings file
// cannot send a bar or the view out of its tables later.
int InRange(int value, int low, int high, int fallback) {
    return value >= low && value <= high ? value : fallback;
}

} // namespace

CMainFrame::CMainFrame() {
    ReadSettings();
    m_dvBar.SetFrameHost(this);
    m_folderPane.SetClipboardSourceCode(&m_lastClipboardSource);
    SetPaneCommands(&m_paneAccess);
}

bool CMainFrame::IsFrameReady() {
    return GetSafeHwnd() && IsWindowVisible();
}

void CMainFrame::EnableFrameCommands(BOOL enable) {
    EnableMenuBar(enable);
}

void CMainFrame::SetFrameTitle(const std::string& title) {
    // The frame puts its title back on every idle pass; it is kept as the frame's own.
    m_strTitle = title;
    SetWindowText(title.c_str());
}





void CMainFrame::ReadSettings() {
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    MainConfigInfo& c = m_config;
    c.viewType = InRange(int(app->GetProfileInt(kMainSection, "ViewType", 1)), 1, 3, 1);
    c.viewSize = InRange(int(app->GetProfileInt(kMainSection, "ViewSize", 1)), 1, 5, 1);
    c.viewOrder = InRange(int(app->GetProfileInt(kMainSection, "ViewOrder", 1)), 1, 4, 1);
    c.viewOrderMode = int(app->GetProfileInt(kMainSection, "ViewOrderMode", 0));
    c.viewForm = InRange(int(app->GetProfileInt(kMainSection, "ViewForm", 1)), 1, 8, 1);
    // The DV filter and the frame lines are read but always start cleared.
    app->GetProfileInt(kMainSection, "ToolDvFilterMode", 0);
    c.toolDvFilterMode = 0;
    c.wakuDelLine = RECT{0, 0, 0, 0};
    c.lanchApp1 = app->GetProfileString(kMainSection, "LanchApp1", "");
    c.lanchApp2 = app->GetProfileString(kMainSection, "LanchApp2", "");
    c.backupFolder = app->GetProfileString(kMainSection, "BackupFolder", "");
    m_showMax = app->GetProfileInt(kWindowSection, "ShowMax", 0) != 0;
    m_normalRect = RECT{int(app->GetProfileInt(kWindowSection, "WindowPos.Left", 0)),
                        int(app->GetProfileInt(kWindowSection, "WindowPos.Top", 0)),
                        int(app->GetProfileInt(kWindowSection, "WindowPos.Right", 0)),
                        int(app->GetProfileInt(kWindowSection, "WindowPos.Bottom", 0))};
}

void CMainFrame::WriteSettings() {
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    const MainConfigInfo& c = m_config;
    app->WriteProfileInt(kMainSection, "ViewType", c.viewType);
    app->WriteProfileInt(kMainSection, "ViewSize", c.viewSize);
    app->WriteProfileInt(kMainSection, "ViewOrder", c.viewOrder);
    app->WriteProfileInt(kMainSection, "ViewOrderMode", c.viewOrderMode);
    app->WriteProfileInt(kMainSection, "ViewForm", c.viewForm);
    app->WriteProfileInt(kMainSection, "ToolDvFilterMode", c.toolDvFilterMode);
    app->WriteProfileInt(kMainSection, "WakuDelLine.left", c.wakuDelLine.left);
    app->WriteProfileInt(kMainSection, "WakuDelLine.top", c.wakuDelLine.top);
    app->WriteProfileInt(kMainSection, "WakuDelLine.right", c.wakuDelLine.right);
    app->WriteProfileInt(kMainSection, "WakuDelLine.bottom", c.wakuDelLine.bottom);
    app->WriteProfileString(kMainSection, "LanchApp1", c.lanchApp1.c_str());
    app->WriteProfileString(kMainSection, "LanchApp2", c.lanchApp2.c_str());
    app->WriteProfileString(kMainSection, "BackupFolder", c.backupFolder.c_str());
    const bool maximised = m_captionBar.GetSafeHwnd() ? m_captionBar.IsMaximised() != FALSE : m_showMax;
    RECT r = m_captionBar.GetSafeHwnd() ? m_captionBar.GetNormalRect() : m_normalRect;
    if (!maximised && m_hWnd)
        GetWindowRect(&r);
    app->WriteProfileInt(kWindowSection, "ShowMax", maximised ? 1 : 0);
    app->WriteProfileInt(kWindowSection, "WindowPos.Left", r.left);
    app->WriteProfileInt(kWindowSection, "WindowPos.Top", r.top);
    app->WriteProfileInt(kWindowSection, "WindowPos.Right", r.right);
    app->WriteProfileInt(kWindowSection, "WindowPos.Bottom", r.bottom);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    BOOL ok = CFrameWnd::PreCreateWindow(cs);
    cs.cx = kWidth;
    cs.cy = kHeight;
    // The menu bar stands in for a window menu.
    if (cs.hMenu) {
        ::DestroyMenu(cs.hMenu);
        cs.hMenu = nullptr;
    }
    return ok;
}

RECT CMainFrame::GetLayoutRect(UINT table, int index) {
    CMarlquinApp* app = GetMarlquinApp();
    return app ? app->GetLayoutTable(table).GetRect(index) : RECT{0, 0, 0, 0};
}

CSize CMainFrame::BarSize(const CControlBar& bar) {
    if (!bar.GetSafeHwnd() || !bar.IsWindowVisible())
        return CSize(0, 0);
    RECT r{};
    bar.GetWindowRect(&r);
    return CSize(r.right - r.left, r.bottom - r.top);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
    ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    EnableDocking(CBRS_ALIGN_ANY);
    struct Bar {
        CControlBar* bar;
        UINT id;
        DWORD side;
    } bars[] = {
        {&m_captionBar, kCaptionBarId, CBRS_ALIGN_TOP},
        {&m_menuBar, kMenuBarId, CBRS_ALIGN_TOP},
        {&m_printBar, kPrintBarId, CBRS_ALIGN_TOP},
        {&m_helpBar, kHelpBarId, CBRS_ALIGN_TOP},
        {&m_thumbSizeBar, kThumbSizeBarId, CBRS_ALIGN_TOP},
        {&m_actionBar, kActionBarId, CBRS_ALIGN_TOP},
        {&m_launchBar, kLaunchBarId, CBRS_ALIGN_TOP},
        {&m_modeBar, kModeBarId, CBRS_ALIGN_BOTTOM},
        {&m_statusBar, kStatusBarId, CBRS_ALIGN_BOTTOM},
        {&m_folderPane, kFolderPaneId, CBRS_ALIGN_LEFT},
        {&m_dvBar, kDvBarId, CBRS_ALIGN_LEFT},
    };
    m_menuBar.SetHost(this);
    for (const Bar& b : bars) {
        const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC |
                            (b.side == CBRS_ALIGN_TOP ? CBRS_TOP : b.side == CBRS_ALIGN_BOTTOM ? CBRS_BOTTOM : CBRS_LEFT);
        BOOL made = FALSE;
        if (b.bar == &m_captionBar)
            made = m_captionBar.Create(this, style, b.id);
        else if (b.bar == &m_menuBar)
            made = m_menuBar.Create(this, style, b.id);
        else if (b.bar == &m_folderPane)
            made = m_folderPane.Create(this, b.id, style);
        else if (b.bar == &m_printBar)
            made = m_printBar.Create(this, style, b.id);
        else if (auto* own = dynamic_cast<CBrowserBar*>(b.bar))
            made = own->Create(this, style, b.id);
        else
            made = b.bar->CreateBar(this, style, b.id);
        if (!made)
            return -1;
        b.bar->EnableDocking(b.side);
    }
    DockBars();
    if (auto* thumbs = dynamic_cast<IDvThumbHost*>(m_pThumbView))
        m_dvBar.SetThumbHost(thumbs);
    LoadBarState(kBarSection);
    // The DV bar shows only through its own command, whatever the saved state says.
    ShowControlBar(&m_dvBar, FALSE, FALSE);
    PlaceWindow();

    if (m_config.lanchApp1.empty())
        m_config.lanchApp1 = GetExecutableFolder() + "/Hollisard";
    m_launchBar.SendMessage(WM_PARENTNOTIFY, kLaunchPathButton1,
                            LPARAM(reinterpret_cast<uintptr_t>(m_config.lanchApp1.c_str())));
    if (!m_config.lanchApp2.empty())
        m_launchBar.SendMessage(WM_PARENTNOTIFY, kLaunchPathButton2,
                                LPARAM(reinterpret_cast<uintptr_t>(m_config.lanchApp2.c_str())));
    UpdateBars();
    if (m_config.backupFolder.empty()) {
        const std::string documents = GetDocumentsFolder();
        ::mkdir(documents.c_str(), 0700); // the documents folder is made when missing
        m_config.backupFolder = documents + "/Marlquin";
    }
    InstallCommandServices();
    CSplashWnd::ShowSplashScreen(this);
    if (CWnd* pane = GetDlgItem(int(AFX_IDW_PANE_FIRST)))
        m_pThumbView = dynamic_cast<CThumbView*>(pane);
    if (m_pThumbView) {
        HandViewSettings(*m_pThumbView);
        m_pThumbView->OpenFolder(FindStartFolder());
    }
    if (::OpenClipboard(m_hWnd)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
    return 0;
}

void CMainFrame::HandViewSettings(CThumbView& view) const {
    // The stored values are 1-based; anything outside its range is left at the view's own.
    const MainConfigInfo& c = m_config;
    if (c.viewSize >= 1 && c.viewSize <= COwnerDrawListCtrl::kSizeCount)
        view.SetThumbSize(COwnerDrawListCtrl::kThumbSides[c.viewSize - 1]);
    if (c.viewType >= 1 && c.viewType <= 3)
        view.SetViewMode(c.viewType - 1);
    if (c.viewOrder >= 1 && c.viewOrder <= 4)
        view.SortBy(c.viewOrder - 1);
    if (c.viewOrderMode)
        view.SetSortDirection(kSortDescending);
    if (c.viewForm >= 1 && c.viewForm <= 8)
        view.SetFilter(c.viewForm - 1);
}

std::string CMainFrame::FindStartFolder() {
    // The memory card when one is in; otherwise the desktop, where the folder tree starts.
    CDriveMonitor monitor(m_hWnd, kCardSearchMessage);
    std::string buffer;
    monitor.Start(buffer, FALSE, 0, 0, 1);
    monitor.Stop();
    if (buffer != kNoCardText && !buffer.empty()) {
        while (buffer.size() > 1 && buffer.back() == '/')
            buffer.pop_back();
        if (IsFolder(buffer))
            return buffer;
    }
    const std::string desktop = GetDesktopFolder();
    if (!desktop.empty() && IsFolder(desktop))
        return desktop;
    return GetHomeFolder();
}

void CMainFrame::DockBars() {
    DockControlBar(&m_captionBar, AFX_IDW_DOCKBAR_TOP);
    DockControlBar(&m_menuBar, AFX_IDW_DOCKBAR_TOP);
    DockControlBar(&m_printBar, AFX_IDW_DOCKBAR_TOP);
    // Help, thumbnail-size and action bar each in the print bar's row, right of the one
    // before.
    CControlBar* previous = &m_printBar;
    for (CControlBar* bar :
         {static_cast<CControlBar*>(&m_helpBar), static_cast<CControlBar*>(&m_thumbSizeBar),
          static_cast<CControlBar*>(&m_actionBar)}) {
        RecalcLayout(TRUE);
        RECT r{};
        previous->GetWindowRect(&r);
        ::OffsetRect(&r, 1, 0);
        DockControlBar(bar, AFX_IDW_DOCKBAR_TOP, &r);
        previous = bar;
    }
    // The launch bar at the right end of that row, 128 wide.
    RecalcLayout(TRUE);
    RECT action{}, client{};
    m_actionBar.GetWindowRect(&action);
    GetClientRect(&client);
    ClientToScreen(&client);
    RECT launch{client.right - 128, action.top, client.right, action.bottom};
    DockControlBar(&m_launchBar, AFX_IDW_DOCKBAR_TOP, &launch);
    DockControlBar(&m_modeBar, AFX_IDW_DOCKBAR_BOTTOM);
    DockControlBar(&m_statusBar, AFX_IDW_DOCKBAR_BOTTOM);
    DockControlBar(&m_dvBar, AFX_IDW_DOCKBAR_LEFT);
    DockControlBar(&m_folderPane, AFX_IDW_DOCKBAR_LEFT);
    ShowControlBar(&m_folderPane, TRUE, FALSE);
    ShowControlBar(&m_dvBar, FALSE, FALSE);
}

void CMainFrame::PlaceWindow() {
    const RECT& r = m_normalRect;
    if (m_showMax) {
        m_captionBar.Maximise();
        return;
    }
    if (::IsRectEmpty(&r)) {
        CenterWindow(nullptr);
        return;
    }
    m_captionBar.SetNormalRect(r);
    m_captionBar.Restore();
}

void CMainFrame::EnableMenuBar(BOOL enable) {
    m_menuActive = enable;
    m_menuBar.EnableButtons(enable);
}

IMenuBarView* CMainFrame::GetMenuBarView() {
    // The thumbnail view lives below the shell: the frame's adapter answers for it.
    CView* active = GetActiveView();
    if (auto* view = dynamic_cast<IMenuBarView*>(active))
        return view;
    if (m_pThumbView && (!active || active == m_pThumbView)) {
        m_viewAccess.Attach(m_pThumbView);
        return &m_viewAccess;
    }
    return nullptr;
}

BOOL CMainFrame::IsBarVisible(UINT command) {
    CControlBar* bar = BarOfCommand(command);
    return bar && bar->GetSafeHwnd() && bar->IsWindowVisible();
}

MenuBarSettings CMainFrame::GetMenuBarSettings() {
    MenuBarSettings s;
    s.viewType = m_config.viewType;
    s.viewSize = m_config.viewSize;
    s.viewOrder = m_config.viewOrder;
    s.viewOrderMode = m_config.viewOrderMode;
    s.viewForm = m_config.viewForm;
    return s;
}

void CMainFrame::OnMenuKey(UINT id) {
    // The keys that open a menu of the bar (1123-1127) are the bar's.
    m_menuBar.SendMessage(WM_COMMAND, id);
}

void CMainFrame::OnSize(UINT type, int cx, int cy) {
    if (type == SIZE_MAXIMIZED) {
        // The caption bar maximises by itself, within the work area.
        ShowWindow(SW_RESTORE);
        m_captionBar.Maximise();
        return;
    }
    CFrameWnd::OnSize(type, cx, cy);
}

void CMainFrame::UpdateBars() {
    if (m_folderPane.GetSafeHwnd())
        m_folderPane.Invalidate(FALSE);
    m_modeBar.UpdateModeButtons();
    m_statusBar.UpdateStatusBar();
}

std::string CMainFrame::GetLaunchProgram(int index) const {
    return index == 0 ? m_config.lanchApp1 : index == 1 ? m_config.lanchApp2 : std::string();
}

void CMainFrame::SetLaunchProgram(int index, const std::string& path) {
    if (index == 0)
        m_config.lanchApp1 = path;
    else if (index == 1)
        m_config.lanchApp2 = path;
}

IThumbListAccess* CMainFrame::GetThumbList() const {
    if (m_thumbList)
        return m_thumbList;
    if (!m_pThumbView)
        return nullptr;
    m_viewAccess.Attach(m_pThumbView);
    return &m_viewAccess;
}





void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info) {
    CFrameWnd::OnGetMinMaxInfo(info);
    if (m_captionBar.GetSafeHwnd()) {
        const RECT title = GetLayoutRect(153, 0), buttons = GetLayoutRect(153, 1);
        info->ptMinTrackSize.x = (title.right - title.left) + (buttons.right - buttons.left) + 10;
        RECT caption{};
        m_captionBar.GetWindowRect(&caption);
        info->ptMinTrackSize.y = (caption.bottom - caption.top) + 4;
    }
}

LRESULT CMainFrame::OnNcHitTest(CPoint point) {
    if (!m_menuActive)
        return HTCLIENT; // while a menu is open nothing moves or sizes the window
    LRESULT hit = CFrameWnd::OnNcHitTest(point);
    if (m_captionBar.IsMaximised() && hit >= HTLEFT && hit <= HTBOTTOMRIGHT)
        return HTNOWHERE;
    return hit;
}

void CMainFrame::OnSysCommand(UINT id, LPARAM lParam) {
    // The caption bar maximises by itself; the system's maximise becomes a restore.
    if ((id & 0xFFF0) == SC_MAXIMIZE)
        id = SC_RESTORE;
    CFrameWnd::OnSysCommand(id, lParam);
}

void CMainFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    CFrameWnd::OnActivate(state, other, minimized);
    if (state == WA_INACTIVE) {
        ::ClipCursor(nullptr);
        HWND focus = ::GetFocus();
        m_paneHadFocus =
            focus && m_folderPane.GetSafeHwnd() &&
            (focus == m_folderPane.GetSafeHwnd() || ::IsChild(m_folderPane.GetSafeHwnd(), focus));
    } else if (m_paneHadFocus && m_folderPane.GetSafeHwnd() && m_folderPane.IsWindowVisible()) {
        m_folderPane.SetFocus();
    } else if (CView* view = GetActiveView()) {
        view->SetFocus();
    }
}

void CMainFrame::OnClose() {
    if (m_pThumbView)
        m_pThumbView->StopScan();
    SaveBarState(kBarSection);
    CFrameWnd::OnClose();
}

void CMainFrame::CloseSlideShow() {
    // Through the process links, with their time-out: a slide show that does not answer
    // cannot hold the browser's end.
    if (HWND show = FindWindowWithProperty(kSlideShowProperty))
        ::SendMessage(show, WM_CLOSE, 0, 0);
}

void CMainFrame::OnDestroy() {
    RemoveCommandServices();
    if (m_pThumbView)
        m_pThumbView->StopScan();
    m_pThumbView = nullptr;
    CFrameWnd::OnDestroy();
    CloseSlideShow();
    WriteSettings();
    if (CMarlquinApp* app = GetMarlquinApp())
        ::RemoveProp(m_hWnd, app->m_instanceName);
}

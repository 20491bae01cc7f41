// CMainFrame: the browser's main window. It has no system caption (its caption bar draws
// one), docks the eleven bars, the folder pane and the DV bar, keeps the main settings
// and writes them back when it goes.
#pragma once

#include "browser/shell/ActionBar.h"
#include "browser/camera/DvBar.h"
#include "browser/camera/DvBarHosts.h"
#include "browser/shell/BarPlaceholder.h"
#include "browser/shell/CaptionBar.h"
#include "browser/shell/FolderBar.h"
#include "browser/shell/FolderPaneAccess.h"
#include "browser/shell/FrameDialogs.h"
#include "browser/shell/ThumbViewAccess.h"
#include "browser/shell/MenuBar.h"
#include "browser/shell/MenuBarHost.h"
#include "browser/shell/MenuBarView.h"
#include "browser/shell/ExternalToolBar.h"
#include "browser/shell/HelpBar.h"
#include "browser/shell/ModeBar.h"
#include "browser/shell/StatusBarEx.h"
#include "browser/shell/ThumbSizeBar.h"
#include "browser/shell/PrintBar.h"
#include "browser/shell/FrameCommandTargets.h"
#include "browser/shell/MenuBar.h"
#include "browser/shell/MenuBarHost.h"
#include "browser/shell/MenuBarView.h"
#include "browser/shell/ShellViewTransfer.h"
#include "browser/shell/UndoRecord.h"
#include "browser/shell/ViewFileOpLinks.h"
#include "browser/shell/ThumbViewPrinting.h"
#include "platform/ui/classlib/FrameWnd.h"

#include <string>

class CThumbView;
class IThumbListAccess;
class IViewCommands;
class CCmdUI;

// The settings of section MainConfigInfo, as the frame keeps them.
struct MainConfigInfo {
    int viewType = 1;  // display type, 1 to 3
    int viewSize = 1;  // thumbnail size index, 1 to 5
    int viewOrder = 1; // sort key, 1 to 4
    int viewOrderMode = 0;
    int viewForm = 1; // file-type filter, 1 to 8
    int toolDvFilterMode = 0;
    RECT wakuDelLine{0, 0, 0, 0};
    std::string lanchApp1;
    std::string lanchApp2;
    std::string backupFolder;
};

class CMainFrame : public CFrameWnd, public IMenuBarHost, public IDvFrameHost {
    DECLARE_DYNCREATE(CMainFrame)

  public:
    // Bar ids, in the order the bars are made.
    static constexpr UINT kCaptionBarId = 132, kMenuBarId = 133, kPrintBarId = 134, kHelpBarId = 135,
                          kThumbSizeBarId = 136, kActionBarId = 139, kLaunchBarId = 140, kModeBarId = 137,
                          kStatusBarId = 138, kFolderPaneId = 131, kDvBarId = 130;
    static constexpr int kWidth = 780, kHeight = 550;
    static constexpr UINT kLaunchPathButton1 = 1524, kLaunchPathButton2 = 1525;
    // The manual, in the executable's folder.
    static constexpr const char* kManualPath = "Manual/PDF説明書.pdf";
    static constexpr const char* kMainSection = "MainConfigInfo";
    static constexpr const char* kWindowSection = "WindowInfo";
    static constexpr const char* kBarSection = "BarState";
    // The slide-show program's main window carries this property.
    static constexpr const char* kSlideShowProperty = "RAVENDEL";
    // Commands the DV bar takes: show or hide it, the view's folder becomes the capture
    // folder, connect again.
    static constexpr UINT kCmdDvBar = 32786, kCmdDvFolder = 32774, kCmdDvConnect = 32822, kCmdDvSpeed = 32815;
    // The message the start-up card search is made with (its one-shot scan posts nothing).
    static constexpr UINT kCardSearchMessage = 1528;

    CMainFrame();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Sizes of the bars' windows while they are visible, else 0 x 0.
    CSize GetStatusBarSize() const { return BarSize(m_statusBar); }
    CSize GetActionBarSize() const { return BarSize(m_actionBar); }
    CSize GetCaptionBarSize() const { return BarSize(m_captionBar); }
    CSize GetMenuBarSize() const { return BarSize(m_menuBar); }
    CSize GetModeBarSize() const { return BarSize(m_modeBar); }
    CSize GetPrintBarSize() const { return BarSize(m_printBar); }
    CSize GetHelpBarSize() const { return BarSize(m_helpBar); }
    CSize GetThumbSizeBarSize() const { return BarSize(m_thumbSizeBar); }
    CSize GetLaunchBarSize() const { return BarSize(m_launchBar); }
    // Record `index` of layout table `table` (150 to 160); all zeros when it is missing.
    static RECT GetLayoutRect(UINT table, int index);

    void EnableMenuBar(BOOL enable);
    BOOL IsMenuBarEnabled() const { return m_menuActive; }

    // What the menu bar asks before a menu opens.
    BOOL IsMenuActive() override { return m_menuActive; }
    IMenuBarView* GetMenuBarView() override;
    // The pane's commands given to the frame (SetPaneCommands) answer for the pane; else
    // the pane itself does.
    uint32_t GetFolderPaneWord() override;
    BOOL IsInDcimFolder() override { return m_folderPane.GetSafeHwnd() ? m_folderPane.IsInDcimFolder() : FALSE; }
    int GetUndoKind() override { return m_undo.GetKind(); }
    BOOL IsBarVisible(UINT command) override;
    MenuBarSettings GetMenuBarSettings() override;
    void UpdateBars();

    const MainConfigInfo& GetConfig() const { return m_config; }
    // The program of launch button `index` (0 or 1), kept with the settings.
    std::string GetLaunchProgram(int index) const;
    void SetLaunchProgram(int index, const std::string& path);
    // What the bars ask of the thumbnail list: the view, when it offers it, or the list
    // set here (null: the view's again).
    IThumbListAccess* GetThumbList() const;
    void SetThumbList(IThumbListAccess* list) { m_thumbList = list; }
    CThumbView* m_pThumbView = nullptr; // set by the view when it is made
    int m_lastClipboardSource = 0;      // 1 copy, 2 cut

    CCaptionBar& CaptionBar() { return m_captionBar; }
    CMenuBar& MenuBar() { return m_menuBar; }
    CFolderBar& FolderPane() { return m_folderPane; }
    CDvBar& DvBar() { return m_dvBar; }
    CStatusBarEx& StatusBar() { return m_statusBar; }
    CActionBar& ActionBar() { return m_actionBar; }
    CModeBar& ModeBar() { return m_modeBar; }
    CThumbSizeBar& ThumbSizeBar() { return m_thumbSizeBar; }
    CHelpBar& HelpBar() { return m_helpBar; }
    CExternalToolBar& LaunchBar() { return m_launchBar; }

    // What the DV bar asks of the frame.
    bool IsFrameReady() override;
    void EnableFrameCommands(BOOL enable) override;
    void SetFrameTitle(const std::string& title) override;
    RECT LayoutRect(UINT table, int index) override { return GetLayoutRect(table, index); }
    HWND FrameWindow() override { return GetSafeHwnd(); }

    // Where the commands go that the view does not take (the pane's: the frame's own pane
    // until another is given). Not owned; null: nothing there.
    void SetPaneCommands(IFolderPaneCommands* pane) {
        m_paneCommands = pane;
        m_viewTransfer.SetPane(pane);
    }
    void SetDvCommands(IDvBarCommands* dv) { m_dvCommands = dv; }
    void SetFrameDialogs(IFrameDialogs* dialogs) { m_dialogs = dialogs; }
    // The view's operations; null: the active view's own.
    void SetViewCommands(IViewCommands* view) { m_viewCommands = view; }
    IViewCommands* ViewCommands();
    CUndoRecord& UndoRecord() { return m_undo; }
    // The bar a show/hide command toggles, null for another command.
    CControlBar* BarOfCommand(UINT command);

  protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnClose();
    void OnGetMinMaxInfo(MINMAXINFO* info);
    LRESULT OnNcHitTest(CPoint point);
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnSize(UINT type, int cx, int cy);
    void OnMenuKey(UINT id);

    static CSize BarSize(const CControlBar& bar);
    void ReadSettings();
    void WriteSettings();
    void PlaceWindow();
    void DockBars();
    void CloseSlideShow();
    // The main settings' view choices, handed to the view when the frame is made.
    void HandViewSettings(CThumbView& view) const;
    // The folder the view shows first: the card's picture folder, else the desktop.
    std::string FindStartFolder();

    // The command map's handlers (MainFrameCommands.cpp).
    void OnFrameCommand(UINT id);
    void OnUpdateFrameCommand(CCmdUI* ui);
    void OnEditUndo();
    LRESULT OnInitCommandMenu(WPARAM wParam, LPARAM lParam);
    void ToggleBar(UINT command);
    void ActiveViewFocus();
    void InstallCommandServices();
    void RemoveCommandServices();

    MainConfigInfo m_config;
    bool m_showMax = false;
    RECT m_normalRect{0, 0, 0, 0};
    bool m_paneHadFocus = true;
    BOOL m_menuActive = TRUE;
    CCaptionBar m_captionBar;
    CMenuBar m_menuBar;
    IThumbListAccess* m_thumbList = nullptr;
    mutable CThumbViewAccess m_viewAccess; // the view as the bars see it
    CPrintBar m_printBar;
    CHelpBar m_helpBar;
    CThumbSizeBar m_thumbSizeBar;
    CActionBar m_actionBar;
    CExternalToolBar m_launchBar;
    CModeBar m_modeBar;
    CStatusBarEx m_statusBar;
    CFolderBar m_folderPane;
    CDvBar m_dvBar;
    CFolderPaneAccess m_paneAccess{m_folderPane}; // the frame's own pane, until given another
    CFrameDialogs m_ownDialogs{*this};

    CUndoRecord m_undo;
    CShellViewTransfer m_viewTransfer;
    CViewFileOpLinks m_viewLinks;
    CThumbViewPrinting m_viewPrinting; // the view's print-order and print commands
    IFolderPaneCommands* m_paneCommands = nullptr;
    IDvBarCommands* m_dvCommands = nullptr;
    IFrameDialogs* m_dialogs = &m_ownDialogs;
    IViewCommands* m_viewCommands = nullptr;

    DECLARE_MESSAGE_MAP()
};

// CMainFrame of the slide-show program: a small fixed-size pop-up frame with its caption
// bar and menu bar on top of the slide list. It reads the switches the browser starts the
// program with, keeps the browser's window, and routes the menu and key commands to the
// view. (Its own namespace keeps it apart from the browser's frame of the same name, whose
// library this program links.)
#pragma once

#include "browser/shell/SlideCaptionBar.h"
#include "browser/shell/SlideMenuBar.h"
#include "browser/shell/SlideMenuBarHost.h"
#include "platform/ui/classlib/FrameWnd.h"

#include <string>
#include <vector>

class CRavendelView;

namespace ravendel {

class CMainFrame : public CFrameWnd, public ISlideMenuBarHost {
    DECLARE_DYNCREATE(CMainFrame)

  public:
    static constexpr int kWidth = 409, kHeight = 206;
    static constexpr UINT kCaptionBarId = 1000, kMenuBarId = 1100;
    static constexpr int kCaptionBarHeight = 29, kMenuBarHeight = 26;
    // Commands.
    static constexpr UINT kCmdAddSlide = 57601, kCmdLoadDpof = 32774, kCmdSaveShow = 32773, kCmdUndo = 57643,
                          kCmdCut = 57635, kCmdDelete = 32778, kCmdPaste = 57637, kCmdRotateLeft = 32813,
                          kCmdRotateHalf = 32828, kCmdRotateRight = 32829, kCmdSettings = 32771,
                          kCmdMenuFile = 1117, kCmdMenuHelp = 1120;

    CMainFrame() = default;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Record `index` of layout table 1000, 1100, 1200 or 1300; zeros when it is missing.
    static RECT GetLayoutRecord(UINT table, int index);
    // Reads the switches from the program's arguments: "/mqn" marks a start by the
    // browser, an argument starting with "/h" gives the browser's window handle.
    void ReadCommandLine(const std::vector<std::string>& args);

    // Stores the flag and enables or disables the menu bar's buttons (off while a show
    // plays).
    void SetMenuBarEnabled(BOOL enable);
    BOOL IsMenuBarEnabled() const { return m_menuBarEnabled; }
    HWND GetCallerWindow() const { return m_callerWindow; }
    BOOL IsMinimised() const { return m_minimised; }
    CRavendelView* GetSlideView() const;

    CSlideCaptionBar& CaptionBar() { return m_captionBar; }
    CSlideMenuBar& MenuBar() { return m_menuBar; }

    // What the menu bar asks before a menu opens: the flag above and the active view's
    // state.
    BOOL IsMenuActive() override { return m_menuBarEnabled; }
    BOOL IsStartedByBrowser() override { return m_startedByBrowser; }
    BOOL IsUndoAvailable() override;
    BOOL IsSlotSelected() override;
    BOOL IsSlideSelected() override;
    BOOL CutBufferHoldsSlide() override;
    std::string GetSelectedSlidePath() override;

    // The window's title from now on (a card's show read names its order file); the
    // document's name no longer goes into it.
    void SetShowTitle(const std::string& title);
    void OnUpdateFrameTitle(BOOL addToTitle) override;

  protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnAddSlide();
    void OnLoadDpof();
    void OnSaveShow();
    void OnUndo();
    void OnCut();
    void OnPaste();
    void OnRotate(UINT id);
    void OnSettings();
    void OnOpenMenu(UINT id);

    // Repaints the frame with its bars (the caption bar shows the frame's title).
    void RepaintAll();

    CSlideCaptionBar m_captionBar;
    CSlideMenuBar m_menuBar;
    std::string m_showTitle;
    HWND m_callerWindow = nullptr;
    BOOL m_menuBarEnabled = TRUE;
    BOOL m_startedByBrowser = FALSE;
    BOOL m_minimised = FALSE;

    DECLARE_MESSAGE_MAP()
};

} // namespace ravendel

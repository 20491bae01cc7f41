// A frame window: the top-level window of a document's views, with control bars docked
// on its sides and the view in what is left (RecalcLayout). Commands go to the active view
// first, then to the frame, then to the application.
#pragma once

#include "platform/ui/classlib/ControlBar.h"
#include "platform/ui/classlib/View.h"

#include <vector>

constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
constexpr DWORD FWS_PREFIXTITLE = 0x00004000;
constexpr DWORD FWS_SNAPTOBARS = 0x00002000;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
  public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    virtual BOOL Create(const char* className, const char* title, DWORD style = WS_OVERLAPPEDWINDOW,
                        const RECT& rect = RECT{int(0x80000000), int(0x80000000), int(0x80000000),
                                                int(0x80000000)},
                        CWnd* parent = nullptr, const char* menuName = nullptr, DWORD exStyle = 0,
                        CCreateContext* context = nullptr);
    // Creates the frame from its resource id: the title is the first line of string
    // `resourceId` and the accelerators are table `resourceId` of the resource module,
    // where they exist.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);

    virtual void RecalcLayout(BOOL notify = TRUE);
    virtual void ActivateFrame(int cmdShow = -1);
    void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();

    // Docking
    void EnableDocking(DWORD dockStyle);
    // Docks `bar` on a side: `dockBarId` AFX_IDW_DOCKBAR_* (0: the first side the bar and the
    // frame allow); with `rect` (screen coordinates) into the row under its top edge at its
    // left edge (for the left and right sides: the column under its left edge, at its top),
    // else in a new row after the others.
    void DockControlBar(CControlBar* bar, UINT dockBarId = 0, const RECT* rect = nullptr);
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    CControlBar* GetControlBar(UINT id) const;
    const std::vector<CControlBar*>& GetControlBars() const { return m_bars; }
    void RemoveControlBar(CControlBar* bar);
    // Visibility of every bar, under `section` of the application profile.
    void SaveBarState(const char* section) const;
    void LoadBarState(const char* section);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    // Print preview takes the frame over (FramePreviewMode.cpp): entering hides every
    // visible bar (but those `state` keeps) and the main pane, whose id the preview's pane
    // takes, and puts the accelerators aside; leaving puts all of it back. `state` keeps
    // what is to be restored.
    virtual void OnSetPreviewMode(BOOL preview, CPrintPreviewState* state);
    BOOL IsInPreviewMode() const { return m_bInPreviewMode; }
    // While the preview shows, closing the frame closes the preview instead.
    BOOL (*m_lpfnCloseProc)(CFrameWnd* frame) = nullptr;

    std::string m_strTitle;
    DWORD m_dwDockStyle = 0;
    HACCEL m_hAccelTable = nullptr; // from the resource id the frame was loaded with

  protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* oldWnd);
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnClose();
    void OnDestroy();
    LRESULT OnIdleUpdateCmdUIMessage(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override;

    CView* m_pViewActive = nullptr;
    std::vector<CControlBar*> m_bars;
    bool m_bInRecalcLayout = false;
    bool m_bInPreviewMode = false;
    CCreateContext* m_pCreateContext = nullptr;
    friend class CControlBar;
};

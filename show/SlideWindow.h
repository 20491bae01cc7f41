// CSlideWindow: the window a show plays in. It covers the whole screen above every other
// window with the pointer hidden, shows one picture at a time over the chosen background
// and steps on a timer or on clicks. It keeps no list: it asks its owner, the slide list,
// for each slide with WM_PARENTNOTIFY, and the list answers with SetDuration and SetPicture.
#pragma once

#include "show/ShowSettings.h"

#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/system/Imm.h"

class CRavendelView;

// The largest rectangle of the picture's aspect that fits the box, centred; pictures
// smaller than the box are enlarged. Empty when any size is 0 or less.
RECT FitRect(int boxWidth, int boxHeight, int pictureWidth, int pictureHeight);

class CSlideWindow : public CFrameWnd {
  public:
    // WM_PARENTNOTIFY codes to the owner; lParam the slide index (the window for kClosed).
    static constexpr UINT kShowForward = 1124;
    static constexpr UINT kShowBackward = 1125;
    static constexpr UINT kClosed = 2;
    static constexpr UINT_PTR kStepTimer = 1;

    explicit CSlideWindow(const ShowSettings& settings) : m_settings(settings) {}
    ~CSlideWindow() override;

    // Makes the window over the whole screen and asks the owner for slide 0.
    BOOL Create(CRavendelView* owner);
    void SetDuration(int seconds) { m_settings.duration = seconds; }
    // Takes the packed bitmap (freeing the one held), repaints and, when stepping by timer,
    // starts the step timer on the duration. A bitmap without a positive size is refused
    // and freed; the window then shows only its background.
    void SetPicture(HGLOBAL dib);
    BOOL StepForward();
    BOOL StepBackward();
    BOOL DestroyWindow() override;

    int GetCurrentIndex() const { return m_index; }
    // Where the owner settled after skipping slides that do not show.
    void SetCurrentIndex(int index) { m_index = index; }
    const ShowSettings& Settings() const { return m_settings; }
    HGLOBAL GetPicture() const { return m_picture; }
    CRavendelView* GetOwnerView() const { return m_ownerView; }

  protected:
    void OnDestroy();
    BOOL OnEraseBkgnd(HDC dc);
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    LRESULT OnNcHitTest(CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);

    void Notify(UINT code, LPARAM value);
    void NotifyClosed();
    void DropQueuedInput();
    void DrawPicture(HDC dc, const RECT& client);

    ShowSettings m_settings;
    CRavendelView* m_ownerView = nullptr;
    HWND m_ownerHwnd = nullptr;
    HGLOBAL m_picture = nullptr; // owned
    int m_index = 0;
    HIMC m_savedImc = nullptr;
    bool m_closedSent = false;

    DECLARE_MESSAGE_MAP()
};

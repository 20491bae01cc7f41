// CSplashWnd: the picture shown, centred, while the browser starts; it goes after two
// seconds or at the first key or mouse press.
#pragma once

#include "platform/ui/classlib/Bitmap.h"
#include "platform/ui/classlib/Wnd.h"

class CSplashWnd : public CWnd {
  public:
    static constexpr UINT kBitmapId = 445;
    static constexpr UINT_PTR kTimer = 1;
    static constexpr UINT kShowMs = 2000;

    static void EnableSplashScreen(BOOL enable);
    static BOOL IsSplashEnabled();
    // Shows the splash owned by `parent` when it is enabled and none is shown yet.
    static void ShowSplashScreen(CWnd* parent);
    // Hides the splash at a key or mouse press; the message goes on as usual whatever this
    // returns (1 when it hid the splash).
    static BOOL PreTranslateAppMessage(MSG* msg);
    // Hides the splash for callers outside (the camera link); nothing when none is shown.
    static void CloseSplash();
    // The splash shown now, if any.
    static CSplashWnd* Current();

    ~CSplashWnd() override;

  protected:
    CSplashWnd() = default;
    BOOL Create(CWnd* parent);
    void HideSplashScreen();

    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void PostNcDestroy() override;

    CBitmap m_bitmap;

    DECLARE_MESSAGE_MAP()
};

#include "browser/shell/SplashWnd.h"

#include "browser/skin/PictureModule.h"

#include "platform/gfx/Gdi.h"
#include "platform/resources/Resources.h"
#include "platform/ui/classlib/PaintDC.h"
#include "platform/ui/classlib/WinApp.h"

namespace {

BOOL g_splashEnabled = FALSE;
CSplashWnd* g_splash = nullptr;

} // namespace

BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

void CSplashWnd::EnableSplashScreen(BOOL enable) {
    g_splashEnabled = enable;
}

BOOL CSplashWnd::IsSplashEnabled() {
    return g_splashEnabled;
}

CSplashWnd* CSplashWnd::Current() {
    return g_splash;
}

void CSplashWnd::ShowSplashScreen(CWnd* parent) {
    if (!g_splashEnabled || g_splash)
        return;
    auto* splash = new CSplashWnd;
    g_splash = splash;
    if (!splash->Create(parent)) {
        delete splash; // clears the current splash
        return;
    }
    splash->UpdateWindow();
}

BOOL CSplashWnd::Create(CWnd* parent) {
    if (!m_bitmap.LoadBitmap(GetPictureModule(), kBitmapId))
        return FALSE;
    const SIZE size = m_bitmap.GetSize();
    const char* cls = AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW));
    return CreateEx(0, cls, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, size.cx, size.cy,
                    parent ? parent->GetSafeHwnd() : nullptr, nullptr);
}

CSplashWnd::~CSplashWnd() {
    if (g_splash == this)
        g_splash = nullptr;
}

void CSplashWnd::PostNcDestroy() {
    delete this;
}

BOOL CSplashWnd::PreTranslateAppMessage(MSG* msg) {
    if (!g_splash || !msg)
        return FALSE;
    switch (msg->message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        g_splash->HideSplashScreen();
        return TRUE;
    }
    return FALSE;
}

void CSplashWnd::CloseSplash() {
    if (g_splash)
        g_splash->HideSplashScreen();
}

void CSplashWnd::HideSplashScreen() {
    DestroyWindow(); // the object goes with its window
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd && ::IsWindow(app->m_pMainWnd->GetSafeHwnd()))
        app->m_pMainWnd->UpdateWindow();
}

int CSplashWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    CenterWindow();
    SetTimer(kTimer, kShowMs);
    return 0;
}

void CSplashWnd::OnPaint() {
    CPaintDC dc(this);
    HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return;
    HGDIOBJ old = SelectObject(memory, m_bitmap.GetSafeHandle());
    const SIZE size = m_bitmap.GetSize();
    BitBlt(dc, 0, 0, size.cx, size.cy, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

void CSplashWnd::OnTimer(UINT_PTR) {
    HideSplashScreen();
}

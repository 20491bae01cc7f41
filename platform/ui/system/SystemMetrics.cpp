// System metrics, the work area and the default frame insets.
#include "platform/ui/system/WindowSystem.h"

using namespace ui;

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

int FrameWidth(DWORD style, DWORD exStyle) {
    int f = 0;
    if (style & WS_THICKFRAME)
        f = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        f = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        f = GetSystemMetrics(SM_CXBORDER);
    if (exStyle & WS_EX_CLIENTEDGE)
        f += GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE)
        f += 1;
    return f;
}

} // namespace

int GetSystemMetrics(int index) {
    auto& s = Sys();
    RECT screen = s.backend ? s.backend->ScreenRect() : RECT{0, 0, 1024, 768};
    RECT work = s.backend ? s.backend->WorkArea() : screen;
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
        return screen.right - screen.left;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return screen.bottom - screen.top;
    case SM_CXFULLSCREEN:
        return work.right - work.left;
    case SM_CYFULLSCREEN:
        return work.bottom - work.top - 18;
    case SM_CXMAXIMIZED:
        return work.right - work.left + 8;
    case SM_CYMAXIMIZED:
        return work.bottom - work.top + 8;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 16;
    case SM_CYCAPTION:
        return 18;
    case SM_CYMENU:
        return 18;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXMIN:
        return 112;
    case SM_CYMIN:
        return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    }
    return 0;
}

BOOL SystemParametersInfo(UINT action, UINT, void* data, UINT) {
    if (action == SPI_GETWORKAREA && data) {
        auto& s = Sys();
        *static_cast<RECT*>(data) = s.backend ? s.backend->WorkArea() : RECT{0, 0, 1024, 768};
        return TRUE;
    }
    return FALSE;
}

// Frame insets used by the default WM_NCCALCSIZE.
RECT DefaultClientInsets(DWORD style, DWORD exStyle) {
    int f = FrameWidth(style, exStyle);
    RECT in{f, f, f, f};
    if ((style & WS_CAPTION) == WS_CAPTION)
        in.top += GetSystemMetrics(SM_CYCAPTION);
    if (style & WS_VSCROLL)
        in.right += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        in.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return in;
}

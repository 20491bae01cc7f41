// A parent window for control tests: it writes every notification its children send into
// a log as "id:CODE" and can answer UDN_DELTAPOS and WM_DRAWITEM as a test tells it.
#pragma once

#include "platform/gfx/Gdi.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/system/Window.h"

#include <functional>
#include <string>
#include <vector>

namespace test {

struct HostState {
    std::vector<std::string> log;
    LRESULT deltaPosAnswer = 0;
    int measureHeight = 0;
    int drawCount = 0;
    std::function<LRESULT(UINT, WPARAM, LPARAM)> extra;
};

inline HostState& Host() {
    static HostState state;
    return state;
}

inline std::string CommandName(int code) {
    switch (code) {
    case 0:
        return "CLICKED";
    case 0x100:
        return "EN_SETFOCUS";
    case 0x200:
        return "EN_KILLFOCUS";
    case 0x300:
        return "EN_CHANGE";
    case 0x400:
        return "EN_UPDATE";
    case 0x501:
        return "EN_MAXTEXT";
    default:
        return std::to_string(code);
    }
}

inline LRESULT HostProc(HWND hwnd, UINT m, WPARAM w, LPARAM l) {
    HostState& h = Host();
    if (h.extra) {
        LRESULT r = h.extra(m, w, l);
        if (r != LRESULT(-12345))
            return r;
    }
    switch (m) {
    case WM_COMMAND:
        h.log.push_back(std::to_string(LOWORD(w)) + ":" + std::to_string(HIWORD(w)));
        return 0;
    case WM_NOTIFY: {
        auto* nm = reinterpret_cast<NMHDR*>(l);
        std::string entry = std::to_string(nm->idFrom) + ":N" + std::to_string(int(nm->code));
        if (nm->code == UDN_DELTAPOS) {
            auto* ud = reinterpret_cast<NMUPDOWN*>(l);
            entry += "(" + std::to_string(ud->iPos) + "," + std::to_string(ud->iDelta) + ")";
            h.log.push_back(entry);
            return h.deltaPosAnswer;
        }
        h.log.push_back(entry);
        return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
        h.log.push_back(std::string(m == WM_VSCROLL ? "V" : "H") + std::to_string(LOWORD(w)) + "," +
                        std::to_string(short(HIWORD(w))));
        return 0;
    case WM_MEASUREITEM:
        if (h.measureHeight)
            reinterpret_cast<MEASUREITEMSTRUCT*>(l)->itemHeight = UINT(h.measureHeight);
        return TRUE;
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
        ++h.drawCount;
        HBRUSH b = CreateSolidBrush((dis->itemState & ODS_SELECTED) ? RGB(200, 60, 60) : RGB(60, 120, 200));
        FillRect(dis->hDC, &dis->rcItem, b);
        DeleteObject(b);
        return TRUE;
    }
    default:
        return DefWindowProc(hwnd, m, w, l);
    }
}

inline HWND MakeHost(int x = 50, int y = 50, int w = 400, int h = 300) {
    WNDCLASS wc;
    if (!GetClassInfo(nullptr, "ControlHost", &wc)) {
        wc = WNDCLASS{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = HostProc;
        wc.lpszClassName = "ControlHost";
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        RegisterClass(&wc);
    }
    Host() = HostState{};
    InitCommonControls();
    HWND host = CreateWindowEx(0, "ControlHost", "host", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr,
                               nullptr, nullptr);
    SetActiveWindow(host);
    return host;
}

inline HWND MakeControl(HWND host, const char* cls, const char* text, DWORD style, int x, int y, int w, int h,
                        int id) {
    return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, host,
                          reinterpret_cast<HMENU>(uintptr_t(id)), nullptr, nullptr);
}

} // namespace test

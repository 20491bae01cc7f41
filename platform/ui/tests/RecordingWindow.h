// A window class for tests that writes the messages it gets into a log, as "name:MESSAGE".
#pragma once

#include "platform/ui/system/Window.h"

#include <map>
#include <string>
#include <vector>

namespace test {

inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

inline const char* MessageName(UINT m) {
    static const std::map<UINT, const char*> names = {
        {WM_CREATE, "CREATE"},
        {WM_DESTROY, "DESTROY"},
        {WM_MOVE, "MOVE"},
        {WM_SIZE, "SIZE"},
        {WM_ACTIVATE, "ACTIVATE"},
        {WM_SETFOCUS, "SETFOCUS"},
        {WM_KILLFOCUS, "KILLFOCUS"},
        {WM_PAINT, "PAINT"},
        {WM_ERASEBKGND, "ERASEBKGND"},
        {WM_SHOWWINDOW, "SHOWWINDOW"},
        {WM_ACTIVATEAPP, "ACTIVATEAPP"},
        {WM_SETCURSOR, "SETCURSOR"},
        {WM_NCCREATE, "NCCREATE"},
        {WM_NCDESTROY, "NCDESTROY"},
        {WM_KEYDOWN, "KEYDOWN"},
        {WM_KEYUP, "KEYUP"},
        {WM_CHAR, "CHAR"},
        {WM_TIMER, "TIMER"},
        {WM_MOUSEMOVE, "MOUSEMOVE"},
        {WM_LBUTTONDOWN, "LBUTTONDOWN"},
        {WM_LBUTTONUP, "LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "LBUTTONDBLCLK"},
        {WM_RBUTTONDOWN, "RBUTTONDOWN"},
        {WM_RBUTTONUP, "RBUTTONUP"},
        {WM_MOUSEWHEEL, "MOUSEWHEEL"},
        {WM_PARENTNOTIFY, "PARENTNOTIFY"},
        {WM_CAPTURECHANGED, "CAPTURECHANGED"},
        {WM_COMMAND, "COMMAND"},
        {WM_CLOSE, "CLOSE"},
        {WM_ENABLE, "ENABLE"},
    };
    auto it = names.find(m);
    return it == names.end() ? nullptr : it->second;
}

inline LRESULT RecordingProc(HWND hwnd, UINT m, WPARAM w, LPARAM l) {
    if (const char* n = MessageName(m)) {
        std::string name =
            m == WM_NCCREATE ? reinterpret_cast<CREATESTRUCT*>(l)->lpszName : GetWindowTextOf(hwnd);
        std::string entry = name + ":" + n;
        if (m == WM_PARENTNOTIFY) {
            if (LOWORD(w) == WM_CREATE || LOWORD(w) == WM_DESTROY)
                entry += std::string(LOWORD(w) == WM_CREATE ? "(CREATE " : "(DESTROY ") +
                         GetWindowTextOf(HandleFromValue(uintptr_t(l))) + ")";
            else
                entry += std::string("(") + MessageName(LOWORD(w)) + ")";
        }
        Log().push_back(entry);
    }
    return DefWindowProc(hwnd, m, w, l);
}

inline void RegisterRecordingClass(UINT style = CS_DBLCLKS) {
    WNDCLASS wc;
    wc.style = style;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Recording";
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClass(&wc);
}

inline HWND MakeWindow(const char* name, DWORD style, int x, int y, int w, int h, HWND parent = nullptr,
                       int id = 0) {
    return CreateWindowEx(0, "Recording", name, style, x, y, w, h, parent,
                          reinterpret_cast<HMENU>(uintptr_t(id)), nullptr, nullptr);
}

// The log entries of one kind of message (or all), and clears the log.
inline std::vector<std::string> Take(const std::string& filter = "") {
    std::vector<std::string> out;
    for (const std::string& e : Log())
        if (filter.empty() || e.find(filter) != std::string::npos)
            out.push_back(e);
    Log().clear();
    return out;
}

} // namespace test

// The window system's handle-level interface: classes, windows, geometry, messages and
// the queue, timers, painting, input state, focus and capture. Everything here runs on the
// user-interface thread, except PostMessage, PostThreadMessage and SendMessage, which any
// thread may call.
#pragma once

#include "platform/base/Clock.h"
#include "platform/ui/system/Keys.h"
#include "platform/ui/system/Messages.h"
#include "platform/ui/system/WindowStyles.h"

#include <string>

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};

// Classes
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(const char* className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* wc);
int GetClassName(HWND hwnd, char* buffer, int size);
std::string GetClassNameOf(HWND hwnd);
DWORD GetClassLong(HWND hwnd, int index);

// Windows
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param);
inline HWND CreateWindow(const char* className, const char* windowName, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance,
                          param);
}
constexpr int CW_USEDEFAULT = int(0x80000000);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND newParent);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetTopWindow(HWND hwnd);
HWND GetDesktopWindow();
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND hwnd);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
inline LONG GetWindowLong(HWND hwnd, int index) {
    return LONG(GetWindowLongPtr(hwnd, index));
}
inline LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    return LONG(SetWindowLongPtr(hwnd, index, value));
}
BOOL SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* buffer, int size);
int GetWindowTextLength(HWND hwnd);
std::string GetWindowTextOf(HWND hwnd);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
HWND FindWindow(const char* className, const char* windowName);

// Properties: names compare without regard to case.
BOOL SetProp(HWND hwnd, const char* name, HANDLE data);
HANDLE GetProp(HWND hwnd, const char* name);
HANDLE RemoveProp(HWND hwnd, const char* name);

// Geometry. Window rectangles are in screen coordinates, client rectangles start at (0, 0).
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL ShowWindow(HWND hwnd, int cmd);
BOOL BringWindowToTop(HWND hwnd);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
HWND WindowFromPoint(POINT screenPoint);
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);
HWND ChildWindowFromPointEx(HWND parent, POINT clientPoint, UINT flags);
BOOL GetWindowPlacementRect(HWND hwnd, RECT* normal);
// Window regions, in window coordinates. SetWindowRgn takes the region over (the handle
// must not be used afterwards) and a null region removes the window's region; an empty
// region hides the whole window. The rectangle form does the same without a handle.
int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw);
BOOL SetWindowRegionRects(HWND hwnd, const RECT* rects, int count, BOOL redraw);
BOOL ClearWindowRegion(HWND hwnd, BOOL redraw);
int GetSystemMetrics(int index);
BOOL SystemParametersInfo(UINT action, UINT param, void* data, UINT winIni);

// Messages
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// A posted message whose lParam owns memory. Once queued (TRUE), the queue owns it until the
// message is retrieved; a message that never reaches its window (the window is destroyed
// first, or the desktop goes) is given to `release`. On FALSE the caller still owns it.
using PostedRelease = void (*)(LPARAM lParam);
BOOL PostOwnedMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, PostedRelease release);
void PostQuitMessage(int exitCode);
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
// The character TranslateMessage makes of a virtual key with these modifiers (0: none).
unsigned CharOfKey(WPARAM virtualKey, bool shift, bool ctrl, bool capsLock);
LRESULT DispatchMessage(const MSG* msg);
BOOL WaitMessage();
// Pumps one retrieved message the way the application's loop does: the application's
// filter (PreTranslateMessage) first, then TranslateMessage and DispatchMessage.
void PumpRetrievedMessage(MSG& msg);
// Waits for one of the given wait functions to report ready, for input of the given kinds
// or for the time-out. The handles of the originals are predicates here.
using WaitReady = bool (*)(void* context);
// A time-out of 0xFFFFFFFF waits for ever.
DWORD MsgWaitForMultipleObjects(DWORD count, void* const* contexts, WaitReady ready, DWORD timeoutMs,
                                DWORD wakeMask);
DWORD GetQueueStatus(UINT flags);
BOOL InSendMessage();
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
DWORD GetMessageTime();
DWORD GetMessagePos();
// The user-interface thread's identifier (the thread that installed the backend), the one
// PostThreadMessage takes.
DWORD GetUiThreadId();
UINT RegisterWindowMessage(const char* name);

// Hooks (WH_CALLWNDPROC: observers of messages sent to windows; WH_MSGFILTER: filters of
// the messages a menu's loop retrieves, run by CallMsgFilter).
HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
// Runs the WH_MSGFILTER hooks on `msg` (lParam is the MSG); TRUE when one of them took it.
BOOL CallMsgFilter(MSG* msg, int code);

// Timers
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
// Milliseconds on the window system's clock (virtual on the headless desktop).
uint64_t WindowClockMs();

// Painting
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
// The update region in client coordinates into `region`; its kind, or ERROR.
int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
// Scrolling moves the pixels on the backing surface and leaves invalid only what comes in:
// the part of the scrolled area that no visible pixel moved into. Rectangles are in client
// coordinates (ScrollDC: the context's logical ones); null scroll and clip rectangles mean
// the whole client area. The update region and rectangle, when given, receive what came in.
// ScrollWindowEx returns the kind of that region (NULLREGION, SIMPLEREGION, COMPLEXREGION)
// or ERROR.
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                   RECT* updateRect, UINT flags);
// ScrollWindowEx with SW_INVALIDATE | SW_ERASE, moving the children when scroll is null.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);
BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
              RECT* updateRect);
// Input state
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL ClipCursor(const RECT* rect);
BOOL GetClipCursor(RECT* rect);
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND GetLastActivePopup(HWND hwnd);
UINT GetDoubleClickTime();

// Cursors: the standard shapes (IDC_*) are small integers, as the originals pass them.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
inline const char* const IDC_ARROW = MAKEINTRESOURCE(32512);
inline const char* const IDC_IBEAM = MAKEINTRESOURCE(32513);
inline const char* const IDC_WAIT = MAKEINTRESOURCE(32514);
inline const char* const IDC_CROSS = MAKEINTRESOURCE(32515);
inline const char* const IDC_UPARROW = MAKEINTRESOURCE(32516);
inline const char* const IDC_SIZENWSE = MAKEINTRESOURCE(32642);
inline const char* const IDC_SIZENESW = MAKEINTRESOURCE(32643);
inline const char* const IDC_SIZEWE = MAKEINTRESOURCE(32644);
inline const char* const IDC_SIZENS = MAKEINTRESOURCE(32645);
inline const char* const IDC_SIZEALL = MAKEINTRESOURCE(32646);
inline const char* const IDC_NO = MAKEINTRESOURCE(32648);
inline const char* const IDC_HAND = MAKEINTRESOURCE(32649);
inline const char* const IDC_APPSTARTING = MAKEINTRESOURCE(32650);
// The standard shape a cursor handle stands for (32512 ...), 0 for others.
UINT CursorShapeOf(HCURSOR cursor);

// Handle values as numbers, for messages and command lines.
inline uintptr_t HandleValue(HWND hwnd) {
    return reinterpret_cast<uintptr_t>(hwnd);
}
inline HWND HandleFromValue(uintptr_t v) {
    return reinterpret_cast<HWND>(v);
}

// Message parameter helpers.
constexpr short GET_X_LPARAM(LPARAM l) {
    return short(l & 0xFFFF);
}
constexpr short GET_Y_LPARAM(LPARAM l) {
    return short((l >> 16) & 0xFFFF);
}
constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM w) {
    return short((w >> 16) & 0xFFFF);
}
constexpr WORD GET_KEYSTATE_WPARAM(WPARAM w) {
    return WORD(w & 0xFFFF);
}
constexpr LPARAM MAKELPARAM(int lo, int hi) {
    return LPARAM(MAKELONG(WORD(lo), WORD(hi)));
}
constexpr WPARAM MAKEWPARAM(int lo, int hi) {
    return WPARAM(MAKELONG(WORD(lo), WORD(hi)));
}

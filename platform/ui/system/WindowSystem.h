// Internal to platform_ui: the window table, the message queue and the desktop state that
// the handle-level functions of Window.h work on. Nothing outside this library includes it.
#pragma once

#include "platform/gfx/PixelRegion.h"
#include "platform/ui/system/Backend.h"
#include "platform/ui/system/PaintQueue.h"
#include "platform/ui/system/RectGeometry.h"
#include "platform/ui/system/Window.h"
#include "platform/ui/system/WindowObjects.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>


namespace ui {

struct WindowClassRecord {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    ATOM atom = 0;
};

struct WindowRecord {
    HWND handle = nullptr;
    std::shared_ptr<const WindowClassRecord> cls;
    void* object = nullptr; // the object bound to the window, if any (WindowObjectHooks)
    WNDPROC proc = nullptr; // used when no object is bound; null is DefWindowProc
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;      // child windows
    HWND owner = nullptr;       // top-level windows
    std::vector<HWND> children; // front of the z-order first
    RECT rect;   // in the parent's client coordinates; screen coordinates for top-level windows
    RECT client; // in window coordinates
    std::string text;
    std::vector<std::pair<std::string, HANDLE>> props;
    UINT_PTR id = 0;
    HMENU menu = nullptr;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    gfx::PixelRegion update; // client coordinates
    bool erase = false;
    bool ncPaint = false;
    bool internalPaint = false;
    bool hasRegion = false;
    gfx::PixelRegion region; // window coordinates
    bool minimized = false;
    bool maximized = false;
    RECT normalRect;
    bool destroying = false;
    HWND lastActivePopup = nullptr;
    cairo_surface_t* surface = nullptr; // top-level windows only
    void* temporary = nullptr;          // wrapper made for a window without an object
    class DropTarget* dropTarget = nullptr; // RegisterDragDrop; not owned
    // Double-click tracking of the last button press on this window.
    ~WindowRecord();
};

struct TimerRecord {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT interval = 0;
    uint64_t due = 0;
    TIMERPROC proc = nullptr;
};

struct QueuedMessage {
    MSG msg;
    bool input = false;
    bool byCapture = false;  // mouse input that went to the window holding the mouse
    uint64_t seq = 0;        // of input messages, in the order they came
    DWORD threadMessage = 0; // posted to the thread, not to a window
    void (*release)(LPARAM) = nullptr; // frees an owned lParam that is never delivered
};

struct PendingSend {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool done = false;
    std::function<LRESULT()> task; // run on the user-interface thread instead of a send
    bool detached = false;         // nobody waits for it (PostTask)
};

// How windows of this process meet those of other processes (ProcessWindows.cpp): set once
// that file's bridge is linked in; every member may be null.
struct ProcessWindowHooks {
    void (*propertyChanged)(HWND topLevel, const std::string& name, bool added) = nullptr;
    void (*destroyed)(HWND topLevel) = nullptr;
    // A message for a handle that is no window of this process; true when it was delivered.
    bool (*sendElsewhere)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool post,
                          LRESULT* result) = nullptr;
};
ProcessWindowHooks& GetProcessWindowHooks();
// The first handle of this process: handles travel to other processes (on command lines
// and in messages), so each process numbers its windows from a base of its own.
uintptr_t FirstHandleOfProcess();

struct HookRecord {
    int kind = 0;
    HOOKPROC proc = nullptr;
    bool removed = false;
};

class WindowSystem {
  public:
    static WindowSystem& Get();

    // Backend
    WindowBackend* backend = nullptr;
    std::thread::id uiThread;
    bool OnUiThread() const { return std::this_thread::get_id() == uiThread; }
    uint64_t Now() const;
    void Reset();

    // Classes
    std::map<std::string, std::shared_ptr<WindowClassRecord>> classes; // keys folded to lower case
    ATOM nextAtom = 0xC000;
    std::shared_ptr<WindowClassRecord> FindClass(const char* name);

    // Windows
    std::unordered_map<uintptr_t, std::shared_ptr<WindowRecord>> windows;
    std::vector<HWND> topLevels; // front first
    uintptr_t nextHandle = FirstHandleOfProcess();
    void* creating = nullptr; // object the next created window is bound to
    WindowRecord* Find(HWND hwnd) const;
    std::shared_ptr<WindowRecord> Hold(HWND hwnd) const;
    std::vector<HWND>& SiblingsOf(WindowRecord& w);
    HWND TopLevelOf(HWND hwnd) const;
    POINT WindowOriginOnScreen(const WindowRecord& w) const;
    POINT ClientOriginOnScreen(const WindowRecord& w) const;
    // Where window coordinates of `w` lie on its top-level surface.
    POINT WindowOriginOnSurface(const WindowRecord& w) const;
    bool IsReallyVisible(const WindowRecord& w) const;
    // Visible part of the window (or of its client area) in its own window coordinates.
    gfx::PixelRegion VisibleRegion(const WindowRecord& w, bool clientOnly, bool clipChildren) const;
    void RecalcClient(WindowRecord& w);
    void EnsureSurface(WindowRecord& w);
    void NotifyTopLevelChanged(HWND hwnd);

    // Messages
    LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool viaHooks = true);
    LRESULT CallProc(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam);
    bool Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool input = false,
              void (*release)(LPARAM) = nullptr);
    void PostInput(const MSG& msg, bool byCapture = false);
    // Mouse input queued for `oldCapture` because it held the mouse, not yet read, goes
    // where it would go now that the mouse is let go or held by another window.
    void RerouteCapturedInput(HWND oldCapture);
    uint64_t inputSeq = 0; // guarded by queueMutex
    void PostFront(const MSG& msg);
    bool Peek(MSG* msg, HWND hwnd, UINT first, UINT last, UINT flags);
    bool ProcessSends();
    // Any thread: runs `task` on the user-interface thread at its next retrieval or wait,
    // before the posted messages; false (and the task is dropped) when `hwnd` is no live
    // window or there is no desktop. A task the desktop drops unrun is destroyed unrun.
    bool PostTask(HWND hwnd, std::function<void()> task);
    void WaitForWork(uint64_t deadline);
    uint64_t NextTimerDue() const;
    bool HasWork(DWORD wakeMask);
    mutable std::mutex queueMutex;
    std::deque<QueuedMessage> queue;
    std::deque<std::shared_ptr<PendingSend>> sends;
    std::condition_variable sendDone;
    std::unordered_set<uintptr_t> liveHandles; // guarded by queueMutex
    bool quitPosted = false;
    int quitCode = 0;
    int inSend = 0;
    MSG lastMessage;
    std::vector<std::shared_ptr<HookRecord>> hooks;

    // Timers
    std::vector<TimerRecord> timers;
    UINT_PTR nextTimerId = 0x7FFF0000;

    // Painting
    void Invalidate(WindowRecord& w, const gfx::PixelRegion& clientArea, UINT flags);
    void Validate(WindowRecord& w, const gfx::PixelRegion* clientArea, bool children);
    HWND FindWindowToPaint(HWND filter) const;
    mutable PaintQueue paintQueue; // kept by Invalidate, Validate and the tree's changes
    void InvalidateParentArea(WindowRecord& w, const RECT& rectInParent);

    // Input state
    HWND capture = nullptr;
    HWND focus = nullptr;
    HWND active = nullptr;
    POINT cursorPos;
    bool cursorClipped = false;
    RECT cursorClip;
    HCURSOR cursor = nullptr;
    BYTE keyState[256] = {};      // as of the last message retrieved
    BYTE asyncKeyState[256] = {}; // as of the last input injected
    HWND mouseWindow = nullptr;   // last window under the pointer
    struct LastClick {
        HWND hwnd = nullptr;
        UINT message = 0;
        uint64_t time = 0;
        POINT pt;
        bool pending = false; // next press may make a double click
    } lastClick;
    void ChangeFocus(HWND hwnd);
    void Activate(HWND hwnd, WORD how);
    void ReleaseCaptureFrom(HWND hwnd, HWND newCapture);
};


// InvalidateRect and InvalidateRgn from another thread: the area is copied and the work
// handed to the user-interface thread (CrossThreadPainting.cpp).
BOOL ForwardInvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ForwardInvalidateRgn(HWND hwnd, HRGN region, BOOL erase);

std::string FoldCase(const std::string& s);
bool EqualNoCase(const std::string& a, const std::string& b);

} // namespace ui

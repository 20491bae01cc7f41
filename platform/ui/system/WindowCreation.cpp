// Creating and destroying windows.
#include "platform/ui/system/WindowSystem.h"

#include "platform/ui/system/WindowTree.h"
#include "platform/ui/system/UiThread.h"

#include <algorithm>

using namespace ui;

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

void SendDestroy(HWND hwnd) {
    WindowRecord* w = Sys().Find(hwnd);
    if (!w)
        return;
    Sys().Send(hwnd, WM_DESTROY, 0, 0);
    w = Sys().Find(hwnd);
    if (!w)
        return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        SendDestroy(c);
}

void ForgetWindow(HWND hwnd);

void SendNcDestroy(HWND hwnd) {
    WindowRecord* w = Sys().Find(hwnd);
    if (!w)
        return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        SendNcDestroy(c);
    Sys().Send(hwnd, WM_NCDESTROY, 0, 0);
    ForgetWindow(hwnd);
}

void ForgetWindow(HWND hwnd) {
    auto held = Sys().Hold(hwnd);
    if (!held)
        return;
    WindowRecord& w = *held;
    auto& s = Sys();
    s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(),
                                  [&](const TimerRecord& t) { return t.hwnd == hwnd; }),
                   s.timers.end());
    if (s.capture == hwnd)
        s.capture = nullptr;
    if (s.focus == hwnd)
        s.focus = nullptr;
    if (s.active == hwnd)
        s.active = nullptr;
    if (s.mouseWindow == hwnd)
        s.mouseWindow = nullptr;
    if (s.lastClick.hwnd == hwnd)
        s.lastClick = {};
    // Only top-level windows are activated, so only they remember a popup (not every window).
    for (HWND t : s.topLevels)
        if (WindowRecord* other = s.Find(t); other && other->lastActivePopup == hwnd)
            other->lastActivePopup = nullptr;
    UnlinkFromZOrder(w);
    s.paintQueue.Forget(hwnd);
    {
        std::lock_guard<std::mutex> lock(s.queueMutex);
        s.liveHandles.erase(HandleValue(hwnd));
    }
    bool topLevel = !w.parent;
    s.windows.erase(HandleValue(hwnd));
    if (topLevel && s.backend)
        s.backend->TopLevelChanged(hwnd);
    // The record (and a temporary wrapper) goes when the last holder lets go.
}

// Activates the next top-level window after `gone` lost activation.
void ActivateNextAfter(HWND gone) {
    auto& s = Sys();
    WindowRecord* g = s.Find(gone);
    HWND next = nullptr;
    if (g && g->owner && IsWindowVisible(g->owner) && IsWindowEnabled(g->owner))
        next = g->owner;
    if (!next)
        for (HWND t : s.topLevels) {
            WindowRecord* r = s.Find(t);
            if (t != gone && r && !r->destroying && IsWindowVisible(t) && !r->minimized &&
                !(r->exStyle & WS_EX_NOACTIVATE) && IsWindowEnabled(t) && !IsChild(gone, t)) {
                next = t;
                break;
            }
        }
    s.Activate(next, WA_ACTIVE);
}

RECT DefaultTopLevelRect(int x, int y, int cx, int cy) {
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    static int cascade = 0;
    if (x == CW_USEDEFAULT) {
        x = work.left + 26 * (cascade % 8);
        y = work.top + 26 * (cascade % 8);
        ++cascade;
    }
    if (cx == CW_USEDEFAULT) {
        cx = (work.right - work.left) * 3 / 4;
        cy = (work.bottom - work.top) * 3 / 4;
    }
    return RECT{x, y, x + cx, y + cy};
}

} // namespace

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    if (!s.backend)
        return nullptr; // no desktop installed: nowhere to show a window
    void* object = s.creating;
    s.creating = nullptr;
    auto cls = s.FindClass(className);
    if (!cls)
        return nullptr;
    if ((style & WS_CHILD) && !s.Find(parent))
        return nullptr;
    if (parent && !s.Find(parent))
        return nullptr;

    auto rec = std::make_shared<WindowRecord>();
    HWND hwnd = HandleFromValue(s.nextHandle);
    s.nextHandle += 4;
    rec->handle = hwnd;
    rec->cls = cls;
    rec->object = object;
    rec->proc = cls->proc;
    rec->style = style & ~WS_VISIBLE;
    rec->exStyle = exStyle;
    rec->instance = instance;
    if (style & WS_CHILD) {
        rec->parent = parent;
        rec->id = UINT_PTR(menuOrId);
        rec->rect = RECT{x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y, 0, 0};
        rec->rect.right = rec->rect.left + (width == CW_USEDEFAULT ? 0 : width);
        rec->rect.bottom = rec->rect.top + (height == CW_USEDEFAULT ? 0 : height);
    } else {
        rec->owner = parent ? s.TopLevelOf(parent) : nullptr;
        rec->menu = menuOrId;
        if (!(style & WS_POPUP))
            rec->style |= WS_CLIPSIBLINGS; // overlapped windows always clip their siblings
        rec->rect = DefaultTopLevelRect(x, y, width, height);
    }
    if (rec->rect.right < rec->rect.left)
        rec->rect.right = rec->rect.left;
    if (rec->rect.bottom < rec->rect.top)
        rec->rect.bottom = rec->rect.top;
    rec->normalRect = rec->rect;
    s.windows[HandleValue(hwnd)] = rec;
    {
        std::lock_guard<std::mutex> lock(s.queueMutex);
        s.liveHandles.insert(HandleValue(hwnd));
    }
    LinkIntoZOrder(*rec);
    if (!rec->parent)
        s.EnsureSurface(*rec);
    if (object && GetWindowObjectHooks().attach)
        GetWindowObjectHooks().attach(object, hwnd); // bound before the first message

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menuOrId;
    cs.hwndParent = parent;
    cs.x = rec->rect.left;
    cs.y = rec->rect.top;
    cs.cx = rec->rect.right - rec->rect.left;
    cs.cy = rec->rect.bottom - rec->rect.top;
    cs.style = LONG(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    auto fail = [&]() -> HWND {
        if (s.Find(hwnd)) {
            s.Send(hwnd, WM_DESTROY, 0, 0);
            if (s.Find(hwnd)) {
                s.Send(hwnd, WM_NCDESTROY, 0, 0);
                ForgetWindow(hwnd);
            }
        }
        return nullptr;
    };

    if (!(style & WS_CHILD)) {
        MINMAXINFO mmi{};
        s.Send(hwnd, WM_GETMINMAXINFO, 0, LPARAM(&mmi));
    }
    if (!s.Send(hwnd, WM_NCCREATE, 0, LPARAM(&cs)))
        return fail();
    WindowRecord* w = s.Find(hwnd);
    if (!w)
        return nullptr;
    s.RecalcClient(*w);
    if (s.Send(hwnd, WM_CREATE, 0, LPARAM(&cs)) == -1)
        return fail();
    w = s.Find(hwnd);
    if (!w)
        return nullptr;
    RECT c = w->client;
    s.Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
    w = s.Find(hwnd);
    if (!w)
        return nullptr;
    s.Send(hwnd, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
    w = s.Find(hwnd);
    if (!w)
        return nullptr;
    if (w->parent && !(exStyle & WS_EX_NOPARENTNOTIFY)) {
        // Every ancestor hears of a new child, nearest first, until one opts out.
        HWND child = hwnd;
        HWND p = w->parent;
        while (p) {
            s.Send(p, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, int(w->id)), LPARAM(HandleValue(hwnd)));
            WindowRecord* pr = s.Find(p);
            if (!pr || !pr->parent || (pr->exStyle & WS_EX_NOPARENTNOTIFY))
                break;
            child = p;
            p = pr->parent;
        }
        (void)child;
    }
    if (!s.Find(hwnd))
        return nullptr;
    if (style & WS_VISIBLE) {
        if (style & WS_MAXIMIZE)
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        else if (style & WS_MINIMIZE)
            ShowWindow(hwnd, SW_SHOWMINIMIZED);
        else
            ShowWindow(hwnd, SW_SHOW);
    }
    return s.Find(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    auto held = s.Hold(hwnd);
    if (!held || held->destroying)
        return FALSE;
    WindowRecord& w = *held;
    std::vector<HWND> tree;
    CollectTree(hwnd, tree);
    for (HWND h : tree)
        if (WindowRecord* r = s.Find(h))
            r->destroying = true;

    if (w.parent && !(w.exStyle & WS_EX_NOPARENTNOTIFY)) {
        HWND p = w.parent;
        while (p) {
            s.Send(p, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, int(w.id)), LPARAM(HandleValue(hwnd)));
            WindowRecord* pr = s.Find(p);
            if (!pr || !pr->parent || (pr->exStyle & WS_EX_NOPARENTNOTIFY))
                break;
            p = pr->parent;
        }
    }
    // Owned windows go first.
    if (!w.parent) {
        std::vector<HWND> owned;
        for (HWND t : s.topLevels)
            if (WindowRecord* r = s.Find(t); r && r->owner == hwnd)
                owned.push_back(t);
        for (HWND o : owned)
            DestroyWindow(o);
    }
    if (w.style & WS_VISIBLE)
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (s.capture && std::find(tree.begin(), tree.end(), s.capture) != tree.end())
        s.ReleaseCaptureFrom(s.capture, nullptr);
    bool wasActive = !w.parent && s.active == hwnd;
    if (s.focus && std::find(tree.begin(), tree.end(), s.focus) != tree.end()) {
        HWND next = w.parent && s.Find(w.parent) && !s.Find(w.parent)->destroying ? w.parent : nullptr;
        if (next)
            s.ChangeFocus(next);
        else {
            HWND old = s.focus;
            s.focus = nullptr;
            s.Send(old, WM_KILLFOCUS, 0, 0);
        }
    }
    if (wasActive)
        ActivateNextAfter(hwnd);
    if (!w.parent && !w.props.empty() && GetProcessWindowHooks().destroyed)
        GetProcessWindowHooks().destroyed(hwnd);
    SendDestroy(hwnd);
    SendNcDestroy(hwnd);
    return TRUE;
}

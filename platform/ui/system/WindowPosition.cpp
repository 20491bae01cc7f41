// Moving, sizing, restacking, showing and hiding windows.
#include "platform/ui/system/WindowSystem.h"
#include "platform/ui/system/UiThread.h"

#include <algorithm>

using namespace ui;

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

void Restack(WindowRecord& w, HWND after) {
    Sys().paintQueue.TreeChanged();
    std::vector<HWND>& list = Sys().SiblingsOf(w);
    list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
    auto firstNonTopmost = [&]() {
        auto it = list.begin();
        if (!w.parent)
            while (it != list.end()) {
                WindowRecord* o = Sys().Find(*it);
                if (!o || !(o->exStyle & WS_EX_TOPMOST))
                    break;
                ++it;
            }
        return it;
    };
    if (after == HWND_TOPMOST) {
        if (!w.parent)
            w.exStyle |= WS_EX_TOPMOST;
        list.insert(list.begin(), w.handle);
    } else if (after == HWND_NOTOPMOST) {
        w.exStyle &= ~WS_EX_TOPMOST;
        list.insert(firstNonTopmost(), w.handle);
    } else if (after == HWND_TOP) {
        list.insert((w.exStyle & WS_EX_TOPMOST) ? list.begin() : firstNonTopmost(), w.handle);
    } else if (after == HWND_BOTTOM) {
        list.push_back(w.handle);
    } else {
        auto it = std::find(list.begin(), list.end(), after);
        if (it == list.end())
            list.insert(list.begin(), w.handle);
        else
            list.insert(it + 1, w.handle);
    }
    if (!w.parent) {
        // Owned windows stay above their owner.
        std::vector<HWND> owned;
        for (HWND t : list)
            if (WindowRecord* r = Sys().Find(t); r && r->owner == w.handle)
                owned.push_back(t);
        for (HWND o : owned) {
            list.erase(std::remove(list.begin(), list.end(), o), list.end());
            auto at = std::find(list.begin(), list.end(), w.handle);
            list.insert(at, o);
        }
    }
}

bool CanActivate(HWND hwnd) {
    WindowRecord* w = Sys().Find(hwnd);
    return w && !w->parent && !(w->exStyle & WS_EX_NOACTIVATE) && !(w->style & WS_DISABLED);
}

void ActivateOtherThan(HWND hwnd) {
    auto& s = Sys();
    WindowRecord* w = s.Find(hwnd);
    HWND next = nullptr;
    if (w && w->owner && IsWindowVisible(w->owner) && !IsIconic(w->owner) && CanActivate(w->owner))
        next = w->owner;
    if (!next)
        for (HWND t : s.topLevels)
            if (t != hwnd && IsWindowVisible(t) && !IsIconic(t) && CanActivate(t)) {
                next = t;
                break;
            }
    s.Activate(next, WA_ACTIVE);
}

} // namespace

namespace ui {

void WindowSystem::InvalidateParentArea(WindowRecord& w, const RECT& rectInParent) {
    WindowRecord* p = Find(w.parent);
    if (!p)
        return;
    Invalidate(*p, gfx::PixelRegion(rectInParent), RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

} // namespace ui

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    auto held = s.Hold(hwnd);
    if (!held)
        return FALSE;
    WindowRecord& w = *held;
    WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
    if (flags & SWP_NOMOVE) {
        wp.x = w.rect.left;
        wp.y = w.rect.top;
    }
    if (flags & SWP_NOSIZE) {
        wp.cx = w.rect.right - w.rect.left;
        wp.cy = w.rect.bottom - w.rect.top;
    }
    if (!(flags & SWP_NOSENDCHANGING) && (~flags & (SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER) ||
                                          (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED))))
        s.Send(hwnd, WM_WINDOWPOSCHANGING, 0, LPARAM(&wp));
    if (!s.Find(hwnd))
        return FALSE;
    flags = wp.flags;
    wp.cx = std::max(0, wp.cx);
    wp.cy = std::max(0, wp.cy);

    RECT oldRect = w.rect;
    RECT oldClient = w.client;
    bool wasVisible = w.style & WS_VISIBLE;
    RECT newRect{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
    bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    bool sized = (newRect.right - newRect.left) != (oldRect.right - oldRect.left) ||
                 (newRect.bottom - newRect.top) != (oldRect.bottom - oldRect.top);
    bool restacked = false;
    if (!(flags & SWP_NOZORDER)) {
        std::vector<HWND> before = s.SiblingsOf(w);
        Restack(w, wp.hwndInsertAfter);
        restacked = before != s.SiblingsOf(w);
    }
    w.rect = newRect;
    if (sized || (flags & SWP_FRAMECHANGED))
        s.RecalcClient(w);
    if (!s.Find(hwnd))
        return FALSE;
    bool nowVisible = wasVisible;
    if (flags & SWP_SHOWWINDOW)
        nowVisible = true;
    if (flags & SWP_HIDEWINDOW)
        nowVisible = false;
    if (nowVisible)
        w.style |= WS_VISIBLE;
    else
        w.style &= ~WS_VISIBLE;
    if (!w.parent)
        s.EnsureSurface(w);

    bool redraw = !(flags & SWP_NOREDRAW);
    if (w.parent) {
        bool changed = moved || sized || restacked || wasVisible != nowVisible || (flags & SWP_FRAMECHANGED);
        if (changed && redraw) {
            if (wasVisible)
                s.InvalidateParentArea(w, oldRect);
            if (nowVisible) {
                s.InvalidateParentArea(w, newRect);
                RedrawWindow(hwnd, nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
            }
        }
    } else {
        if (nowVisible && redraw && (sized || !wasVisible || (flags & SWP_FRAMECHANGED)))
            RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        s.NotifyTopLevelChanged(hwnd);
    }

    if (!w.parent) {
        if (!nowVisible && wasVisible && s.active == hwnd)
            ActivateOtherThan(hwnd);
        else if (nowVisible && !(flags & SWP_NOACTIVATE) && !w.minimized && CanActivate(hwnd) &&
                 s.active != hwnd)
            s.Activate(hwnd, WA_ACTIVE);
    }

    WINDOWPOS done{hwnd,        wp.hwndInsertAfter,           newRect.left,
                   newRect.top, newRect.right - newRect.left, newRect.bottom - newRect.top,
                   flags};
    if (!moved && !sized && !(flags & SWP_FRAMECHANGED))
        done.flags |= SWP_NOMOVE | SWP_NOSIZE;
    bool clientMoved = moved || oldClient.left != w.client.left || oldClient.top != w.client.top;
    bool clientSized = (oldClient.right - oldClient.left) != (w.client.right - w.client.left) ||
                       (oldClient.bottom - oldClient.top) != (w.client.bottom - w.client.top);
    if (!clientMoved)
        done.flags |= SWP_NOCLIENTMOVE;
    if (!clientSized)
        done.flags |= SWP_NOCLIENTSIZE;
    if (!moved)
        done.flags |= SWP_NOMOVE;
    if (!sized)
        done.flags |= SWP_NOSIZE;
    if (~done.flags & (SWP_NOMOVE | SWP_NOSIZE) || restacked || wasVisible != nowVisible ||
        (flags & SWP_FRAMECHANGED))
        s.Send(hwnd, WM_WINDOWPOSCHANGED, 0, LPARAM(&done));
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    MQ_UI_THREAD_ONLY();
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
    MQ_UI_THREAD_ONLY();
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL ShowWindow(HWND hwnd, int cmd) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    auto held = s.Hold(hwnd);
    if (!held)
        return FALSE;
    WindowRecord& w = *held;
    BOOL wasVisible = (w.style & WS_VISIBLE) ? TRUE : FALSE;
    bool topLevel = !w.parent;
    auto showFlag = [&](bool show) {
        if (bool(wasVisible) != show)
            s.Send(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    };
    constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    switch (cmd) {
    case SW_HIDE:
        if (!wasVisible)
            return FALSE;
        showFlag(false);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, kKeep | SWP_HIDEWINDOW | SWP_NOACTIVATE);
        return wasVisible;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        if (!topLevel)
            break;
        showFlag(true);
        if (!w.minimized) {
            if (!w.maximized)
                w.normalRect = w.rect;
            w.minimized = true;
            if (s.capture && (s.capture == hwnd || IsChild(hwnd, s.capture)))
                s.ReleaseCaptureFrom(s.capture, nullptr);
            w.style |= WS_VISIBLE;
            s.NotifyTopLevelChanged(hwnd);
            s.Send(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
            if (s.active == hwnd)
                ActivateOtherThan(hwnd);
        } else if (!wasVisible) {
            w.style |= WS_VISIBLE;
            s.NotifyTopLevelChanged(hwnd);
        }
        return wasVisible;
    case SW_MAXIMIZE: {
        if (!topLevel)
            break;
        showFlag(true);
        if (!w.maximized && !w.minimized)
            w.normalRect = w.rect;
        w.minimized = false;
        w.maximized = true;
        RECT work{};
        SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        MINMAXINFO mmi{};
        int f = GetSystemMetrics(SM_CXFRAME);
        mmi.ptMaxPosition = POINT{work.left - f, work.top - f};
        mmi.ptMaxSize = POINT{work.right - work.left + 2 * f, work.bottom - work.top + 2 * f};
        mmi.ptMaxTrackSize = mmi.ptMaxSize;
        s.Send(hwnd, WM_GETMINMAXINFO, 0, LPARAM(&mmi));
        SetWindowPos(hwnd, HWND_TOP, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x,
                     mmi.ptMaxSize.y, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
        return wasVisible;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        if (topLevel && (w.minimized || w.maximized)) {
            showFlag(true);
            bool wasMin = w.minimized;
            w.minimized = false;
            w.maximized = false;
            RECT n = w.normalRect;
            if (wasMin && w.rect.left == n.left && w.rect.top == n.top && w.rect.right == n.right &&
                w.rect.bottom == n.bottom) {
                w.style |= WS_VISIBLE;
                RedrawWindow(hwnd, nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
                s.NotifyTopLevelChanged(hwnd);
                RECT c = w.client;
                s.Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
                if (CanActivate(hwnd))
                    s.Activate(hwnd, WA_ACTIVE);
            } else {
                SetWindowPos(hwnd, HWND_TOP, n.left, n.top, n.right - n.left, n.bottom - n.top,
                             SWP_SHOWWINDOW | SWP_FRAMECHANGED);
            }
            return wasVisible;
        }
        break;
    default:
        break;
    }
    // Plain show.
    showFlag(true);
    bool activate = topLevel && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE;
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 kKeep | SWP_SHOWWINDOW | (activate ? 0 : SWP_NOACTIVATE) | (topLevel && activate ? 0 : 0));
    if (activate && s.Find(hwnd) && topLevel && !wasVisible)
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return wasVisible;
}

// The window tree: parents, children, owners and the z-order of siblings.
#include "platform/ui/system/WindowSystem.h"

#include "platform/ui/system/WindowTree.h"
#include "platform/ui/system/UiThread.h"

#include <algorithm>
#include <cairo.h>

using namespace ui;

namespace {

WindowSystem& Sys() {
    return WindowSystem::Get();
}

} // namespace

namespace ui {

void LinkIntoZOrder(WindowRecord& w) {
    Sys().paintQueue.TreeChanged();
    std::vector<HWND>& list = Sys().SiblingsOf(w);
    if (w.parent) {
        // A new child goes below its older siblings, so z-order is creation order.
        list.push_back(w.handle);
        return;
    }
    auto pos = list.begin();
    if (!(w.exStyle & WS_EX_TOPMOST)) {
        while (pos != list.end()) {
            WindowRecord* o = Sys().Find(*pos);
            if (!o || !(o->exStyle & WS_EX_TOPMOST))
                break;
            ++pos;
        }
    }
    list.insert(pos, w.handle);
}

void UnlinkFromZOrder(WindowRecord& w) {
    Sys().paintQueue.TreeChanged();
    std::vector<HWND>& list = Sys().SiblingsOf(w);
    list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
}

void CollectTree(HWND hwnd, std::vector<HWND>& out) {
    out.push_back(hwnd);
    if (WindowRecord* w = Sys().Find(hwnd)) {
        std::vector<HWND> kids = w->children;
        for (HWND c : kids)
            CollectTree(c, out);
    }
}

} // namespace ui

BOOL IsWindow(HWND hwnd) {
    MQ_UI_THREAD_ONLY();
    return Sys().Find(hwnd) != nullptr;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    MQ_UI_THREAD_ONLY();
    WindowRecord* w = Sys().Find(hwnd);
    while (w && w->parent) {
        if (w->parent == parent)
            return TRUE;
        w = Sys().Find(w->parent);
    }
    return FALSE;
}

HWND GetParent(HWND hwnd) {
    MQ_UI_THREAD_ONLY();
    WindowRecord* w = Sys().Find(hwnd);
    if (!w)
        return nullptr;
    if (w->style & WS_CHILD)
        return w->parent;
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND SetParent(HWND child, HWND newParent) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    WindowRecord* w = s.Find(child);
    if (!w || (newParent && !s.Find(newParent)) || newParent == child || IsChild(child, newParent))
        return nullptr;
    HWND old = w->parent;
    POINT screen = s.WindowOriginOnScreen(*w);
    bool visible = w->style & WS_VISIBLE;
    if (visible)
        ShowWindow(child, SW_HIDE);
    UnlinkFromZOrder(*w);
    if (!old && w->surface) {
        cairo_surface_destroy(w->surface);
        w->surface = nullptr;
        s.NotifyTopLevelChanged(child);
    }
    w->parent = newParent;
    int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    if (newParent) {
        w->style = (w->style | WS_CHILD) & ~WS_POPUP;
        POINT pc = s.ClientOriginOnScreen(*s.Find(newParent));
        w->rect = RECT{screen.x - pc.x, screen.y - pc.y, screen.x - pc.x + width, screen.y - pc.y + height};
    } else {
        w->style &= ~WS_CHILD;
        w->rect = RECT{screen.x, screen.y, screen.x + width, screen.y + height};
    }
    LinkIntoZOrder(*w);
    if (!newParent)
        s.EnsureSurface(*w);
    if (visible)
        ShowWindow(child, SW_SHOWNA);
    return old ? old : GetDesktopWindow();
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    MQ_UI_THREAD_ONLY();
    WindowRecord* w = Sys().Find(hwnd);
    if (!w)
        return nullptr;
    switch (flags) {
    case GA_PARENT:
        return w->parent ? w->parent : GetDesktopWindow();
    case GA_ROOT:
        return Sys().TopLevelOf(hwnd);
    case GA_ROOTOWNER: {
        HWND r = Sys().TopLevelOf(hwnd);
        while (WindowRecord* rr = Sys().Find(r)) {
            if (!rr->owner)
                break;
            r = rr->owner;
        }
        return r;
    }
    }
    return nullptr;
}

HWND GetDesktopWindow() {
    return HandleFromValue(kDesktopHandle);
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    MQ_UI_THREAD_ONLY();
    auto& s = Sys();
    if (HandleValue(hwnd) == kDesktopHandle) {
        if (cmd == GW_CHILD)
            return s.topLevels.empty() ? nullptr : s.topLevels.front();
        return nullptr;
    }
    WindowRecord* w = s.Find(hwnd);
    if (!w)
        return nullptr;
    if (cmd == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (cmd == GW_OWNER)
        return w->owner;
    std::vector<HWND>& list = s.SiblingsOf(*w);
    auto it = std::find(list.begin(), list.end(), hwnd);
    if (it == list.end())
        return nullptr;
    switch (cmd) {
    case GW_HWNDFIRST:
        return list.front();
    case GW_HWNDLAST:
        return list.back();
    case GW_HWNDNEXT:
        return (it + 1) == list.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return it == list.begin() ? nullptr : *(it - 1);
    }
    return nullptr;
}

HWND GetTopWindow(HWND hwnd) {
    MQ_UI_THREAD_ONLY();
    return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD);
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    MQ_UI_THREAD_ONLY();
    std::vector<HWND> all;
    if (WindowRecord* p = Sys().Find(parent))
        for (HWND c : p->children)
            CollectTree(c, all);
    for (HWND h : all)
        if (IsWindow(h) && !proc(h, lParam))
            return FALSE;
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    MQ_UI_THREAD_ONLY();
    std::vector<HWND> list = Sys().topLevels;
    for (HWND h : list)
        if (IsWindow(h) && !proc(h, lParam))
            return FALSE;
    return TRUE;
}

HWND FindWindow(const char* className, const char* windowName) {
    MQ_UI_THREAD_ONLY();
    for (HWND h : Sys().topLevels) {
        WindowRecord* w = Sys().Find(h);
        if (!w)
            continue;
        if (className && !EqualNoCase(w->cls->name, className))
            continue;
        if (windowName && w->text != windowName)
            continue;
        return h;
    }
    return nullptr;
}

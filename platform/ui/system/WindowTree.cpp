// Window classes, creation and destruction, the window tree, properties and geometry.
#include "platform/ui/system/WindowSystem.h"

#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/Region.h"

#include <algorithm>
#include <cairo.h>
#include <cctype>
#include <cstring>

namespace ui {

WindowRecord::~WindowRecord() {
    if (surface)
        cairo_surface_destroy(surface);
    if (temporary && GetWindowObjectHooks().releaseTemporary)
        GetWindowObjectHooks().releaseTemporary(temporary);
}

std::string FoldCase(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        c = char(std::tolower((unsigned char)c));
    return out;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    return FoldCase(a) == FoldCase(b);
}

WindowSystem& WindowSystem::Get() {
    static WindowSystem system;
    return system;
}

WindowRecord* WindowSystem::Find(HWND hwnd) const {
    auto it = windows.find(HandleValue(hwnd));
    return it == windows.end() ? nullptr : it->second.get();
}

std::shared_ptr<WindowRecord> WindowSystem::Hold(HWND hwnd) const {
    auto it = windows.find(HandleValue(hwnd));
    return it == windows.end() ? nullptr : it->second;
}

std::shared_ptr<WindowClassRecord> WindowSystem::FindClass(const char* name) {
    if (!name)
        return nullptr;
    if (IS_INTRESOURCE(name)) {
        ATOM atom = ATOM(reinterpret_cast<uintptr_t>(name));
        for (auto& [key, cls] : classes)
            if (cls->atom == atom)
                return cls;
        return nullptr;
    }
    auto it = classes.find(FoldCase(name));
    return it == classes.end() ? nullptr : it->second;
}

std::vector<HWND>& WindowSystem::SiblingsOf(WindowRecord& w) {
    if (w.parent) {
        if (WindowRecord* p = Find(w.parent))
            return p->children;
    }
    return topLevels;
}

HWND WindowSystem::TopLevelOf(HWND hwnd) const {
    WindowRecord* w = Find(hwnd);
    while (w && w->parent)
        w = Find(w->parent);
    return w ? w->handle : nullptr;
}

POINT WindowSystem::WindowOriginOnScreen(const WindowRecord& w) const {
    if (!w.parent)
        return POINT{w.rect.left, w.rect.top};
    WindowRecord* p = Find(w.parent);
    if (!p)
        return POINT{w.rect.left, w.rect.top};
    POINT o = ClientOriginOnScreen(*p);
    return POINT{o.x + w.rect.left, o.y + w.rect.top};
}

POINT WindowSystem::ClientOriginOnScreen(const WindowRecord& w) const {
    POINT o = WindowOriginOnScreen(w);
    return POINT{o.x + w.client.left, o.y + w.client.top};
}

POINT WindowSystem::WindowOriginOnSurface(const WindowRecord& w) const {
    WindowRecord* top = Find(TopLevelOf(w.handle));
    POINT o = WindowOriginOnScreen(w);
    if (!top)
        return o;
    return POINT{o.x - top->rect.left, o.y - top->rect.top};
}

bool WindowSystem::IsReallyVisible(const WindowRecord& w) const {
    const WindowRecord* r = &w;
    while (r) {
        if (!(r->style & WS_VISIBLE))
            return false;
        if (!r->parent)
            return !r->minimized;
        r = Find(r->parent);
    }
    return false;
}

RectSet WindowSystem::VisibleRegion(const WindowRecord& w, bool clientOnly, bool clipChildren) const {
    RectSet result;
    if (!IsReallyVisible(w))
        return result;
    int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
    result.Add(clientOnly ? w.client : RECT{0, 0, width, height});
    if (w.hasRegion)
        result.Intersect(w.region);
    // Walk up: clip to each parent's client area and to the siblings above that clip.
    const WindowRecord* cur = &w;
    int dx = 0, dy = 0; // from cur's window coordinates to w's window coordinates
    while (cur->parent) {
        const WindowRecord* parent = Find(cur->parent);
        if (!parent)
            break;
        // cur's origin in parent client coordinates is cur->rect.left/top.
        int ox = -cur->rect.left + dx, oy = -cur->rect.top + dy; // parent client -> w window
        if (cur->style & WS_CLIPSIBLINGS) {
            for (HWND s : parent->children) {
                if (s == cur->handle)
                    break;
                const WindowRecord* sr = Find(s);
                if (!sr || !(sr->style & WS_VISIBLE))
                    continue;
                RectSet sib(
                    RectOffset(RECT{0, 0, sr->rect.right - sr->rect.left, sr->rect.bottom - sr->rect.top},
                               sr->rect.left + ox, sr->rect.top + oy));
                if (sr->hasRegion) {
                    RectSet reg = sr->region;
                    reg.Offset(sr->rect.left + ox, sr->rect.top + oy);
                    sib.Intersect(reg);
                }
                result.Subtract(sib);
            }
        }
        RECT pc = parent->client;
        int pw = pc.right - pc.left, ph = pc.bottom - pc.top;
        result.Intersect(RECT{ox, oy, ox + pw, oy + ph});
        if (parent->hasRegion) {
            RectSet reg = parent->region;
            reg.Offset(ox - parent->client.left, oy - parent->client.top);
            result.Intersect(reg);
        }
        dx = ox - parent->client.left;
        dy = oy - parent->client.top;
        cur = parent;
    }
    if (clipChildren && (w.style & WS_CLIPCHILDREN)) {
        for (HWND c : w.children) {
            const WindowRecord* cr = Find(c);
            if (!cr || !(cr->style & WS_VISIBLE))
                continue;
            RectSet child(
                RectOffset(RECT{0, 0, cr->rect.right - cr->rect.left, cr->rect.bottom - cr->rect.top},
                           cr->rect.left + w.client.left, cr->rect.top + w.client.top));
            if (cr->hasRegion) {
                RectSet reg = cr->region;
                reg.Offset(cr->rect.left + w.client.left, cr->rect.top + w.client.top);
                child.Intersect(reg);
            }
            result.Subtract(child);
        }
    }
    return result;
}

void WindowSystem::RecalcClient(WindowRecord& w) {
    NCCALCSIZE_PARAMS p{};
    p.rgrc[0] = RECT{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
    Send(w.handle, WM_NCCALCSIZE, FALSE, LPARAM(&p.rgrc[0]));
    RECT c = p.rgrc[0];
    if (c.right < c.left)
        c.right = c.left;
    if (c.bottom < c.top)
        c.bottom = c.top;
    w.client = c;
}

void WindowSystem::EnsureSurface(WindowRecord& w) {
    if (w.parent)
        return;
    int width = std::max<LONG>(1, w.rect.right - w.rect.left);
    int height = std::max<LONG>(1, w.rect.bottom - w.rect.top);
    if (w.surface && cairo_image_surface_get_width(w.surface) == width &&
        cairo_image_surface_get_height(w.surface) == height)
        return;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(s);
    if (w.surface) {
        // Keep what was drawn; the rest is repainted.
        cairo_set_source_surface(cr, w.surface, 0, 0);
        cairo_paint(cr);
        cairo_surface_destroy(w.surface);
    } else {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    w.surface = s;
    NotifyTopLevelChanged(w.handle);
}

void WindowSystem::NotifyTopLevelChanged(HWND hwnd) {
    if (backend && hwnd && !Find(hwnd)->parent)
        backend->TopLevelChanged(hwnd);
}

} // namespace ui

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

void LinkIntoZOrder(WindowRecord& w) {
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

void Unlink(WindowRecord& w) {
    std::vector<HWND>& list = Sys().SiblingsOf(w);
    list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
}

void Collect(HWND hwnd, std::vector<HWND>& out) {
    out.push_back(hwnd);
    if (WindowRecord* w = Sys().Find(hwnd)) {
        std::vector<HWND> kids = w->children;
        for (HWND c : kids)
            Collect(c, out);
    }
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
    for (auto& [value, other] : s.windows)
        if (other->lastActivePopup == hwnd)
            other->lastActivePopup = nullptr;
    Unlink(w);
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

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !*wc->lpszClassName)
        return 0;
    auto& s = Sys();
    std::string key = FoldCase(wc->lpszClassName);
    if (s.classes.count(key))
        return 0;
    auto cls = std::make_shared<WindowClassRecord>();
    cls->name = wc->lpszClassName;
    cls->style = wc->style;
    cls->proc = wc->lpfnWndProc;
    cls->instance = wc->hInstance;
    cls->icon = wc->hIcon;
    cls->cursor = wc->hCursor;
    cls->background = wc->hbrBackground;
    cls->atom = s.nextAtom++;
    s.classes[key] = cls;
    return cls->atom;
}

BOOL UnregisterClass(const char* className, HINSTANCE) {
    auto cls = Sys().FindClass(className);
    if (!cls)
        return FALSE;
    for (auto& [v, w] : Sys().windows)
        if (w->cls == cls)
            return FALSE;
    Sys().classes.erase(FoldCase(cls->name));
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, const char* className, WNDCLASS* wc) {
    auto cls = Sys().FindClass(className);
    if (!cls || !wc)
        return FALSE;
    wc->style = cls->style;
    wc->lpfnWndProc = cls->proc ? cls->proc : DefWindowProc;
    wc->hInstance = cls->instance;
    wc->hIcon = cls->icon;
    wc->hCursor = cls->cursor;
    wc->hbrBackground = cls->background;
    wc->lpszMenuName = nullptr;
    wc->lpszClassName = cls->name.c_str();
    return TRUE;
}

std::string GetClassNameOf(HWND hwnd) {
    WindowRecord* w = Sys().Find(hwnd);
    return w && w->cls ? w->cls->name : std::string();
}

int GetClassName(HWND hwnd, char* buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    std::string n = GetClassNameOf(hwnd);
    int len = std::min<int>(int(n.size()), size - 1);
    std::memcpy(buffer, n.data(), size_t(len));
    buffer[len] = 0;
    return len;
}

DWORD GetClassLong(HWND hwnd, int index) {
    constexpr int GCL_STYLE = -26;
    WindowRecord* w = Sys().Find(hwnd);
    if (!w || !w->cls)
        return 0;
    return index == GCL_STYLE ? w->cls->style : 0;
}

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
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
    auto& s = Sys();
    auto held = s.Hold(hwnd);
    if (!held || held->destroying)
        return FALSE;
    WindowRecord& w = *held;
    std::vector<HWND> tree;
    Collect(hwnd, tree);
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

BOOL IsWindow(HWND hwnd) {
    return Sys().Find(hwnd) != nullptr;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    WindowRecord* w = Sys().Find(hwnd);
    while (w && w->parent) {
        if (w->parent == parent)
            return TRUE;
        w = Sys().Find(w->parent);
    }
    return FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    WindowRecord* w = Sys().Find(hwnd);
    while (w) {
        if (!(w->style & WS_VISIBLE))
            return FALSE;
        if (!w->parent)
            return TRUE;
        w = Sys().Find(w->parent);
    }
    return FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    WindowRecord* w = Sys().Find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND hwnd) {
    WindowRecord* w = Sys().Find(hwnd);
    return w && w->minimized;
}

BOOL IsZoomed(HWND hwnd) {
    WindowRecord* w = Sys().Find(hwnd);
    return w && w->maximized;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    auto& s = Sys();
    WindowRecord* w = s.Find(hwnd);
    if (!w)
        return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (bool(enable) == !wasDisabled)
        return wasDisabled;
    if (!enable) {
        w->style |= WS_DISABLED;
        // A disabled window keeps neither the focus nor the capture.
        if (s.focus && (s.focus == hwnd || IsChild(hwnd, s.focus))) {
            HWND old = s.focus;
            s.focus = nullptr;
            s.Send(old, WM_KILLFOCUS, 0, 0);
        }
        if (s.capture && (s.capture == hwnd || IsChild(hwnd, s.capture)))
            s.ReleaseCaptureFrom(s.capture, nullptr);
    } else {
        w->style &= ~WS_DISABLED;
    }
    s.Send(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

HWND GetParent(HWND hwnd) {
    WindowRecord* w = Sys().Find(hwnd);
    if (!w)
        return nullptr;
    if (w->style & WS_CHILD)
        return w->parent;
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND SetParent(HWND child, HWND newParent) {
    auto& s = Sys();
    WindowRecord* w = s.Find(child);
    if (!w || (newParent && !s.Find(newParent)) || newParent == child || IsChild(child, newParent))
        return nullptr;
    HWND old = w->parent;
    POINT screen = s.WindowOriginOnScreen(*w);
    bool visible = w->style & WS_VISIBLE;
    if (visible)
        ShowWindow(child, SW_HIDE);
    Unlink(*w);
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

namespace {
// The desktop is a pseudo-window: handle value 0x10000, the parent of top-level windows.
constexpr uintptr_t kDesktopHandle = 0x10000;
} // namespace

HWND GetDesktopWindow() {
    return HandleFromValue(kDesktopHandle);
}

HWND GetWindow(HWND hwnd, UINT cmd) {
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
    return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD);
}

HWND GetDlgItem(HWND parent, int id) {
    WindowRecord* p = Sys().Find(parent);
    if (!p)
        return nullptr;
    for (HWND c : p->children)
        if (WindowRecord* w = Sys().Find(c); w && int(w->id) == id)
            return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    WindowRecord* w = Sys().Find(hwnd);
    return w && w->parent ? int(w->id) : 0;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    WindowRecord* w = Sys().Find(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return LONG_PTR(w->style);
    case GWL_EXSTYLE:
        return LONG_PTR(w->exStyle);
    case GWL_ID:
        return LONG_PTR(w->id);
    case GWL_USERDATA:
        return w->userData;
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc ? w->proc : DefWindowProc);
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
        return LONG_PTR(HandleValue(w->parent ? w->parent : w->owner));
    }
    return 0;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    WindowRecord* w = Sys().Find(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWL_STYLE:
        // Visibility changes only through ShowWindow and friends.
        w->style = (DWORD(value) & ~WS_VISIBLE) | (w->style & WS_VISIBLE);
        break;
    case GWL_EXSTYLE:
        w->exStyle = DWORD(value);
        break;
    case GWL_ID:
        w->id = UINT_PTR(value);
        break;
    case GWL_USERDATA:
        w->userData = value;
        break;
    case GWL_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWL_HWNDPARENT:
        if (!w->parent)
            w->owner = HandleFromValue(uintptr_t(value));
        break;
    default:
        return 0;
    }
    return old;
}

BOOL SetWindowText(HWND hwnd, const char* text) {
    return Sys().Find(hwnd) ? BOOL(Sys().Send(hwnd, WM_SETTEXT, 0, LPARAM(text ? text : ""))) : FALSE;
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = 0;
    return int(Sys().Send(hwnd, WM_GETTEXT, WPARAM(size), LPARAM(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    return int(Sys().Send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

std::string GetWindowTextOf(HWND hwnd) {
    int len = GetWindowTextLength(hwnd);
    std::string out(size_t(len) + 1, '\0');
    int got = GetWindowText(hwnd, out.data(), len + 1);
    out.resize(size_t(std::max(0, got)));
    return out;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    std::vector<HWND> all;
    if (WindowRecord* p = Sys().Find(parent))
        for (HWND c : p->children)
            Collect(c, all);
    for (HWND h : all)
        if (IsWindow(h) && !proc(h, lParam))
            return FALSE;
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    std::vector<HWND> list = Sys().topLevels;
    for (HWND h : list)
        if (IsWindow(h) && !proc(h, lParam))
            return FALSE;
    return TRUE;
}

HWND FindWindow(const char* className, const char* windowName) {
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

BOOL SetProp(HWND hwnd, const char* name, HANDLE data) {
    WindowRecord* w = Sys().Find(hwnd);
    if (!w || !name)
        return FALSE;
    for (auto& [key, value] : w->props)
        if (EqualNoCase(key, name)) {
            value = data;
            return TRUE;
        }
    w->props.emplace_back(name, data);
    if (!w->parent && GetProcessWindowHooks().propertyChanged)
        GetProcessWindowHooks().propertyChanged(hwnd, name, true);
    return TRUE;
}

HANDLE GetProp(HWND hwnd, const char* name) {
    WindowRecord* w = Sys().Find(hwnd);
    if (!w || !name)
        return nullptr;
    for (auto& [key, value] : w->props)
        if (EqualNoCase(key, name))
            return value;
    return nullptr;
}

HANDLE RemoveProp(HWND hwnd, const char* name) {
    WindowRecord* w = Sys().Find(hwnd);
    if (!w || !name)
        return nullptr;
    for (auto it = w->props.begin(); it != w->props.end(); ++it)
        if (EqualNoCase(it->first, name)) {
            HANDLE v = it->second;
            const std::string removed = it->first;
            w->props.erase(it);
            if (!w->parent && GetProcessWindowHooks().propertyChanged)
                GetProcessWindowHooks().propertyChanged(hwnd, removed, false);
            return v;
        }
    return nullptr;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    auto& s = Sys();
    if (!rect)
        return FALSE;
    if (HandleValue(hwnd) == kDesktopHandle) {
        *rect = s.backend ? s.backend->ScreenRect() : RECT{};
        return TRUE;
    }
    WindowRecord* w = s.Find(hwnd);
    if (!w)
        return FALSE;
    POINT o = s.WindowOriginOnScreen(*w);
    *rect = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    auto& s = Sys();
    if (!rect)
        return FALSE;
    if (HandleValue(hwnd) == kDesktopHandle) {
        RECT r = s.backend ? s.backend->ScreenRect() : RECT{};
        *rect = RECT{0, 0, r.right - r.left, r.bottom - r.top};
        return TRUE;
    }
    WindowRecord* w = s.Find(hwnd);
    if (!w)
        return FALSE;
    *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    if (!point)
        return FALSE;
    if (HandleValue(hwnd) == kDesktopHandle)
        return TRUE;
    WindowRecord* w = Sys().Find(hwnd);
    if (!w)
        return FALSE;
    POINT o = Sys().ClientOriginOnScreen(*w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    if (!point)
        return FALSE;
    if (HandleValue(hwnd) == kDesktopHandle)
        return TRUE;
    WindowRecord* w = Sys().Find(hwnd);
    if (!w)
        return FALSE;
    POINT o = Sys().ClientOriginOnScreen(*w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    POINT a{}, b{};
    ClientToScreen(from ? from : GetDesktopWindow(), &a);
    ClientToScreen(to ? to : GetDesktopWindow(), &b);
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return int(MAKELONG(WORD(dx), WORD(dy)));
}

namespace {

bool ContainsScreenPoint(const WindowRecord& w, POINT screen) {
    POINT o = Sys().WindowOriginOnScreen(w);
    POINT local{screen.x - o.x, screen.y - o.y};
    RECT r{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
    if (!RectContains(r, local))
        return false;
    return !w.hasRegion || w.region.Contains(local);
}

HWND DeepestChildAt(HWND hwnd, POINT screen, bool skipDisabled) {
    WindowRecord* w = Sys().Find(hwnd);
    if (!w)
        return nullptr;
    POINT co = Sys().ClientOriginOnScreen(*w);
    RECT client = RectOffset(RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top},
                             co.x, co.y);
    if (!RectContains(client, screen))
        return hwnd;
    for (HWND c : w->children) {
        WindowRecord* cr = Sys().Find(c);
        if (!cr || !(cr->style & WS_VISIBLE) || !ContainsScreenPoint(*cr, screen))
            continue;
        if (skipDisabled && (cr->style & WS_DISABLED))
            return hwnd; // the parent takes input over a disabled child
        if (cr->exStyle & WS_EX_TRANSPARENT)
            continue;
        return DeepestChildAt(c, screen, skipDisabled);
    }
    return hwnd;
}

} // namespace

HWND TopLevelAt(POINT screen) {
    for (HWND t : Sys().topLevels) {
        WindowRecord* w = Sys().Find(t);
        if (w && (w->style & WS_VISIBLE) && !w->minimized && ContainsScreenPoint(*w, screen))
            return t;
    }
    return nullptr;
}

HWND WindowFromPoint(POINT screenPoint) {
    HWND top = TopLevelAt(screenPoint);
    return top ? DeepestChildAt(top, screenPoint, true) : nullptr;
}

HWND ChildWindowFromPointEx(HWND parent, POINT clientPoint, UINT flags) {
    WindowRecord* p = Sys().Find(parent);
    if (!p)
        return nullptr;
    RECT client{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
    if (!RectContains(client, clientPoint))
        return nullptr;
    POINT screen = clientPoint;
    ClientToScreen(parent, &screen);
    for (HWND c : p->children) {
        WindowRecord* cr = Sys().Find(c);
        if (!cr)
            continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(cr->style & WS_VISIBLE))
            continue;
        if ((flags & CWP_SKIPDISABLED) && (cr->style & WS_DISABLED))
            continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (cr->exStyle & WS_EX_TRANSPARENT))
            continue;
        if (ContainsScreenPoint(*cr, screen))
            return c;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
    return ChildWindowFromPointEx(parent, clientPoint, CWP_ALL);
}

BOOL GetWindowPlacementRect(HWND hwnd, RECT* normal) {
    WindowRecord* w = Sys().Find(hwnd);
    if (!w || !normal)
        return FALSE;
    *normal = (w->minimized || w->maximized) ? w->normalRect : w->rect;
    return TRUE;
}

BOOL SetWindowRegionRects(HWND hwnd, const RECT* rects, int count, BOOL redraw) {
    auto& s = Sys();
    WindowRecord* w = s.Find(hwnd);
    if (!w || count < 0 || (count > 0 && !rects))
        return FALSE;
    RECT before = w->rect;
    w->hasRegion = true;
    w->region.Clear();
    for (int i = 0; i < count; ++i)
        w->region.Add(rects[i]);
    if (w->parent)
        s.InvalidateParentArea(*w, before);
    else
        s.NotifyTopLevelChanged(hwnd);
    if (redraw)
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
    if (!Sys().Find(hwnd))
        return 0;
    if (!region)
        return ClearWindowRegion(hwnd, redraw);
    auto* r = gfx::HandleTable::instance().get<gfx::Region>(region, gfx::ObjectKind::Region);
    if (!r)
        return 0;
    std::vector<RECT> rects = r->rects;
    DeleteObject(region); // the window owns the region now
    return SetWindowRegionRects(hwnd, rects.data(), int(rects.size()), redraw);
}

BOOL ClearWindowRegion(HWND hwnd, BOOL redraw) {
    auto& s = Sys();
    WindowRecord* w = s.Find(hwnd);
    if (!w)
        return FALSE;
    w->hasRegion = false;
    w->region.Clear();
    if (!w->parent)
        s.NotifyTopLevelChanged(hwnd);
    if (redraw)
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

bool GetWindowRegionRects(HWND hwnd, RECT* out, int capacity, int* count) {
    WindowRecord* w = Sys().Find(hwnd);
    if (!w || !w->hasRegion)
        return false;
    const auto& rects = w->region.Rects();
    int n = std::min<int>(capacity, int(rects.size()));
    for (int i = 0; i < n; ++i)
        out[i] = rects[size_t(i)];
    if (count)
        *count = int(rects.size());
    return true;
}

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

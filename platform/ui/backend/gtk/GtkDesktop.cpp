#include "platform/ui/backend/gtk/GtkDesktop.h"

#include "platform/base/Memory.h"
#include "platform/ui/system/Clipboard.h"
#include "platform/ui/system/DesktopInput.h"
#include "platform/ui/system/ExternalDrag.h"
#include "platform/ui/system/Window.h"
#include "platform/ui/backend/gtk/KeyMapping.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <gtk/gtk.h>
#include <vector>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

struct GtkDesktop::Native {
    GtkDesktop* desktop = nullptr;
    HWND hwnd = nullptr;
    GtkWidget* window = nullptr;
    GtkWidget* area = nullptr;
    GtkIMContext* im = nullptr;
    bool popup = false; // shown without the window manager and never activated
    bool shown = false;
    bool iconified = false;
    RECT rect{};
    double scrollRest = 0; // smooth scrolling below one notch
    std::string title;
};

namespace {

POINT RootPoint(double x, double y) {
    return POINT{int32_t(std::lround(x)), int32_t(std::lround(y))};
}

const char* CursorName(UINT shape) {
    switch (shape) {
    case 32513:
        return "text";
    case 32514:
        return "wait";
    case 32515:
        return "crosshair";
    case 32516:
        return "up-arrow";
    case 32642:
        return "nwse-resize";
    case 32643:
        return "nesw-resize";
    case 32644:
        return "ew-resize";
    case 32645:
        return "ns-resize";
    case 32646:
        return "move";
    case 32648:
        return "not-allowed";
    case 32649:
        return "pointer";
    case 32650:
        return "progress";
    }
    return "default";
}

// Whether a window manager runs that can minimise windows; without one a minimised window
// is hidden instead.
bool CanIconify() {
#ifdef GDK_WINDOWING_X11
    GdkScreen* screen = gdk_display_get_default_screen(gdk_display_get_default());
    if (GDK_IS_X11_SCREEN(screen))
        return gdk_x11_screen_supports_net_wm_hint(screen,
                                                   gdk_atom_intern_static_string("_NET_WM_STATE_HIDDEN"));
#endif
    return true;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

// GTK's signal handlers, with access to the desktop.
struct GtkDesktopEvents {
    using Native = GtkDesktop::Native;

    static gboolean Draw(GtkWidget*, cairo_t* cr, gpointer data) {
        auto* n = static_cast<Native*>(data);
        if (cairo_surface_t* s = GetTopLevelSurface(n->hwnd)) {
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(cr, s, 0, 0);
            cairo_paint(cr);
        }
        return TRUE;
    }

    static POINT Confined(Native* n, POINT p, GdkDevice* device) { return Confined(n->desktop, p, device); }

    static POINT Confined(GtkDesktop* d, POINT p, GdkDevice* device) {
        if (!d->clipped_)
            return p;
        POINT q{std::clamp(p.x, d->clip_.left, std::max(d->clip_.left, d->clip_.right - 1)),
                std::clamp(p.y, d->clip_.top, std::max(d->clip_.top, d->clip_.bottom - 1))};
        if ((q.x != p.x || q.y != p.y) && device)
            gdk_device_warp(device, gdk_display_get_default_screen(gdk_display_get_default()), q.x, q.y);
        return q;
    }

    static gboolean Button(GtkWidget*, GdkEventButton* e, gpointer data) {
        auto* n = static_cast<Native*>(data);
        // Double clicks are made by the window system from time and place.
        if (e->type != GDK_BUTTON_PRESS && e->type != GDK_BUTTON_RELEASE)
            return TRUE;
        MouseButton b;
        switch (e->button) {
        case 1:
            b = MouseButton::Left;
            break;
        case 2:
            b = MouseButton::Middle;
            break;
        case 3:
            b = MouseButton::Right;
            break;
        default:
            return TRUE;
        }
        const POINT p = Confined(n, RootPoint(e->x_root, e->y_root), e->device);
        DesktopMouseMove(p);
        DesktopMouseButton(p, b, e->type == GDK_BUTTON_PRESS);
        return TRUE;
    }

    static gboolean Motion(GtkWidget*, GdkEventMotion* e, gpointer data) {
        auto* n = static_cast<Native*>(data);
        DesktopMouseMove(Confined(n, RootPoint(e->x_root, e->y_root), e->device));
        return TRUE;
    }

    static gboolean Scroll(GtkWidget*, GdkEventScroll* e, gpointer data) {
        auto* n = static_cast<Native*>(data);
        int notches = 0;
        if (e->direction == GDK_SCROLL_UP)
            notches = 1;
        else if (e->direction == GDK_SCROLL_DOWN)
            notches = -1;
        else if (e->direction == GDK_SCROLL_SMOOTH) {
            n->scrollRest -= e->delta_y;
            notches = int(n->scrollRest);
            n->scrollRest -= notches;
        }
        if (notches)
            DesktopMouseWheel(RootPoint(e->x_root, e->y_root), notches);
        return TRUE;
    }

    static gboolean Key(GtkWidget*, GdkEventKey* e, gpointer data) {
        auto* n = static_cast<Native*>(data);
        const bool down = e->type == GDK_KEY_PRESS;
        guint base = e->keyval;
        gdk_keymap_translate_keyboard_state(gdk_keymap_get_for_display(gdk_display_get_default()),
                                            e->hardware_keycode, GdkModifierType(0), e->group, &base, nullptr,
                                            nullptr, nullptr);
        const KeyMapping m = MapKey(base, e->keyval, e->state & GDK_SHIFT_MASK);
        if (m.virtualKey) {
            DesktopKey(m.virtualKey, down);
            return TRUE;
        }
        // Everything else goes through the input method, whose committed text arrives as
        // characters; a key it does not take gives its character directly.
        if (n->im && n->desktop->imOpen_ && gtk_im_context_filter_keypress(n->im, e))
            return TRUE;
        if (down && m.text) {
            char buf[8] = {};
            g_unichar_to_utf8(gunichar(m.text), buf);
            DesktopText(buf);
        }
        return TRUE;
    }

    // Events of no window of ours (the confining window, while the pointer is outside our
    // windows) still move our pointer; everything else goes to GTK.
    static void Dispatch(GdkEvent* e, gpointer data) {
        auto* d = static_cast<GtkDesktop*>(data);
        if (d->confine_ && e->any.window == d->confine_) {
            if (e->type == GDK_MOTION_NOTIFY)
                DesktopMouseMove(
                    Confined(d, RootPoint(e->motion.x_root, e->motion.y_root), e->motion.device));
            return;
        }
        gtk_main_do_event(e);
    }

    static DWORD EffectOf(GdkDragAction a) {
        DWORD e = 0;
        if (a & GDK_ACTION_COPY)
            e |= DROPEFFECT_COPY;
        if (a & GDK_ACTION_MOVE)
            e |= DROPEFFECT_MOVE;
        if (a & GDK_ACTION_LINK)
            e |= DROPEFFECT_LINK;
        return e;
    }
    static GdkDragAction ActionOf(DWORD e) {
        if (e & DROPEFFECT_MOVE)
            return GDK_ACTION_MOVE;
        if (e & DROPEFFECT_COPY)
            return GDK_ACTION_COPY;
        if (e & DROPEFFECT_LINK)
            return GDK_ACTION_LINK;
        return GdkDragAction(0);
    }
    static ExternalDrop DropAt(Native* n, GdkDragContext* c, int x, int y) {
        ExternalDrop d;
        d.screen = POINT{n->rect.left + x, n->rect.top + y};
        d.allowedEffects = EffectOf(gdk_drag_context_get_actions(c));
        d.suggestedEffect = EffectOf(gdk_drag_context_get_suggested_action(c));
        return d;
    }

    static gboolean DragMotion(GtkWidget*, GdkDragContext* c, gint x, gint y, guint time, gpointer data) {
        auto* n = static_cast<Native*>(data);
        const DWORD effect = DeliverExternalDrop(DropAt(n, c, x, y), false);
        gdk_drag_status(c, ActionOf(effect), time);
        return TRUE;
    }

    static gboolean DragDrop(GtkWidget* w, GdkDragContext* c, gint, gint, guint time, gpointer) {
        gtk_drag_get_data(w, c, gdk_atom_intern_static_string("text/uri-list"), time);
        return TRUE;
    }

    static void DragReceived(GtkWidget*, GdkDragContext* c, gint x, gint y, GtkSelectionData* sd, guint,
                             guint time, gpointer data) {
        auto* n = static_cast<Native*>(data);
        ExternalDrop d = DropAt(n, c, x, y);
        gint length = 0;
        const guchar* bytes = gtk_selection_data_get_data_with_length(sd, &length);
        if (bytes && length > 0) {
            const std::string block =
                DropFilesOfUriText(std::string(reinterpret_cast<const char*>(bytes), size_t(length)));
            d.files = ReadDropFilesBlock(block.data(), block.size());
        }
        const DWORD effect = d.files.empty() ? DROPEFFECT_NONE : DeliverExternalDrop(d, true);
        gtk_drag_finish(c, effect != DROPEFFECT_NONE, effect == DROPEFFECT_MOVE, time);
    }

    static void Commit(GtkIMContext*, const char* text, gpointer) { DesktopText(text); }

    // Entering or leaving a window moves our pointer too: outside our windows no motion
    // reaches us, and the hover buttons that poll the pointer must see it gone. A leave into
    // our own inner window, or one made by a grab, leaves the pointer where it is.
    static gboolean Crossing(GtkWidget*, GdkEventCrossing* e, gpointer data) {
        auto* n = static_cast<Native*>(data);
        if (e->type == GDK_LEAVE_NOTIFY &&
            (e->detail == GDK_NOTIFY_INFERIOR || e->mode != GDK_CROSSING_NORMAL))
            return FALSE;
        DesktopMouseMove(Confined(n, RootPoint(e->x_root, e->y_root),
                                  gdk_event_get_device(reinterpret_cast<GdkEvent*>(e))));
        return FALSE;
    }

    static gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer data) {
        auto* n = static_cast<Native*>(data);
        if (n->im)
            gtk_im_context_focus_in(n->im);
        if (!n->popup && IsWindow(n->hwnd) && GetActiveWindow() != n->hwnd && IsWindowEnabled(n->hwnd))
            SetActiveWindow(n->hwnd);
        return FALSE;
    }

    static gboolean OnFocusOut(GtkWidget*, GdkEventFocus*, gpointer data) {
        auto* n = static_cast<Native*>(data);
        if (n->im)
            gtk_im_context_focus_out(n->im);
        // Another program took the focus when none of ours has it once GTK settles.
        if (n->desktop->focusIdle_)
            return FALSE;
        n->desktop->focusIdle_ = g_idle_add(
            [](gpointer d) -> gboolean {
                auto* desktop = static_cast<GtkDesktop*>(d);
                desktop->focusIdle_ = 0;
                for (auto& [h, w] : desktop->windows_)
                    if (w->shown && gtk_window_is_active(GTK_WINDOW(w->window)))
                        return G_SOURCE_REMOVE;
                if (GetActiveWindow())
                    SetActiveWindow(nullptr);
                return G_SOURCE_REMOVE;
            },
            n->desktop);
        return FALSE;
    }

    static gboolean Delete(GtkWidget*, GdkEvent*, gpointer data) {
        auto* n = static_cast<Native*>(data);
        PostMessage(n->hwnd, WM_CLOSE, 0, 0);
        return TRUE; // the window system decides; GTK destroys nothing
    }

    static gboolean State(GtkWidget*, GdkEventWindowState* e, gpointer data) {
        auto* n = static_cast<Native*>(data);
        if (!(e->changed_mask & GDK_WINDOW_STATE_ICONIFIED))
            return FALSE;
        // Only a window manager minimises us. Without one, GDK takes the unmap of a window
        // hidden and shown again in quick succession for a minimise: that is no news.
        if (!CanIconify() || !n->shown || (e->new_window_state & GDK_WINDOW_STATE_WITHDRAWN))
            return FALSE;
        n->iconified = e->new_window_state & GDK_WINDOW_STATE_ICONIFIED;
        if (n->iconified && !IsIconic(n->hwnd))
            ShowWindow(n->hwnd, SW_MINIMIZE);
        else if (!n->iconified && IsIconic(n->hwnd))
            ShowWindow(n->hwnd, SW_RESTORE);
        return FALSE;
    }
};

std::unique_ptr<GtkDesktop> GtkDesktop::Open() {
    // Absolute positions and override-redirect popups need X11; under Wayland that is
    // XWayland.
    gdk_set_allowed_backends("x11,*");
    if (!gtk_init_check(nullptr, nullptr))
        return nullptr;
    std::unique_ptr<GtkDesktop> d(new GtkDesktop());
    gdk_event_handler_set(GtkDesktopEvents::Dispatch, d.get(), nullptr);
    InstallWindowBackend(d.get());
    return d;
}

GtkDesktop::GtkDesktop() : clipboard_(std::make_unique<GtkClipboardStore>()) {}

GtkDesktop::~GtkDesktop() {
    if (GetWindowBackend() == this)
        InstallWindowBackend(nullptr);
    gdk_event_handler_set(reinterpret_cast<GdkEventFunc>(gtk_main_do_event), nullptr, nullptr);
    for (auto& [h, n] : windows_) {
        if (n->im)
            g_object_unref(n->im);
        gtk_widget_destroy(n->window);
    }
    windows_.clear();
    if (focusIdle_)
        g_source_remove(focusIdle_);
    focusIdle_ = 0;
    if (confine_)
        gdk_window_destroy(confine_);
    clipboard_.reset();
    FlushEvents();
}

GtkDesktop::Native* GtkDesktop::Find(HWND hwnd) {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second.get();
}

RECT GtkDesktop::ScreenRect() {
    GdkDisplay* display = gdk_display_get_default();
    GdkRectangle all{0, 0, 0, 0};
    const int count = display ? gdk_display_get_n_monitors(display) : 0;
    for (int i = 0; i < count; ++i) {
        GdkRectangle g;
        gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &g);
        if (i == 0)
            all = g;
        else
            gdk_rectangle_union(&all, &g, &all);
    }
    return RECT{all.x, all.y, all.x + all.width, all.y + all.height};
}

RECT GtkDesktop::WorkArea() {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* m = display ? gdk_display_get_primary_monitor(display) : nullptr;
    if (!m && display && gdk_display_get_n_monitors(display) > 0)
        m = gdk_display_get_monitor(display, 0);
    if (!m)
        return ScreenRect();
    GdkRectangle g;
    gdk_monitor_get_workarea(m, &g);
    return RECT{g.x, g.y, g.x + g.width, g.y + g.height};
}

uint64_t GtkDesktop::NowMs() {
    return uint64_t(g_get_monotonic_time() / 1000);
}

void GtkDesktop::WaitUntil(uint64_t deadlineMs) {
    SyncCapture();
    SyncInputMethod();
    GMainContext* ctx = g_main_context_default();
    if (wakePending_.exchange(false)) {
        FlushEvents();
        return;
    }
    const uint64_t now = NowMs();
    if (deadlineMs <= now) {
        FlushEvents();
        return;
    }
    struct Timeout {
        bool fired = false;
    } timeout;
    guint id = 0;
    if (deadlineMs != kNoDeadline)
        id = g_timeout_add_full(
            G_PRIORITY_HIGH, guint(std::min<uint64_t>(deadlineMs - now, INT_MAX)),
            [](gpointer t) -> gboolean {
                static_cast<Timeout*>(t)->fired = true;
                return G_SOURCE_REMOVE;
            },
            &timeout, nullptr);
    g_main_context_iteration(ctx, TRUE);
    if (id && !timeout.fired)
        g_source_remove(id);
    wakePending_.store(false);
    FlushEvents();
}

void GtkDesktop::FlushEvents() {
    // A bounded batch: GTK's frame clock may keep a source ready for as long as it draws.
    for (int i = 0; i < 256 && g_main_context_iteration(g_main_context_default(), FALSE); ++i) {
    }
}

void GtkDesktop::Wake() {
    wakePending_.store(true);
    g_main_context_wakeup(g_main_context_default());
}

void GtkDesktop::TopLevelChanged(HWND hwnd) {
    Native* n = Find(hwnd);
    if (!IsWindow(hwnd)) {
        if (n) {
            if (grabbed_ == hwnd) {
                G_GNUC_BEGIN_IGNORE_DEPRECATIONS
                gdk_pointer_ungrab(GDK_CURRENT_TIME);
                G_GNUC_END_IGNORE_DEPRECATIONS
                grabbed_ = nullptr;
                grabWindow_ = nullptr;
            }
            if (n->im)
                g_object_unref(n->im);
            gtk_widget_destroy(n->window);
            windows_.erase(hwnd);
        }
        return;
    }
    const bool iconic = IsIconic(hwnd);
    const bool visible = IsWindowVisible(hwnd) && GetTopLevelSurface(hwnd) && (!iconic || CanIconify());
    if (!n && !visible)
        return;
    const DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    const DWORD exStyle = DWORD(GetWindowLong(hwnd, GWL_EXSTYLE));
    if (!n) {
        auto made = std::make_unique<Native>();
        n = made.get();
        n->desktop = this;
        n->hwnd = hwnd;
        n->popup = exStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
        n->window = gtk_window_new(n->popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
        GtkWindow* w = GTK_WINDOW(n->window);
        // Our window system draws captions and borders itself (or the frame has none).
        gtk_window_set_decorated(w, FALSE);
        gtk_window_set_resizable(w, TRUE);
        if (n->popup) {
            gtk_window_set_accept_focus(w, FALSE);
            gtk_window_set_focus_on_map(w, FALSE);
        }
        if (exStyle & WS_EX_TOPMOST)
            gtk_window_set_keep_above(w, TRUE);
        n->area = gtk_drawing_area_new();
        gtk_widget_set_can_focus(n->area, TRUE);
        gtk_container_add(GTK_CONTAINER(n->window), n->area);
        gtk_widget_add_events(n->window,
                              GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                  GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_KEY_PRESS_MASK |
                                  GDK_KEY_RELEASE_MASK | GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK |
                                  GDK_FOCUS_CHANGE_MASK | GDK_STRUCTURE_MASK);
        g_signal_connect(n->area, "draw", G_CALLBACK(GtkDesktopEvents::Draw), n);
        g_signal_connect(n->window, "button-press-event", G_CALLBACK(GtkDesktopEvents::Button), n);
        g_signal_connect(n->window, "button-release-event", G_CALLBACK(GtkDesktopEvents::Button), n);
        g_signal_connect(n->window, "motion-notify-event", G_CALLBACK(GtkDesktopEvents::Motion), n);
        g_signal_connect(n->window, "scroll-event", G_CALLBACK(GtkDesktopEvents::Scroll), n);
        g_signal_connect(n->window, "key-press-event", G_CALLBACK(GtkDesktopEvents::Key), n);
        g_signal_connect(n->window, "key-release-event", G_CALLBACK(GtkDesktopEvents::Key), n);
        g_signal_connect(n->window, "enter-notify-event", G_CALLBACK(GtkDesktopEvents::Crossing), n);
        g_signal_connect(n->window, "leave-notify-event", G_CALLBACK(GtkDesktopEvents::Crossing), n);
        g_signal_connect(n->window, "focus-in-event", G_CALLBACK(GtkDesktopEvents::OnFocusIn), n);
        g_signal_connect(n->window, "focus-out-event", G_CALLBACK(GtkDesktopEvents::OnFocusOut), n);
        g_signal_connect(n->window, "delete-event", G_CALLBACK(GtkDesktopEvents::Delete), n);
        g_signal_connect(n->window, "window-state-event", G_CALLBACK(GtkDesktopEvents::State), n);
        if (!n->popup) {
            // Files from other programs may be dropped on any of our windows; which window
            // takes them (and how) is the window system's decision.
            static GtkTargetEntry uris[] = {{const_cast<gchar*>("text/uri-list"), GTK_TARGET_OTHER_APP, 0},
                                            {const_cast<gchar*>("text/uri-list"), GTK_TARGET_SAME_APP, 0}};
            gtk_drag_dest_set(n->window, GtkDestDefaults(0), uris, 2,
                              GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK));
            g_signal_connect(n->window, "drag-motion", G_CALLBACK(GtkDesktopEvents::DragMotion), n);
            g_signal_connect(n->window, "drag-drop", G_CALLBACK(GtkDesktopEvents::DragDrop), n);
            g_signal_connect(n->window, "drag-data-received", G_CALLBACK(GtkDesktopEvents::DragReceived), n);
            n->im = gtk_im_multicontext_new();
            g_signal_connect(n->im, "commit", G_CALLBACK(GtkDesktopEvents::Commit), n);
        }
        if (HWND owner = GetWindow(hwnd, GW_OWNER)) {
            if (Native* o = Find(owner))
                gtk_window_set_transient_for(w, GTK_WINDOW(o->window));
            // Owned windows (dialogs) have no task-bar button of their own.
            gtk_window_set_skip_taskbar_hint(w, TRUE);
        }
        gtk_widget_realize(n->window);
        if (n->im)
            gtk_im_context_set_client_window(n->im, gtk_widget_get_window(n->window));
        windows_[hwnd] = std::move(made);
    }
    GtkWindow* w = GTK_WINDOW(n->window);
    const std::string title = GetWindowTextOf(hwnd);
    if (title != n->title) {
        gtk_window_set_title(w, title.c_str());
        n->title = title;
    }
    RECT r{};
    GetWindowRect(hwnd, &r);
    if (!SameRect(r, n->rect)) {
        const int width = std::max(1, int(r.right - r.left));
        const int height = std::max(1, int(r.bottom - r.top));
        gtk_widget_set_size_request(n->area, width, height);
        gtk_window_resize(w, width, height);
        gtk_window_move(w, r.left, r.top);
        n->rect = r;
    }
    // A window region shapes the real window too.
    RECT rects[256];
    int count = 0;
    if (GetWindowRegionRects(hwnd, rects, 256, &count) && count <= 256) {
        cairo_region_t* region = cairo_region_create();
        for (int i = 0; i < count; ++i) {
            cairo_rectangle_int_t c{rects[i].left, rects[i].top, rects[i].right - rects[i].left,
                                    rects[i].bottom - rects[i].top};
            cairo_region_union_rectangle(region, &c);
        }
        gtk_widget_shape_combine_region(n->window, region);
        cairo_region_destroy(region);
    } else {
        gtk_widget_shape_combine_region(n->window, nullptr);
    }
    if (visible && !n->shown) {
        gtk_widget_show_all(n->window);
        gtk_window_move(w, r.left, r.top);
        n->shown = true;
    } else if (!visible && n->shown) {
        gtk_widget_hide(n->window);
        n->shown = false;
    }
    if (n->shown && !n->popup) {
        if (iconic && !n->iconified)
            gtk_window_iconify(w);
        else if (!iconic && n->iconified)
            gtk_window_deiconify(w);
    }
    (void)style;
    if (n->shown && !iconic) {
        // Our z-order is the truth: raise the windows from the bottom up when this one is on top.
        HWND order[64];
        const int shown = std::min(GetTopLevelsBottomUp(order, 64), 64);
        if (shown > 0 && order[shown - 1] == hwnd)
            if (GdkWindow* g = gtk_widget_get_window(n->window))
                gdk_window_raise(g);
        if (!n->popup && GetActiveWindow() == hwnd && !gtk_window_is_active(w))
            gtk_window_present_with_time(w, GDK_CURRENT_TIME);
    }
    if (cursor_)
        if (GdkWindow* g = gtk_widget_get_window(n->window)) {
            GdkCursor* c =
                gdk_cursor_new_from_name(gdk_display_get_default(), CursorName(CursorShapeOf(cursor_)));
            gdk_window_set_cursor(g, c);
            if (c)
                g_object_unref(c);
        }
}

void GtkDesktop::SurfaceDamaged(HWND hwnd, const RECT& area) {
    if (Native* n = Find(hwnd))
        gtk_widget_queue_draw_area(n->area, area.left, area.top, area.right - area.left,
                                   area.bottom - area.top);
}

void GtkDesktop::CursorChanged(HCURSOR cursor) {
    cursor_ = cursor;
    GdkCursor* c = gdk_cursor_new_from_name(gdk_display_get_default(), CursorName(CursorShapeOf(cursor)));
    for (auto& [h, n] : windows_)
        if (GdkWindow* g = gtk_widget_get_window(n->window))
            gdk_window_set_cursor(g, c);
    if (c)
        g_object_unref(c);
}

void GtkDesktop::CursorClipChanged(const RECT* rect) {
    clipped_ = rect != nullptr;
    if (rect)
        clip_ = *rect;
    if (clipped_) {
        // The pointer is confined to a window: an input-only one below all others, so it
        // takes no input from our windows, covering the rectangle.
        const int width = std::max(1, int(clip_.right - clip_.left));
        const int height = std::max(1, int(clip_.bottom - clip_.top));
        if (!confine_) {
            GdkWindowAttr attr{};
            attr.wclass = GDK_INPUT_ONLY;
            attr.window_type = GDK_WINDOW_TEMP;
            attr.x = clip_.left;
            attr.y = clip_.top;
            attr.width = width;
            attr.height = height;
            attr.event_mask = 0;
            confine_ = gdk_window_new(nullptr, &attr, GDK_WA_X | GDK_WA_Y);
        } else {
            gdk_window_move_resize(confine_, clip_.left, clip_.top, width, height);
        }
        gdk_window_show_unraised(confine_);
        gdk_window_lower(confine_);
    } else if (confine_) {
        gdk_window_hide(confine_);
    }
    grabConfined_ = !clipped_; // forces the grab to be made again
    SyncCapture();
}

void GtkDesktop::SyncCapture() {
    // SetCapture outside the window is a pointer grab on the captured window's top level;
    // ClipCursor confines that grab (or one of its own) to the rectangle.
    HWND capture = GetCapture();
    HWND top = capture ? GetAncestor(capture, GA_ROOT) : nullptr;
    Native* n = top ? Find(top) : nullptr;
    GdkWindow* target = n && n->shown ? gtk_widget_get_window(n->window) : nullptr;
    if (!target && clipped_)
        target = confine_;
    if (target == grabWindow_ && clipped_ == grabConfined_)
        return;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (grabWindow_)
        gdk_pointer_ungrab(GDK_CURRENT_TIME);
    grabWindow_ = nullptr;
    grabbed_ = nullptr;
    if (target) {
        const GdkEventMask mask = GdkEventMask(GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                               GDK_BUTTON_RELEASE_MASK | GDK_SCROLL_MASK);
        if (gdk_pointer_grab(target, TRUE, mask, clipped_ ? confine_ : nullptr, nullptr, GDK_CURRENT_TIME) ==
            GDK_GRAB_SUCCESS) {
            grabWindow_ = target;
            grabbed_ = target == confine_ ? nullptr : top;
        }
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
    grabConfined_ = clipped_;
}

void GtkDesktop::SyncInputMethod() {
    // The input method shows its candidates near the window with the focus.
    HWND focus = GetFocus();
    HWND top = focus ? GetAncestor(focus, GA_ROOT) : nullptr;
    Native* n = top ? Find(top) : nullptr;
    if (!n || !n->im)
        return;
    RECT r{};
    GetWindowRect(focus, &r);
    GdkRectangle at{int(r.left - n->rect.left), int(r.bottom - n->rect.top), 1, 1};
    gtk_im_context_set_cursor_location(n->im, &at);
}

void GtkDesktop::InputMethodOpenChanged(bool open) {
    imOpen_ = open;
    // A closed input method drops what it was composing and lets keys pass.
    for (auto& [h, n] : windows_)
        if (n->im) {
            gtk_im_context_reset(n->im);
            if (open && gtk_window_is_active(GTK_WINDOW(n->window)))
                gtk_im_context_focus_in(n->im);
            else if (!open)
                gtk_im_context_focus_out(n->im);
        }
}

void GtkDesktop::Beep() {
    if (GdkDisplay* d = gdk_display_get_default())
        gdk_display_beep(d);
}

bool GtkDesktop::BeginMoveDrag(HWND hwnd, int button, POINT screen, uint32_t time) {
    Native* n = Find(hwnd);
    if (!n || n->popup)
        return false;
#ifdef GDK_WINDOWING_X11
    GdkScreen* screenObject = gdk_display_get_default_screen(gdk_display_get_default());
    if (GDK_IS_X11_SCREEN(screenObject) &&
        !gdk_x11_screen_supports_net_wm_hint(screenObject,
                                             gdk_atom_intern_static_string("_NET_WM_MOVERESIZE")))
        return false;
#endif
    gtk_window_begin_move_drag(GTK_WINDOW(n->window), button, screen.x, screen.y, time);
    return true;
}

namespace {

struct DragOut {
    std::string uris;
    bool ended = false;
    bool failed = false;
    DWORD effect = DROPEFFECT_NONE;
};

void DragGet(GtkWidget*, GdkDragContext*, GtkSelectionData* sd, guint, guint, gpointer data) {
    auto* d = static_cast<DragOut*>(data);
    gtk_selection_data_set(sd, gdk_atom_intern_static_string("text/uri-list"), 8,
                           reinterpret_cast<const guchar*>(d->uris.data()), int(d->uris.size()));
}

gboolean DragFailed(GtkWidget*, GdkDragContext*, GtkDragResult, gpointer data) {
    static_cast<DragOut*>(data)->failed = true;
    return TRUE; // no animation back to the source
}

void DragEnd(GtkWidget*, GdkDragContext* c, gpointer data) {
    auto* d = static_cast<DragOut*>(data);
    d->ended = true;
    if (!d->failed)
        d->effect = GtkDesktopEvents::EffectOf(gdk_drag_context_get_selected_action(c));
}

} // namespace

DWORD GtkDesktop::DragFilesOut(const std::vector<std::string>& files, DWORD allowedEffects) {
    // The source is the window the press was made in (it has the capture), else the active one.
    HWND from = GetCapture() ? GetAncestor(GetCapture(), GA_ROOT) : GetActiveWindow();
    Native* n = from ? Find(from) : nullptr;
    if (!n || !n->shown)
        return DROPEFFECT_NONE;
    DragOut state;
    HGLOBAL block = MakeDropFilesBlock(files);
    std::string bytes;
    if (const void* p = block ? GlobalLock(block) : nullptr) {
        bytes.assign(static_cast<const char*>(p), GlobalSize(block));
        GlobalUnlock(block);
    }
    GlobalFree(block);
    state.uris = UriListOfDropFiles(bytes);
    if (state.uris.empty())
        return DROPEFFECT_NONE;
    // GTK takes the pointer for the drag: ours lets go first.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (grabWindow_)
        gdk_pointer_ungrab(GDK_CURRENT_TIME);
    G_GNUC_END_IGNORE_DEPRECATIONS
    grabWindow_ = nullptr;
    grabbed_ = nullptr;
    GtkTargetEntry uris[] = {{const_cast<gchar*>("text/uri-list"), 0, 0}};
    GtkTargetList* targets = gtk_target_list_new(uris, 1);
    const gulong get = g_signal_connect(n->window, "drag-data-get", G_CALLBACK(DragGet), &state);
    const gulong failed = g_signal_connect(n->window, "drag-failed", G_CALLBACK(DragFailed), &state);
    const gulong end = g_signal_connect(n->window, "drag-end", G_CALLBACK(DragEnd), &state);
    POINT at{};
    GetCursorPos(&at);
    GdkDragContext* c = gtk_drag_begin_with_coordinates(
        n->window, targets,
        GdkDragAction((allowedEffects & DROPEFFECT_COPY ? GDK_ACTION_COPY : 0) |
                      (allowedEffects & DROPEFFECT_MOVE ? GDK_ACTION_MOVE : 0) |
                      (allowedEffects & DROPEFFECT_LINK ? GDK_ACTION_LINK : 0)),
        1, nullptr, at.x - n->rect.left, at.y - n->rect.top);
    gtk_target_list_unref(targets);
    // A modal loop of its own, as long as the drag lasts (bounded, should the end be lost).
    const uint64_t limit = NowMs() + 120000;
    while (c && !state.ended && NowMs() < limit)
        g_main_context_iteration(nullptr, TRUE);
    g_signal_handler_disconnect(n->window, get);
    g_signal_handler_disconnect(n->window, failed);
    g_signal_handler_disconnect(n->window, end);
    // The release ended the drag, not a click: our window system learns that the button is up.
    DesktopMouseButton(at, MouseButton::Left, false);
    return state.effect & allowedEffects;
}

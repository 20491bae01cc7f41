// The GTK desktop's windows and drawing: one GtkWindow per visible top-level window of the
// window system, showing its backing surface; the wait of the message loop in GLib's main
// context; the screen, cursors and the bell.
#include "platform/ui/backend/gtk/GtkDesktop.h"

#include "platform/ui/backend/gtk/GtkNative.h"
#include "platform/ui/system/ExternalDrag.h"
#include "platform/ui/system/Window.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <unistd.h>
#include <vector>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace {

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

// GTK's signal handlers of the window itself, with access to the desktop.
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
    // Every window is drawn with cairo on image surfaces: GDK's OpenGL set-up, which loads
    // the GL driver at start to choose visuals, buys nothing and costs start-up time.
    // GDK reads the switch once, while it starts; programs started from here later get the
    // environment as it was. (The user's own setting, if any, stands.)
    const bool glSwitched = !std::getenv("GDK_GL");
    if (glSwitched)
        setenv("GDK_GL", "disable", 0);
    const bool started = gtk_init_check(nullptr, nullptr);
    if (glSwitched)
        unsetenv("GDK_GL");
    if (!started)
        return nullptr;
    std::unique_ptr<GtkDesktop> d(new GtkDesktop());
    InstallGtkEventFilter(d.get());
    InstallWindowBackend(d.get());
    // The window map for tests that drive the program from outside: looked at ten times a
    // second on the user-interface thread (the loop waits in GLib), written when it changed.
    const char* folder = std::getenv(ui::kWindowMapEnv);
    if (folder && *folder) {
        d->map_ = std::make_unique<ui::WindowMapWriter>(std::string(folder) + "/" +
                                                        std::to_string(getpid()) + ".map");
        d->mapTimer_ = g_timeout_add(
            100,
            [](gpointer map) -> gboolean {
                static_cast<ui::WindowMapWriter*>(map)->Update();
                return G_SOURCE_CONTINUE;
            },
            d->map_.get());
    }
    return d;
}

GtkDesktop::GtkDesktop() : clipboard_(std::make_unique<GtkClipboardStore>()) {}

GtkDesktop::~GtkDesktop() {
    if (GetWindowBackend() == this)
        InstallWindowBackend(nullptr);
    gdk_event_handler_set(reinterpret_cast<GdkEventFunc>(gtk_main_do_event), nullptr, nullptr);
    if (mapTimer_)
        g_source_remove(mapTimer_);
    mapTimer_ = 0;
    map_.reset();
    CancelDesktopDrag();
    CancelPendingLeave();
    DeliverExternalDragLeave(); // the windows are gone: only forgets the drag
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
            DesktopDragSourceGone(n->window);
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
        g_signal_connect(n->window, "delete-event", G_CALLBACK(GtkDesktopEvents::Delete), n);
        g_signal_connect(n->window, "window-state-event", G_CALLBACK(GtkDesktopEvents::State), n);
        ConnectInputSignals(n);
        if (!n->popup)
            ConnectDragSignals(n);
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

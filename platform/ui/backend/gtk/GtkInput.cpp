// The GTK desktop's input: buttons, motion, wheel, keys and the input method into our
// queue, the pointer leaving our windows, focus changes, and capture and ClipCursor as
// pointer grabs.
#include "platform/ui/backend/gtk/GtkDesktop.h"

#include "platform/ui/backend/gtk/GtkNative.h"
#include "platform/ui/backend/gtk/KeyMapping.h"
#include "platform/ui/system/DesktopInput.h"
#include "platform/ui/system/Window.h"

#include <algorithm>

// GTK's input handlers, with access to the desktop.
struct GtkInputEvents {
    using Native = GtkDesktop::Native;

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
};

void InstallGtkEventFilter(GtkDesktop* desktop) {
    gdk_event_handler_set(GtkInputEvents::Dispatch, desktop, nullptr);
}

void ConnectInputSignals(GtkDesktop::Native* n) {
    g_signal_connect(n->window, "button-press-event", G_CALLBACK(GtkInputEvents::Button), n);
    g_signal_connect(n->window, "button-release-event", G_CALLBACK(GtkInputEvents::Button), n);
    g_signal_connect(n->window, "motion-notify-event", G_CALLBACK(GtkInputEvents::Motion), n);
    g_signal_connect(n->window, "scroll-event", G_CALLBACK(GtkInputEvents::Scroll), n);
    g_signal_connect(n->window, "key-press-event", G_CALLBACK(GtkInputEvents::Key), n);
    g_signal_connect(n->window, "key-release-event", G_CALLBACK(GtkInputEvents::Key), n);
    g_signal_connect(n->window, "enter-notify-event", G_CALLBACK(GtkInputEvents::Crossing), n);
    g_signal_connect(n->window, "leave-notify-event", G_CALLBACK(GtkInputEvents::Crossing), n);
    g_signal_connect(n->window, "focus-in-event", G_CALLBACK(GtkInputEvents::OnFocusIn), n);
    g_signal_connect(n->window, "focus-out-event", G_CALLBACK(GtkInputEvents::OnFocusOut), n);
    if (!n->popup) {
        n->im = gtk_im_multicontext_new();
        g_signal_connect(n->im, "commit", G_CALLBACK(GtkInputEvents::Commit), n);
    }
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
    if (drag_)
        return; // GTK's drag has the pointer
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

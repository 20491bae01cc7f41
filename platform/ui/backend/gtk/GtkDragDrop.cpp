// The GTK desktop's drag and drop: drags of other programs over our windows go to the
// window system (ExternalDrag.h) with what they offer; a drag of ours that leaves our
// windows goes on as a GTK drag offering its formats as the clipboard offers them (a file
// list as text/uri-list, text as text). GTK's side of that drag runs from the main context
// that our loop's wait iterates: no loop of its own, so our queue keeps running.
#include "platform/ui/backend/gtk/GtkDesktop.h"

#include "platform/ui/backend/gtk/GtkClipboardStore.h"
#include "platform/ui/backend/gtk/GtkNative.h"
#include "platform/ui/system/Clipboard.h"
#include "platform/ui/system/DragDrop.h"
#include "platform/ui/system/ExternalDrag.h"
#include "platform/ui/system/Keys.h"
#include "platform/ui/system/Window.h"

namespace {

constexpr const char* kUriList = "text/uri-list";
const char* const kTextTargets[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"};

DWORD EffectOf(GdkDragAction a) {
    DWORD e = 0;
    if (a & GDK_ACTION_COPY)
        e |= DROPEFFECT_COPY;
    if (a & GDK_ACTION_MOVE)
        e |= DROPEFFECT_MOVE;
    if (a & GDK_ACTION_LINK)
        e |= DROPEFFECT_LINK;
    return e;
}

GdkDragAction ActionsOf(DWORD e) {
    return GdkDragAction((e & DROPEFFECT_COPY ? GDK_ACTION_COPY : 0) | (e & DROPEFFECT_MOVE ? GDK_ACTION_MOVE : 0) |
                         (e & DROPEFFECT_LINK ? GDK_ACTION_LINK : 0));
}

GdkDragAction ActionOf(DWORD e) {
    if (e & DROPEFFECT_MOVE)
        return GDK_ACTION_MOVE;
    if (e & DROPEFFECT_COPY)
        return GDK_ACTION_COPY;
    if (e & DROPEFFECT_LINK)
        return GDK_ACTION_LINK;
    return GdkDragAction(0);
}

std::vector<std::string> TargetsOf(GdkDragContext* c) {
    std::vector<std::string> names;
    for (GList* l = gdk_drag_context_list_targets(c); l; l = l->next) {
        gchar* name = gdk_atom_name(GDK_POINTER_TO_ATOM(l->data));
        names.emplace_back(name);
        g_free(name);
    }
    return names;
}

bool Offers(GdkDragContext* c, const char* target) {
    for (const std::string& t : TargetsOf(c))
        if (t == target)
            return true;
    return false;
}

// The buttons and keys held, from the pointer (another program has it during its drag).
DWORD KeyStateOf(GtkWidget* w) {
    GdkWindow* g = gtk_widget_get_window(w);
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    GdkModifierType mask = GdkModifierType(0);
    if (g && pointer)
        gdk_window_get_device_position(g, pointer, nullptr, nullptr, &mask);
    DWORD k = 0;
    if (mask & GDK_BUTTON1_MASK)
        k |= MK_LBUTTON;
    if (mask & GDK_BUTTON2_MASK)
        k |= MK_MBUTTON;
    if (mask & GDK_BUTTON3_MASK)
        k |= MK_RBUTTON;
    if (mask & GDK_SHIFT_MASK)
        k |= MK_SHIFT;
    if (mask & GDK_CONTROL_MASK)
        k |= MK_CONTROL;
    if (mask & GDK_MOD1_MASK)
        k |= MK_ALT;
    return k;
}

// What the drag offers, in our formats; the bytes come with the drop.
DataObject PromisedData(GdkDragContext* c) {
    DataObject data;
    for (const std::string& f : FormatsOfSelectionTargets(TargetsOf(c)))
        if (UINT format = ClipboardFormatOfKey(f))
            data.Promise(format);
    return data;
}

} // namespace

// GTK's drag handlers, with access to the desktop.
struct GtkDragEvents {
    using Native = GtkDesktop::Native;

    static ExternalDrop DropAt(Native* n, GdkDragContext* c, int x, int y, const DataObject* data) {
        ExternalDrop d;
        d.screen = POINT{n->rect.left + x, n->rect.top + y};
        d.allowedEffects = EffectOf(gdk_drag_context_get_actions(c));
        d.suggestedEffect = EffectOf(gdk_drag_context_get_suggested_action(c));
        d.keyState = KeyStateOf(n->window);
        d.data = data;
        return d;
    }

    static gboolean DragMotion(GtkWidget*, GdkDragContext* c, gint x, gint y, guint time, gpointer data) {
        auto* n = static_cast<Native*>(data);
        n->desktop->CancelPendingLeave();
        const DataObject offered = PromisedData(c);
        const DWORD effect = DeliverExternalDrop(DropAt(n, c, x, y, &offered), false);
        gdk_drag_status(c, ActionOf(effect), time);
        return TRUE;
    }

    // GTK says the drag left before it says it was dropped: the leave waits for the next
    // turn of the loop, where a drop or a move over another of our windows takes it back.
    static void DragLeave(GtkWidget*, GdkDragContext*, guint, gpointer data) {
        auto* d = static_cast<Native*>(data)->desktop;
        if (d->leaveIdle_)
            return;
        d->leaveIdle_ = g_idle_add(
            [](gpointer p) -> gboolean {
                static_cast<GtkDesktop*>(p)->leaveIdle_ = 0;
                DeliverExternalDragLeave();
                return G_SOURCE_REMOVE;
            },
            d);
    }

    static gboolean DragDrop(GtkWidget* w, GdkDragContext* c, gint, gint, guint time, gpointer data) {
        static_cast<Native*>(data)->desktop->CancelPendingLeave();
        const char* want = Offers(c, kUriList) ? kUriList : nullptr;
        for (const char* t : kTextTargets)
            if (!want && Offers(c, t))
                want = t;
        if (!want) {
            DeliverExternalDragLeave();
            gtk_drag_finish(c, FALSE, FALSE, time);
            return TRUE;
        }
        gtk_drag_get_data(w, c, gdk_atom_intern(want, FALSE), time);
        return TRUE;
    }

    static void DragReceived(GtkWidget*, GdkDragContext* c, gint x, gint y, GtkSelectionData* sd, guint,
                             guint time, gpointer data) {
        auto* n = static_cast<Native*>(data);
        DataObject dropped = PromisedData(c);
        gint length = 0;
        const guchar* bytes = gtk_selection_data_get_data_with_length(sd, &length);
        const std::string text = bytes && length > 0
                                     ? std::string(reinterpret_cast<const char*>(bytes), size_t(length))
                                     : std::string();
        gchar* target = gdk_atom_name(gtk_selection_data_get_target(sd));
        const bool uris = target && std::string(target) == kUriList;
        g_free(target);
        if (uris) {
            const std::string block = DropFilesOfUriText(text);
            if (!block.empty())
                dropped.Set(CF_HDROP, block);
        } else if (!text.empty()) {
            dropped.SetText(text);
        }
        DWORD effect = DROPEFFECT_NONE;
        if (dropped.HasBytes(CF_HDROP) || dropped.HasBytes(CF_TEXT))
            effect = DeliverExternalDrop(DropAt(n, c, x, y, &dropped), true);
        else
            DeliverExternalDragLeave();
        gtk_drag_finish(c, effect != DROPEFFECT_NONE, effect == DROPEFFECT_MOVE, time);
    }

    // The source side of our drag carried by GTK.
    static void DataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* sd, guint info, guint, gpointer data) {
        auto* d = static_cast<GtkDesktop::OutgoingDrag*>(data);
        if (info >= d->targets.size())
            return;
        const std::string out = SelectionBytes(d->items, d->targets[info]);
        gtk_selection_data_set(sd, gdk_atom_intern(d->targets[info].name.c_str(), FALSE), 8,
                               reinterpret_cast<const guchar*>(out.data()), int(out.size()));
    }

    static gboolean Failed(GtkWidget*, GdkDragContext*, GtkDragResult, gpointer data) {
        static_cast<GtkDesktop::OutgoingDrag*>(data)->failed = true;
        return TRUE; // no animation back to the source
    }

    static void End(GtkWidget*, GdkDragContext* c, gpointer data) {
        auto* d = static_cast<GtkDesktop::OutgoingDrag*>(data);
        d->ended = true;
        if (!d->failed)
            d->effect = EffectOf(gdk_drag_context_get_selected_action(c));
        d->desktop->Wake();
    }
};

void ConnectDragSignals(GtkDesktop::Native* n) {
    // Drags of other programs may be dropped on any of our windows; which window takes them
    // (and how) is the window system's decision. The drop handler asks for the data itself.
    static GtkTargetEntry offers[] = {{const_cast<gchar*>(kUriList), 0, 0},
                                      {const_cast<gchar*>(kTextTargets[0]), 0, 0},
                                      {const_cast<gchar*>(kTextTargets[1]), 0, 0},
                                      {const_cast<gchar*>(kTextTargets[2]), 0, 0}};
    gtk_drag_dest_set(n->window, GtkDestDefaults(0), offers, 4,
                      GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK));
    g_signal_connect(n->window, "drag-motion", G_CALLBACK(GtkDragEvents::DragMotion), n);
    g_signal_connect(n->window, "drag-leave", G_CALLBACK(GtkDragEvents::DragLeave), n);
    g_signal_connect(n->window, "drag-drop", G_CALLBACK(GtkDragEvents::DragDrop), n);
    g_signal_connect(n->window, "drag-data-received", G_CALLBACK(GtkDragEvents::DragReceived), n);
}

void GtkDesktop::CancelPendingLeave() {
    if (leaveIdle_)
        g_source_remove(leaveIdle_);
    leaveIdle_ = 0;
}

bool GtkDesktop::BeginDesktopDrag(const std::vector<ClipboardItem>& items, DWORD allowedEffects) {
    EndDesktopDrag();
    // The source is the window the press was made in (it has the capture), else the active one.
    HWND from = GetCapture() ? GetAncestor(GetCapture(), GA_ROOT) : GetActiveWindow();
    Native* n = from ? Find(from) : nullptr;
    if (!n || !n->shown)
        return false;
    auto d = std::make_unique<OutgoingDrag>();
    d->desktop = this;
    d->source = n->window;
    d->items = items;
    d->targets = SelectionTargetsOf(items);
    if (d->targets.empty() || !ActionsOf(allowedEffects))
        return false;
    std::vector<GtkTargetEntry> entries;
    for (size_t i = 0; i < d->targets.size(); ++i)
        entries.push_back({const_cast<gchar*>(d->targets[i].name.c_str()), 0, guint(i)});
    // GTK takes the pointer for the drag: ours lets go first.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (grabWindow_)
        gdk_pointer_ungrab(GDK_CURRENT_TIME);
    G_GNUC_END_IGNORE_DEPRECATIONS
    grabWindow_ = nullptr;
    grabbed_ = nullptr;
    d->handlers[0] = g_signal_connect(n->window, "drag-data-get", G_CALLBACK(GtkDragEvents::DataGet), d.get());
    d->handlers[1] = g_signal_connect(n->window, "drag-failed", G_CALLBACK(GtkDragEvents::Failed), d.get());
    d->handlers[2] = g_signal_connect(n->window, "drag-end", G_CALLBACK(GtkDragEvents::End), d.get());
    GtkTargetList* targets = gtk_target_list_new(entries.data(), guint(entries.size()));
    POINT at{};
    GetCursorPos(&at);
    // The button that is down carries the drag on.
    const int button = (GetAsyncKeyState(VK_LBUTTON) & 0x8000)   ? 1
                       : (GetAsyncKeyState(VK_RBUTTON) & 0x8000) ? 3
                       : (GetAsyncKeyState(VK_MBUTTON) & 0x8000) ? 2
                                                                 : 1;
    d->context = gtk_drag_begin_with_coordinates(n->window, targets, ActionsOf(allowedEffects), button, nullptr,
                                                 at.x - n->rect.left, at.y - n->rect.top);
    gtk_target_list_unref(targets);
    const bool started = d->context != nullptr;
    drag_ = std::move(d);
    if (!started)
        EndDesktopDrag();
    return started;
}

bool GtkDesktop::DesktopDragEnded(DWORD* effect) {
    if (drag_ && !drag_->ended)
        return false;
    if (effect)
        *effect = drag_ ? drag_->effect : DROPEFFECT_NONE;
    EndDesktopDrag();
    return true;
}

void GtkDesktop::CancelDesktopDrag() {
    if (drag_ && drag_->context && !drag_->ended)
        gtk_drag_cancel(drag_->context);
    if (drag_)
        drag_->effect = DROPEFFECT_NONE;
    EndDesktopDrag();
}

void GtkDesktop::EndDesktopDrag() {
    if (!drag_)
        return;
    for (gulong h : drag_->handlers)
        if (h && drag_->source)
            g_signal_handler_disconnect(drag_->source, h);
    drag_.reset();
}

void GtkDesktop::DesktopDragSourceGone(GtkWidget* window) {
    // The window the drag started from is going: the drag ends with it, refused.
    if (!drag_ || drag_->source != window)
        return;
    if (drag_->context && !drag_->ended)
        gtk_drag_cancel(drag_->context);
    for (gulong& h : drag_->handlers) {
        g_signal_handler_disconnect(window, h);
        h = 0;
    }
    drag_->source = nullptr;
    drag_->ended = true;
    drag_->effect = DROPEFFECT_NONE;
}

// The GTK desktop's drag and drop: drags of other programs onto our windows, and file
// drags out of ours.
#include "platform/ui/backend/gtk/GtkDesktop.h"

#include "platform/base/Memory.h"
#include "platform/ui/backend/gtk/GtkNative.h"
#include "platform/ui/system/Clipboard.h"
#include "platform/ui/system/DesktopInput.h"
#include "platform/ui/system/ExternalDrag.h"
#include "platform/ui/system/Window.h"

// GTK's drag handlers, with access to the desktop.
struct GtkDragEvents {
    using Native = GtkDesktop::Native;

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
};

void ConnectDragSignals(GtkDesktop::Native* n) {
    // Files from other programs may be dropped on any of our windows; which window takes
    // them (and how) is the window system's decision.
    static GtkTargetEntry uris[] = {{const_cast<gchar*>("text/uri-list"), GTK_TARGET_OTHER_APP, 0},
                                    {const_cast<gchar*>("text/uri-list"), GTK_TARGET_SAME_APP, 0}};
    gtk_drag_dest_set(n->window, GtkDestDefaults(0), uris, 2,
                      GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK));
    g_signal_connect(n->window, "drag-motion", G_CALLBACK(GtkDragEvents::DragMotion), n);
    g_signal_connect(n->window, "drag-drop", G_CALLBACK(GtkDragEvents::DragDrop), n);
    g_signal_connect(n->window, "drag-data-received", G_CALLBACK(GtkDragEvents::DragReceived), n);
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
        d->effect = GtkDragEvents::EffectOf(gdk_drag_context_get_selected_action(c));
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

// Another program on the same X server, written on GTK alone, for the drag tests:
//   target             shows a window at (700, 100) that takes a dropped text/uri-list,
//                      prints it and exits 0 (2 when nothing came within 20 s)
//   source <name>      shows a window at (700, 100) that drags "file:///tmp/<name>.jpg" as
//                      text/uri-list on a press; exits with 10 + the effect (1 copy, 2 move)
#include <cstdio>
#include <cstring>
#include <gtk/gtk.h>
#include <string>

extern "C" const char* __asan_default_options() {
    return "detect_leaks=0"; // GTK keeps allocations for the life of the process
}

namespace {
int g_exit = 2;
std::string g_uris;

gboolean Quit(gpointer) {
    gtk_main_quit();
    return G_SOURCE_REMOVE;
}

void Received(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* sd, guint, guint, gpointer) {
    gint length = 0;
    const guchar* bytes = gtk_selection_data_get_data_with_length(sd, &length);
    if (bytes && length > 0)
        fwrite(bytes, 1, size_t(length), stdout);
    fflush(stdout);
    g_exit = 0;
    g_timeout_add(300, Quit, nullptr); // the finish reaches the source first
}

void Get(GtkWidget*, GdkDragContext*, GtkSelectionData* sd, guint, guint, gpointer) {
    gtk_selection_data_set(sd, gtk_selection_data_get_target(sd), 8, reinterpret_cast<const guchar*>(g_uris.data()),
                           int(g_uris.size()));
}

void End(GtkWidget*, GdkDragContext* c, gpointer) {
    const GdkDragAction a = gdk_drag_context_get_selected_action(c);
    g_exit = 10 + (a == GDK_ACTION_COPY ? 1 : a == GDK_ACTION_MOVE ? 2 : a == GDK_ACTION_LINK ? 4 : 0);
    g_timeout_add(100, Quit, nullptr);
}

gboolean Failed(GtkWidget*, GdkDragContext*, GtkDragResult, gpointer) {
    g_exit = 10;
    return TRUE;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !gtk_init_check(&argc, &argv))
        return 100;
    const std::string mode = argv[1];
    GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(w), FALSE);
    gtk_window_set_default_size(GTK_WINDOW(w), 200, 200);
    gtk_window_move(GTK_WINDOW(w), 700, 100);
    GtkTargetEntry uris[] = {{const_cast<gchar*>("text/uri-list"), 0, 0}};
    if (mode == "target") {
        gtk_drag_dest_set(w, GTK_DEST_DEFAULT_ALL, uris, 1, GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE));
        g_signal_connect(w, "drag-data-received", G_CALLBACK(Received), nullptr);
    } else if (mode == "source" && argc == 3) {
        g_uris = std::string("file:///tmp/") + argv[2] + ".jpg\r\n";
        gtk_drag_source_set(w, GDK_BUTTON1_MASK, uris, 1, GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE));
        g_signal_connect(w, "drag-data-get", G_CALLBACK(Get), nullptr);
        g_signal_connect(w, "drag-end", G_CALLBACK(End), nullptr);
        g_signal_connect(w, "drag-failed", G_CALLBACK(Failed), nullptr);
    } else {
        return 100;
    }
    g_timeout_add(20000, Quit, nullptr);
    gtk_widget_show_all(w);
    gtk_window_move(GTK_WINDOW(w), 700, 100);
    gtk_main();
    return g_exit;
}

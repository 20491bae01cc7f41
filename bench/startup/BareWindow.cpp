// The toolkit's floor for the start-up benchmark: a bare GTK program that opens a window
// and draws one decoded picture in it.
#include <gtk/gtk.h>

namespace {

GdkPixbuf* g_picture = nullptr;

gboolean Draw(GtkWidget* widget, cairo_t* cr, gpointer) {
    cairo_set_source_rgb(cr, 0.28, 0.28, 0.28);
    cairo_paint(cr);
    if (g_picture) {
        gdk_cairo_set_source_pixbuf(cr, g_picture, 274, 124); // where the first cell stands
        cairo_paint(cr);
    }
    return TRUE;
}

} // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    if (argc > 1) {
        // Decoded at thumbnail size, as the browser's first cell shows it.
        g_picture = gdk_pixbuf_new_from_file_at_scale(argv[1], 128, 128, TRUE, nullptr);
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_window_set_default_size(GTK_WINDOW(window), 780, 550);
    gtk_window_move(GTK_WINDOW(window), 122, 109);
    GtkWidget* area = gtk_drawing_area_new();
    gtk_container_add(GTK_CONTAINER(window), area);
    g_signal_connect(area, "draw", G_CALLBACK(Draw), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}

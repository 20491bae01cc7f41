// Hollisard: the preview program. It shows the picture or DV still given as its first
// argument in a window, fitted and titled with the file's name; further arguments (the DV
// bar's) are accepted and not used. Without an argument the window is empty; a file it
// cannot read is reported in a message.
#include "PreviewPicture.h"

#include <gtk/gtk.h>

#include <string>

namespace {

GdkPixbuf* g_picture = nullptr;

gboolean Draw(GtkWidget* widget, cairo_t* cr, gpointer) {
    const int w = gtk_widget_get_allocated_width(widget), h = gtk_widget_get_allocated_height(widget);
    cairo_set_source_rgb(cr, 0.28, 0.28, 0.28);
    cairo_paint(cr);
    if (!g_picture || w <= 0 || h <= 0)
        return TRUE;
    const int pw = gdk_pixbuf_get_width(g_picture), ph = gdk_pixbuf_get_height(g_picture);
    // Fitted: as large as the window allows, never enlarged, centred.
    double scale = std::min(double(w) / pw, double(h) / ph);
    if (scale > 1.0)
        scale = 1.0;
    const double x = (w - pw * scale) / 2, y = (h - ph * scale) / 2;
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    gdk_cairo_set_source_pixbuf(cr, g_picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    return TRUE;
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

int main(int argc, char** argv) {
    // Our own arguments are file names: GTK must not read any of them as its options.
    int gtkArgc = 1;
    char** gtkArgv = argv;
    gtk_init(&gtkArgc, &gtkArgv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 720, 540);
    gtk_window_set_title(GTK_WINDOW(window), "Hollisard");
    GtkWidget* area = gtk_drawing_area_new();
    g_signal_connect(area, "draw", G_CALLBACK(Draw), nullptr);
    gtk_container_add(GTK_CONTAINER(window), area);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    if (argc > 1 && argv[1][0]) {
        const std::string path = argv[1];
        std::string error;
        g_picture = LoadPreviewPicture(path, error);
        if (g_picture) {
            gtk_window_set_title(GTK_WINDOW(window), BaseName(path).c_str());
            gtk_widget_queue_draw(area);
        } else {
            GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(window), GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                                    GTK_BUTTONS_OK, "[ %s ]ファイルを表示できません。\n%s",
                                                    path.c_str(), error.c_str());
            gtk_window_set_title(GTK_WINDOW(box), "Hollisard");
            gtk_dialog_run(GTK_DIALOG(box));
            gtk_widget_destroy(box);
        }
    }
    gtk_main();
    if (g_picture)
        g_object_unref(g_picture);
    return 0;
}

// How platform_ui opens real windows without linking GTK itself (Desktop.h).
#include "platform/ui/backend/gtk/GtkDesktop.h"

extern "C" __attribute__((visibility("default"))) WindowBackend* mq_gtk_desktop_open() {
    return GtkDesktop::Open().release();
}

extern "C" __attribute__((visibility("default"))) void mq_gtk_desktop_close(WindowBackend* desktop) {
    delete static_cast<GtkDesktop*>(desktop);
}

// What the parts of the GTK desktop share: the native side of one of our top-level windows
// and the hooks each part connects to it. Not for use outside the backend.
#pragma once

#include "platform/ui/backend/gtk/GtkClipboardStore.h"
#include "platform/ui/backend/gtk/GtkDesktop.h"
#include "platform/ui/system/Clipboard.h"

#include <cmath>
#include <gtk/gtk.h>
#include <string>
#include <vector>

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

// What our drag carried by GTK needs while it runs.
struct GtkDesktop::OutgoingDrag {
    GtkDesktop* desktop = nullptr;
    GtkWidget* source = nullptr;
    std::vector<ClipboardItem> items;
    std::vector<SelectionTarget> targets;
    GdkDragContext* context = nullptr;
    gulong handlers[3] = {};
    bool ended = false;
    bool failed = false;
    DWORD effect = DROPEFFECT_NONE;
};

inline POINT RootPoint(double x, double y) {
    return POINT{int32_t(std::lround(x)), int32_t(std::lround(y))};
}

// Input (GtkInput.cpp): the event filter of the whole display, and the input signals and
// input method of one window.
void InstallGtkEventFilter(GtkDesktop* desktop);
void ConnectInputSignals(GtkDesktop::Native* n);
// Drag and drop (GtkDragDrop.cpp): the window as a destination of drags of other programs.
void ConnectDragSignals(GtkDesktop::Native* n);

// Drags of other programs over our windows. They reach the drop target registered under
// the point (RegisterDragDrop, DragDrop.h) as DragEnter, DragOver, DragLeave and Drop, as
// our own drags do; where no target is registered, the window under the point that
// accepts files (WS_EX_ACCEPTFILES, DragAcceptFiles) gets WM_DROPFILES with a dropped-file
// block that its handler frees with DragFinish. A handler installed with
// SetExternalDropHandler takes every such drag instead.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/ui/system/DataObject.h"

#include <functional>
#include <string>
#include <vector>

struct ExternalDrop {
    POINT screen;
    std::vector<std::string> files; // empty while the data has not arrived (moves)
    DWORD allowedEffects = 0;       // DROPEFFECT_* the source allows
    DWORD suggestedEffect = 0;      // what the user's keys ask for
    DWORD keyState = 0;             // MK_ flags of the buttons and keys held
    // What the drag offers (bytes of promised formats come with the drop); null: the files.
    const DataObject* data = nullptr;
};

// Returns the effect for a drag over (`drop` false) or a drop on (`drop` true) the point;
// DROPEFFECT_NONE refuses.
using ExternalDropHandler = std::function<DWORD(const ExternalDrop& drop, bool dropped)>;
void SetExternalDropHandler(ExternalDropHandler handler);

// For backends, on the user-interface thread: the drag is over (`dropped` false) or was
// dropped on the point; the effect taken. The drag left our windows or was given up.
DWORD DeliverExternalDrop(const ExternalDrop& drop, bool dropped);
void DeliverExternalDragLeave();
// The part for windows without a registered target: the effect the window under the point
// that accepts files would take, and on `dropped` its WM_DROPFILES (also for our own drags).
DWORD DeliverToAcceptingWindow(const ExternalDrop& drop, bool dropped);

// Drags files from the button press in progress (DoDragDrop with the files as CF_HDROP) to
// our windows or, where the desktop can, other programs; returns when it ends: the effect
// the target chose, DROPEFFECT_NONE when the drag was cancelled or refused.
DWORD DragFilesOut(const std::vector<std::string>& files, DWORD allowedEffects);

void DragAcceptFiles(HWND hwnd, BOOL accept);
void DragFinish(HGLOBAL drop);
// Where the files were dropped, in the client coordinates of the receiving window; TRUE
// when the drop was in the client area.
BOOL DragQueryPoint(HGLOBAL drop, POINT* point);

// Files dragged between our windows and other programs. Drops from other programs reach
// the handler that the drag-and-drop layer installs; without one, the window under the
// point that accepts files (WS_EX_ACCEPTFILES, DragAcceptFiles) gets WM_DROPFILES with a
// dropped-file block that its handler frees with DragFinish.
#pragma once

#include "platform/base/WinTypes.h"

#include <functional>
#include <string>
#include <vector>

struct ExternalDrop {
    POINT screen;
    std::vector<std::string> files; // empty while the data has not arrived (moves)
    DWORD allowedEffects = 0;       // DROPEFFECT_* the source allows
    DWORD suggestedEffect = 0;      // what the user's keys ask for
};

// Returns the effect for a drag over (`drop` false) or a drop on (`drop` true) the point;
// DROPEFFECT_NONE refuses.
using ExternalDropHandler = std::function<DWORD(const ExternalDrop& drop, bool dropped)>;
void SetExternalDropHandler(ExternalDropHandler handler);

// For backends, on the user-interface thread.
DWORD DeliverExternalDrop(const ExternalDrop& drop, bool dropped);

// Starts a drag of files to other programs (and our own windows) from the button press in
// progress and returns when it ends: the effect the target chose, DROPEFFECT_NONE when the
// drag was cancelled or refused, or when the desktop cannot drag.
DWORD DragFilesOut(const std::vector<std::string>& files, DWORD allowedEffects);

void DragAcceptFiles(HWND hwnd, BOOL accept);
void DragFinish(HGLOBAL drop);
// Where the files were dropped, in the client coordinates of the receiving window; TRUE
// when the drop was in the client area.
BOOL DragQueryPoint(HGLOBAL drop, POINT* point);

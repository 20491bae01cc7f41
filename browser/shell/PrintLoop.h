// Helpers of the browser's print loop.
#pragma once

#include "platform/gfx/Gdi.h"

#include <string>

class CItemStore;

// The number of shown items that are selected pictures (not folders or other files).
int CountSelectedPictures(CItemStore* store);
// The abort procedure of a print run: pumps waiting messages while the user has not
// cancelled; FALSE once the status dialog's Cancel was pressed or the quit message came
// (kept, and posted again by RepostPrintQuit when the run is over).
BOOL PrintAbortProc(HDC dc, int code);
// Posts the quit message the abort procedure took, if it took one.
void RepostPrintQuit();
// The program's title (string 21012 of the resource module).
std::string LoadProgramTitle();

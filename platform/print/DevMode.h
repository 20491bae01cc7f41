// The print settings in a movable memory block: the settings handle (DEVMODE) that the
// programs keep between jobs and hand to the print dialog. The block's layout is this
// layer's own; only these two functions read or write it.
#pragma once

#include "platform/base/Memory.h"
#include "platform/print/PrintSettings.h"

// A new GMEM_MOVEABLE block holding `settings`; null when they do not validate or the
// allocation fails. The caller owns it (GlobalFree).
HGLOBAL DevModeFromSettings(const PrintSettings& settings);
// The settings in `block`; false (and `out` unchanged) for a null handle or a block that
// does not hold valid settings (every length is checked against the block's size).
bool SettingsFromDevMode(HGLOBAL block, PrintSettings& out);

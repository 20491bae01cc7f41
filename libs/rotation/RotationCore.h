// The general rotation core behind the library's exports.
#pragma once

#include "platform/base/WinTypes.h"

// Turns the packed bitmap `dib` by `angle` degrees (counter-clockwise as displayed) into a
// new fixed block; uncovered pixels get `fill` (0x00BBGGRR) where the depth can show it.
// Refuses (none, nothing allocated) a top-down or compressed bitmap, or one whose header,
// colour table and rows do not fit in its block.
HGLOBAL DoRotation(HGLOBAL dib, float angle, COLORREF fill);

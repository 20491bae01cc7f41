// The drawing layer as the system's code sees it.
#pragma once

#include "platform/gfx/DcState.h"
#include "platform/gfx/DibFunctions.h"
#include "platform/gfx/GdiDefs.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/Icons.h"
#include "platform/gfx/Painting.h"
#include "platform/gfx/Palettes.h"
#include "platform/gfx/Rects.h"
#include "platform/gfx/Regions.h"
#include "platform/gfx/SysColors.h"
#include "platform/gfx/Text.h"

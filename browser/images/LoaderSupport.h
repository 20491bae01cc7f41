// Small helpers the decoder-bound loaders share.
#pragma once

#include "platform/base/Memory.h"
#include "platform/base/WinTypes.h"

// Releases every outstanding lock of a block, then frees it.
void FreeLockedBlock(HGLOBAL& block);

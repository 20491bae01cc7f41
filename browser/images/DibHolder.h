// The thumbnail slot of one item: a packed bitmap handle with its size, depth and whether
// the slot owns (and so frees) the block.
#pragma once

#include "browser/images/ThumbItemInfo.h"
#include "platform/base/Memory.h"
#include "platform/base/WinTypes.h"

#include <cstdint>

class CDibHolder {
  public:
    CDibHolder() = default;
    explicit CDibHolder(const ThumbItemInfo& result);

    // All fields 0; the block (if any) is forgotten, not freed.
    void Clear();
    // Takes the result's thumbnail (none for kind -1) and its width, height and depth, and
    // owns the block from now on. A block owned before is freed first; one that is not
    // owned belongs to someone else and is left alone.
    void Assign(const ThumbItemInfo& result);
    // Frees the block when it is set and owned (outstanding locks included).
    void Free();
    // Gives `other` its own byte copy of the block, with width, height and depth; other
    // frees the block it owned before and owns the copy. 0 done, -1 when other is missing
    // or this holder, there is no block, the block is empty, or memory or a lock fails
    // (other is then unchanged).
    int CopyTo(CDibHolder* other) const;

    HGLOBAL dib = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitCount = 0;
    BOOL owned = FALSE;
};

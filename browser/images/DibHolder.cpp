#include "browser/images/DibHolder.h"

#include "browser/images/Dib.h"

#include <cstring>

CDibHolder::CDibHolder(const ThumbItemInfo& result) {
    Assign(result);
}

void CDibHolder::Clear() {
    dib = nullptr;
    width = 0;
    height = 0;
    bitCount = 0;
    owned = FALSE;
}

void CDibHolder::Assign(const ThumbItemInfo& result) {
    if (dib && owned && dib != result.thumbnail)
        DibFree(dib);
    dib = result.kind == -1 ? nullptr : result.thumbnail;
    width = result.width;
    height = result.height;
    bitCount = result.bitDepth;
    owned = TRUE;
}

void CDibHolder::Free() {
    if (!dib || !owned)
        return;
    DibFree(dib);
    owned = FALSE;
    dib = nullptr;
}

int CDibHolder::CopyTo(CDibHolder* other) const {
    if (!other || other == this || !dib)
        return -1;
    const size_t bytes = GlobalSize(dib);
    if (bytes == 0)
        return -1;
    HGLOBAL copy = GlobalAlloc(GHND, bytes);
    if (!copy)
        return -1;
    const void* from = GlobalLock(dib);
    void* to = GlobalLock(copy);
    if (!from || !to) {
        if (from)
            GlobalUnlock(dib);
        GlobalFree(copy);
        return -1;
    }
    std::memcpy(to, from, bytes);
    GlobalUnlock(copy);
    GlobalUnlock(dib);
    other->Free();
    other->dib = copy;
    other->owned = TRUE;
    other->width = width;
    other->height = height;
    other->bitCount = bitCount;
    return 0;
}

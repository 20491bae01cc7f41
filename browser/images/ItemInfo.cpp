#include "browser/images/ItemInfo.h"

void CItemInfo::Reset() {
    name.clear();
    thumbnail = nullptr;
    kind = -1;
    flags = 0;
    sizeLow = 0;
    sizeHigh = 0;
    lastWrite = FILETIME{};
    state = kThumbPending;
}

int CItemInfo::CopyTo(CItemInfo* other) const {
    if (!other)
        return 0;
    if (other == this)
        return 1;
    other->name = name;
    if (!other->thumbnail)
        other->thumbnail = new CDibHolder;
    if (thumbnail)
        thumbnail->CopyTo(other->thumbnail);
    other->kind = kind;
    other->flags = flags;
    other->sizeLow = sizeLow;
    other->sizeHigh = sizeHigh;
    other->lastWrite = lastWrite;
    other->state = state;
    return 1;
}

#include "browser/images/LoaderSupport.h"

void FreeLockedBlock(HGLOBAL& block) {
    if (!block)
        return;
    while (GlobalLockCount(block) > 0)
        GlobalUnlock(block);
    GlobalFree(block);
    block = nullptr;
}

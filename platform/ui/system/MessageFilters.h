// Internal to the window system: which queued messages a retrieval's filters take and
// which kind of input a message is, shared by retrieval and the waits.
#pragma once

#include "platform/ui/system/Window.h"

namespace ui {

inline bool InRange(UINT message, UINT first, UINT last) {
    if (first == 0 && last == 0)
        return true;
    return message >= first && message <= last;
}

inline bool WindowMatches(HWND msgWindow, HWND filter) {
    if (!filter)
        return true;
    if (filter == HandleFromValue(uintptr_t(-1)))
        return msgWindow == nullptr;
    return msgWindow == filter || IsChild(filter, msgWindow);
}

inline bool IsMouseMessage(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}

} // namespace ui

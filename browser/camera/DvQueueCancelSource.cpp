#include "browser/camera/DvQueueCancelSource.h"

#include "platform/ui/system/Window.h"

bool CDvQueueCancelSource::TakeCancelClick(HWND cancelWindow) {
    bool clicked = false;
    MSG msg;
    // Every mouse message goes, so clicks made while the camera was busy do not act later.
    while (PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MBUTTONDBLCLK, PM_REMOVE))
        if (msg.message == WM_LBUTTONUP && msg.hwnd == cancelWindow && cancelWindow != nullptr)
            clicked = true;
    return clicked;
}

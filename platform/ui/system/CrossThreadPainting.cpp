// Invalidation from other threads: a worker that has new pixels for a window says so with
// InvalidateRect or InvalidateRgn; the area is copied on the worker's thread and merged into
// the window's update region by the user-interface thread, which alone touches the windows.
#include "platform/gfx/Gdi.h"
#include "platform/ui/system/WindowSystem.h"

#include <memory>
#include <optional>

namespace ui {

BOOL ForwardInvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    std::optional<RECT> area;
    if (rect)
        area = *rect;
    bool queued = WindowSystem::Get().PostTask(hwnd, [hwnd, area, erase] {
        ::InvalidateRect(hwnd, area ? &*area : nullptr, erase);
    });
    return queued ? TRUE : FALSE;
}

BOOL ForwardInvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
    if (!region)
        return ForwardInvalidateRect(hwnd, nullptr, erase);
    // The caller may change or delete its region as soon as we return.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    if (!copy || CombineRgn(copy, region, nullptr, RGN_COPY) == ERROR) {
        if (copy)
            DeleteObject(copy);
        return FALSE;
    }
    // Freed with the task, also when the desktop goes before it runs.
    std::shared_ptr<void> owned(copy, [](void* r) { DeleteObject(static_cast<HRGN>(r)); });
    bool queued = WindowSystem::Get().PostTask(hwnd, [hwnd, owned, erase] {
        ::InvalidateRgn(hwnd, static_cast<HRGN>(owned.get()), erase);
    });
    return queued ? TRUE : FALSE;
}

} // namespace ui

// What the window system needs from the desktop it runs on: the screen, a clock, a way to
// sleep until woken, and a place to show top-level surfaces. The headless desktop and the
// GTK desktop implement it; input comes back in through DesktopInput.h.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/ui/system/ClipboardStore.h"

#include <cstdint>
#include <string>
#include <vector>

struct _cairo_surface;
using cairo_surface_t = struct _cairo_surface;

class WindowBackend {
  public:
    static constexpr uint64_t kNoDeadline = UINT64_MAX;

    virtual ~WindowBackend() = default;

    virtual RECT ScreenRect() = 0;
    virtual RECT WorkArea() = 0;

    // Milliseconds since an arbitrary start; may be virtual.
    virtual uint64_t NowMs() = 0;
    // Called on the UI thread when it has nothing to do: returns at the deadline (on the
    // NowMs clock), after Wake(), or earlier.
    virtual void WaitUntil(uint64_t deadlineMs) = 0;
    // Any thread: makes a pending or the next WaitUntil return.
    virtual void Wake() = 0;

    // A top-level window's surface was created, replaced or destroyed (null), or the
    // window moved, was shown, hidden or restacked.
    virtual void TopLevelChanged(HWND topLevel) = 0;
    // Pixels of a top-level surface changed (window coordinates).
    virtual void SurfaceDamaged(HWND topLevel, const RECT& area) = 0;
    // The pointer's shape changed.
    virtual void CursorChanged(HCURSOR cursor) {}
    // The pointer is confined to `rect` (screen coordinates), or free again (null).
    virtual void CursorClipChanged(const RECT* rect) {}
    // Where the clipboard lives; null means the per-session store of ClipboardStore.h.
    virtual class ClipboardStore* Clipboard() { return nullptr; }
    // The desktop's bell.
    virtual void Beep() {}
    // The program opened or closed its input method (ImmSetOpenStatus).
    virtual void InputMethodOpenChanged(bool open) {}
    // The drag in progress (DoDragDrop) left our windows: the desktop carries it on as a
    // drag of its own that offers these formats, until DesktopDragEnded says it is over.
    // False when the desktop cannot (the drag then stays within our windows).
    virtual bool BeginDesktopDrag(const std::vector<ClipboardItem>& items, DWORD allowedEffects) { return false; }
    // True once that drag is over, with the effect the target took (DROPEFFECT_NONE when it
    // was cancelled or refused).
    virtual bool DesktopDragEnded(DWORD* effect) { return true; }
    virtual void CancelDesktopDrag() {}
};

// Installs the backend the window system runs on and makes the calling thread the user-
// interface thread. Installing none tears every window down and forgets all state.
void InstallWindowBackend(WindowBackend* backend);
WindowBackend* GetWindowBackend();

// For backends: the surface of a top-level window (null for child windows), and the
// visible top-level windows from bottom to top.
cairo_surface_t* GetTopLevelSurface(HWND topLevel);
int GetTopLevelsBottomUp(HWND* out, int capacity);
// A top-level window's region as rectangles in window coordinates; false when it has none.
bool GetWindowRegionRects(HWND hwnd, RECT* out, int capacity, int* count);

// The due time of the earliest timer (kNoDeadline when there is none).
uint64_t NextTimerDueMs();

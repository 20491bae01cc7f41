// Drag and drop: drop targets registered on windows, drag sources, and the modal drag loop.
// DoDragDrop runs a nested loop over our queue (paints, timers and posted messages go on)
// in which the loop itself takes the pointer and the keys: each move finds the registered
// target under the pointer (the window there or its nearest ancestor with a target) and
// asks it for the effect; Escape cancels; releasing the button drops. Where the desktop
// can (real windows), a drag that leaves our windows goes on as a drag of the desktop's, to
// other programs; their drags onto our windows reach the same targets (ExternalDrag.h).
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/ui/system/Clipboard.h"
#include "platform/ui/system/DataObject.h"

using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057u);
inline constexpr HRESULT E_UNEXPECTED = HRESULT(0x8000FFFFu);
inline constexpr HRESULT DRAGDROP_S_DROP = 0x00040100;
inline constexpr HRESULT DRAGDROP_S_CANCEL = 0x00040101;
inline constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = 0x00040102;
inline constexpr HRESULT DRAGDROP_E_NOTREGISTERED = HRESULT(0x80040100u);
inline constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = HRESULT(0x80040101u);
inline constexpr HRESULT DRAGDROP_E_INVALIDHWND = HRESULT(0x80040102u);

constexpr DWORD DROPEFFECT_SCROLL = 0x80000000u;
// The Alt key in a drag's key state, beside the MK_ flags of the mouse messages.
constexpr DWORD MK_ALT = 0x0020;

// The target side. `effect` comes in as the effects the source allows and goes out as the
// one the target would take (what it gives outside the allowed ones is masked off). Points
// are in screen coordinates; the key state is MK_LBUTTON, MK_RBUTTON, MK_MBUTTON,
// MK_SHIFT, MK_CONTROL and MK_ALT.
class DropTarget {
  public:
    virtual ~DropTarget() = default;
    // The data stays valid until DragLeave or Drop.
    virtual HRESULT DragEnter(DataObject* data, DWORD keyState, POINT screen, DWORD* effect) = 0;
    virtual HRESULT DragOver(DWORD keyState, POINT screen, DWORD* effect) = 0;
    virtual HRESULT DragLeave() = 0;
    virtual HRESULT Drop(DataObject* data, DWORD keyState, POINT screen, DWORD* effect) = 0;
};

// The source side; the defaults are those of a source that has nothing to add.
class DropSource {
  public:
    virtual ~DropSource() = default;
    // S_OK goes on, DRAGDROP_S_DROP drops, DRAGDROP_S_CANCEL cancels. The default cancels
    // on Escape and drops when the left and the right button are both up.
    virtual HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState);
    // DRAGDROP_S_USEDEFAULTCURSORS: the loop shows the no-drop cursor for DROPEFFECT_NONE
    // and the arrow otherwise.
    virtual HRESULT GiveFeedback(DWORD effect);
};

// A window has at most one target; the window system never owns it. A window that is
// destroyed loses its target. Revoking the target under a drag in progress takes it out
// of that drag at once: it is called no more, and the drag looks for the target under the
// pointer again on the next move.
HRESULT RegisterDragDrop(HWND hwnd, DropTarget* target);
HRESULT RevokeDragDrop(HWND hwnd);
DropTarget* GetDropTarget(HWND hwnd);

// Runs the drag from the button press in progress until the drop or the cancel (on the
// user-interface thread). Returns DRAGDROP_S_DROP with the effect the target gave on its
// Drop, DRAGDROP_S_CANCEL with DROPEFFECT_NONE (cancelled, released over no target or
// over one that refused, the pointer taken by another window, the quit message), or
// E_INVALIDARG / E_UNEXPECTED (no data, no effect, a drag already running). A null source
// is the default one. The capture is released at the end.
HRESULT DoDragDrop(DataObject* data, DropSource* source, DWORD allowedEffects, DWORD* effect);
inline HRESULT DoDragDrop(DataObject* data, DWORD allowedEffects, DWORD* effect) {
    return DoDragDrop(data, nullptr, allowedEffects, effect);
}
bool IsDragInProgress();
// How often a target under a pointer that stays still is asked again (it may scroll).
inline constexpr uint64_t kDragOverRepeatMs = 50;

// For the desktop's drags onto our windows: the data of our own drag in progress while the
// desktop carries it (so that a drop back on our windows sees every format), else null.
DataObject* DataOfDesktopCarriedDrag();

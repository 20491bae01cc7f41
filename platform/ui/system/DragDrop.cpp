// The drop-target registry and the modal drag loop. The drag runs on the window system's
// one modal loop: its filter takes the pointer's and the keys' messages (everything else
// is dispatched as usual), a thread timer of its own asks the target again while the
// pointer stays still, and its end condition watches the drag the desktop carries.
#include "platform/ui/system/DragDrop.h"

#include "platform/ui/system/Backend.h"
#include "platform/ui/system/DesktopInput.h"
#include "platform/ui/system/ExternalDrag.h"
#include "platform/ui/system/Keys.h"
#include "platform/ui/system/Messages.h"
#include "platform/ui/system/ModalLoop.h"
#include "platform/ui/system/UiThread.h"
#include "platform/ui/system/Window.h"
#include "platform/ui/system/WindowSystem.h"

using namespace ui;

namespace {

struct DragState {
    DataObject* data = nullptr;
    DropSource* source = nullptr;
    DWORD allowed = 0;
    HWND holder = nullptr;    // has the capture while the drag is ours
    HWND over = nullptr;      // the window whose target the pointer is over
    DropTarget* target = nullptr;
    DWORD effect = DROPEFFECT_NONE; // the target's last answer
    bool files = false;             // over a window that takes files without a target
    DWORD keys = 0;
    POINT pt{};
    bool desktop = false; // carried on by the desktop
    bool done = false;
    HRESULT result = DRAGDROP_S_CANCEL;
    DWORD finalEffect = DROPEFFECT_NONE;
};

DragState* g_drag = nullptr;

DWORD KeyStateNow() {
    DWORD k = 0;
    auto down = [](int vk) { return (GetKeyState(vk) & 0x8000) != 0; };
    if (down(VK_LBUTTON))
        k |= MK_LBUTTON;
    if (down(VK_RBUTTON))
        k |= MK_RBUTTON;
    if (down(VK_MBUTTON))
        k |= MK_MBUTTON;
    if (down(VK_SHIFT))
        k |= MK_SHIFT;
    if (down(VK_CONTROL))
        k |= MK_CONTROL;
    if (down(VK_MENU))
        k |= MK_ALT;
    return k;
}

bool IsMouse(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}

HWND TargetWindowAt(POINT screen) {
    for (HWND h = WindowFromPoint(screen); h; h = GetParent(h))
        if (GetDropTarget(h))
            return h;
    return nullptr;
}

// The target of `over`, unless it was revoked (or replaced) since the drag entered it.
bool TargetStillThere(DragState& d) {
    if (d.target && GetDropTarget(d.over) == d.target)
        return true;
    d.over = nullptr;
    d.target = nullptr;
    d.effect = DROPEFFECT_NONE;
    return false;
}

void Leave(DragState& d) {
    if (TargetStillThere(d))
        d.target->DragLeave();
    d.over = nullptr;
    d.target = nullptr;
    d.effect = DROPEFFECT_NONE;
}

// What the keys ask for, as the desktop suggests it to a window that takes files.
DWORD SuggestedEffect(DWORD keys) {
    if ((keys & MK_CONTROL) && (keys & MK_SHIFT))
        return DROPEFFECT_LINK;
    if (keys & MK_CONTROL)
        return DROPEFFECT_COPY;
    if (keys & MK_SHIFT)
        return DROPEFFECT_MOVE;
    return DROPEFFECT_NONE;
}

ExternalDrop FilesDrop(const DragState& d) {
    ExternalDrop x;
    x.screen = d.pt;
    x.allowedEffects = d.allowed;
    x.suggestedEffect = SuggestedEffect(d.keys);
    x.keyState = d.keys;
    x.data = d.data;
    return x;
}

void Feedback(DragState& d) {
    if (d.source->GiveFeedback(d.effect) == DRAGDROP_S_USEDEFAULTCURSORS)
        SetCursor(LoadCursor(nullptr, d.effect == DROPEFFECT_NONE ? IDC_NO : IDC_ARROW));
}

void Track(DragState& d, bool mayLeaveUs = true) {
    WindowSystem& s = WindowSystem::Get();
    if (mayLeaveUs && !WindowFromPoint(d.pt) && s.backend &&
        s.backend->BeginDesktopDrag(d.data->Items(), d.allowed)) {
        // Outside our windows: the desktop carries the drag on, to other programs.
        Leave(d);
        d.desktop = true;
        if (d.holder && GetCapture() == d.holder)
            ReleaseCapture();
        return;
    }
    HWND w = TargetWindowAt(d.pt);
    TargetStillThere(d);
    if (w != d.over)
        Leave(d);
    if (w && !d.over) {
        d.over = w;
        d.target = GetDropTarget(w);
        DWORD e = d.allowed;
        d.effect = d.target->DragEnter(d.data, d.keys, d.pt, &e) == S_OK ? e & d.allowed : DROPEFFECT_NONE;
    } else if (d.over) {
        DWORD e = d.allowed;
        d.effect = d.target->DragOver(d.keys, d.pt, &e) == S_OK ? e & d.allowed : DROPEFFECT_NONE;
    }
    // The call may have revoked the target.
    TargetStillThere(d);
    d.files = false;
    if (!d.over && d.data->Has(CF_HDROP)) {
        d.effect = DeliverToAcceptingWindow(FilesDrop(d), false) & d.allowed;
        d.files = d.effect != DROPEFFECT_NONE;
    }
    Feedback(d);
}

void Finish(DragState& d, HRESULT how) {
    d.done = true;
    if (how == DRAGDROP_S_DROP && TargetStillThere(d) && d.effect != DROPEFFECT_NONE) {
        DWORD e = d.allowed;
        DropTarget* t = d.target;
        d.over = nullptr;
        d.target = nullptr;
        if (t->Drop(d.data, d.keys, d.pt, &e) == S_OK) {
            d.result = DRAGDROP_S_DROP;
            d.finalEffect = e & d.allowed;
            return;
        }
        d.result = DRAGDROP_S_DROP;
        d.finalEffect = DROPEFFECT_NONE;
        return;
    }
    if (how == DRAGDROP_S_DROP && !d.over && d.files) {
        d.finalEffect = DeliverToAcceptingWindow(FilesDrop(d), true) & d.allowed;
        d.result = d.finalEffect != DROPEFFECT_NONE ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
        return;
    }
    Leave(d);
    d.result = DRAGDROP_S_CANCEL;
    d.finalEffect = DROPEFFECT_NONE;
}

// The filter: what the drag takes for itself.
bool TakeMessage(DragState& d, const MSG& msg) {
    const bool mouse = IsMouse(msg.message);
    const bool key = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
    if (!mouse && !key)
        return false;
    if (d.desktop)
        return true; // the desktop has the pointer; stray input is not the windows'
    const DWORD keys = KeyStateNow();
    const bool escape = msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE;
    const HRESULT q = d.source->QueryContinueDrag(escape ? TRUE : FALSE, keys);
    d.keys = keys;
    if (q == DRAGDROP_S_DROP || q == DRAGDROP_S_CANCEL) {
        if (q == DRAGDROP_S_DROP && mouse && msg.message != WM_MOUSEWHEEL &&
            (msg.pt.x != d.pt.x || msg.pt.y != d.pt.y)) {
            // Released somewhere the last move did not reach: the target there decides.
            d.pt = msg.pt;
            Track(d, false);
        }
        Finish(d, q);
        return true;
    }
    if (mouse && msg.message != WM_MOUSEWHEEL)
        d.pt = msg.pt;
    if (mouse || msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_SYSKEYDOWN ||
        msg.message == WM_SYSKEYUP)
        Track(d);
    return true;
}

// Whether the drag is over without a message of its own: the desktop's drag ended, or
// another window took the pointer.
bool Over(DragState& d) {
    if (d.done)
        return true;
    WindowSystem& s = WindowSystem::Get();
    if (d.desktop) {
        DWORD e = DROPEFFECT_NONE;
        if (!s.backend || s.backend->DesktopDragEnded(&e)) {
            d.done = true;
            d.finalEffect = e & d.allowed;
            d.result = d.finalEffect != DROPEFFECT_NONE ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
        }
        return d.done;
    }
    if (d.holder && GetCapture() != d.holder)
        Finish(d, DRAGDROP_S_CANCEL);
    return d.done;
}

} // namespace

HRESULT DropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
    if (escapePressed)
        return DRAGDROP_S_CANCEL;
    if (!(keyState & (MK_LBUTTON | MK_RBUTTON)))
        return DRAGDROP_S_DROP;
    return S_OK;
}

HRESULT DropSource::GiveFeedback(DWORD) {
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

HRESULT RegisterDragDrop(HWND hwnd, DropTarget* target) {
    MQ_UI_THREAD_ONLY();
    WindowRecord* w = WindowSystem::Get().Find(hwnd);
    if (!w)
        return DRAGDROP_E_INVALIDHWND;
    if (!target)
        return E_INVALIDARG;
    if (w->dropTarget)
        return DRAGDROP_E_ALREADYREGISTERED;
    w->dropTarget = target;
    return S_OK;
}

HRESULT RevokeDragDrop(HWND hwnd) {
    MQ_UI_THREAD_ONLY();
    WindowRecord* w = WindowSystem::Get().Find(hwnd);
    if (!w)
        return DRAGDROP_E_INVALIDHWND;
    if (!w->dropTarget)
        return DRAGDROP_E_NOTREGISTERED;
    w->dropTarget = nullptr;
    if (g_drag && g_drag->over == hwnd)
        TargetStillThere(*g_drag);
    return S_OK;
}

DropTarget* GetDropTarget(HWND hwnd) {
    WindowRecord* w = hwnd ? WindowSystem::Get().Find(hwnd) : nullptr;
    return w && !w->destroying ? w->dropTarget : nullptr;
}

bool IsDragInProgress() {
    return g_drag != nullptr;
}

DataObject* DataOfDesktopCarriedDrag() {
    return g_drag && g_drag->desktop ? g_drag->data : nullptr;
}

HRESULT DoDragDrop(DataObject* data, DropSource* source, DWORD allowedEffects, DWORD* effect) {
    MQ_UI_THREAD_ONLY();
    if (effect)
        *effect = DROPEFFECT_NONE;
    allowedEffects &= DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    if (!data || !effect || !allowedEffects)
        return E_INVALIDARG;
    WindowSystem& s = WindowSystem::Get();
    if (g_drag || !s.backend || !s.OnUiThread())
        return E_UNEXPECTED;
    DropSource defaultSource;
    DragState d;
    d.data = data;
    d.source = source ? source : &defaultSource;
    d.allowed = allowedEffects;
    GetCursorPos(&d.pt);
    d.keys = KeyStateNow();
    // The pointer's messages come to one window of ours for as long as the drag is ours:
    // the one that has it for the press, else the one under the pointer.
    d.holder = GetCapture() ? GetCapture() : WindowFromPoint(d.pt);
    if (d.holder && GetCapture() != d.holder)
        SetCapture(d.holder);
    const HCURSOR cursorBefore = GetCursor();
    g_drag = &d;
    Track(d);
    // Asks the target again while the pointer stays still (it may scroll).
    const UINT_PTR repeat = SetTimer(nullptr, 0, UINT(kDragOverRepeatMs), nullptr);
    ModalLoop loop;
    loop.SetFilter([&](MSG& msg) {
            if (msg.message == WM_TIMER && !msg.hwnd && msg.wParam == repeat) {
                if (!d.desktop && !d.done && d.over)
                    Track(d);
                return true;
            }
            return TakeMessage(d, msg);
        })
        .SetEndCondition([&] { return Over(d); });
    if (loop.Run() == ModalLoopEnd::Quit) {
        // The loop puts the quit message back for the loop outside.
        if (d.desktop)
            s.backend->CancelDesktopDrag();
        Finish(d, DRAGDROP_S_CANCEL);
    }
    KillTimer(nullptr, repeat);
    g_drag = nullptr;
    if (d.desktop)
        DesktopButtonsReleased(); // the desktop's drag took the release
    if (GetCapture() && GetCapture() == d.holder)
        ReleaseCapture();
    SetCursor(cursorBefore);
    *effect = d.finalEffect;
    return d.result;
}

#include "platform/ui/system/ExternalDrag.h"

#include "platform/base/Memory.h"
#include "platform/ui/system/Backend.h"
#include "platform/ui/system/Clipboard.h"
#include "platform/ui/system/DragDrop.h"
#include "platform/ui/system/Window.h"

#include <cstring>

namespace {

ExternalDropHandler& Handler() {
    static ExternalDropHandler h;
    return h;
}

HWND AcceptingWindowAt(POINT screen) {
    for (HWND h = WindowFromPoint(screen); h; h = GetParent(h))
        if (GetWindowLong(h, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)
            return IsWindowEnabled(h) ? h : nullptr;
    return nullptr;
}

DWORD ChooseEffect(const ExternalDrop& d) {
    if (d.suggestedEffect & d.allowedEffects)
        return d.suggestedEffect & d.allowedEffects;
    for (DWORD e : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK})
        if (d.allowedEffects & e)
            return e;
    return DROPEFFECT_NONE;
}

// The registered target the drag of another program is over, and what the drag offers.
struct Incoming {
    HWND over = nullptr;
    DropTarget* target = nullptr;
    DataObject data;
};

Incoming& In() {
    static Incoming in;
    return in;
}

HWND TargetWindowAt(POINT screen) {
    for (HWND h = WindowFromPoint(screen); h; h = GetParent(h))
        if (GetDropTarget(h))
            return h;
    return nullptr;
}

void Forget(Incoming& in) {
    in.over = nullptr;
    in.target = nullptr;
}

} // namespace

void SetExternalDropHandler(ExternalDropHandler handler) {
    Handler() = std::move(handler);
}

DWORD DeliverExternalDrop(const ExternalDrop& drop, bool dropped) {
    if (Handler())
        return Handler()(drop, dropped);
    Incoming& in = In();
    if (in.over && GetDropTarget(in.over) != in.target)
        Forget(in); // revoked while the drag was over it
    HWND w = TargetWindowAt(drop.screen);
    if (w != in.over) {
        if (in.target)
            in.target->DragLeave();
        Forget(in);
    }
    if (!w) {
        in.data = DataObject();
        return DeliverToAcceptingWindow(drop, dropped);
    }
    // Our own drag, carried by the desktop, keeps every format it had.
    DataObject* data = DataOfDesktopCarriedDrag();
    if (!data) {
        if (drop.data)
            in.data = *drop.data;
        else if (!drop.files.empty() || !in.data.Has(CF_HDROP)) {
            in.data = DataObject();
            if (!drop.files.empty())
                in.data.SetFiles(drop.files);
            else
                in.data.Promise(CF_HDROP);
        }
        data = &in.data;
    }
    const DWORD allowed = drop.allowedEffects;
    DWORD e = allowed;
    HRESULT hr = S_OK;
    if (!in.over) {
        in.over = w;
        in.target = GetDropTarget(w);
        hr = in.target->DragEnter(data, drop.keyState, drop.screen, &e);
    } else if (!dropped) {
        hr = in.target->DragOver(drop.keyState, drop.screen, &e);
    }
    if (!dropped)
        return hr == S_OK && GetDropTarget(w) == in.target ? e & allowed : DROPEFFECT_NONE;
    DropTarget* t = GetDropTarget(w) == in.target ? in.target : nullptr;
    Forget(in);
    if (!t || hr != S_OK || !(e & allowed)) {
        if (t)
            t->DragLeave();
        return DROPEFFECT_NONE;
    }
    e = allowed;
    hr = t->Drop(data, drop.keyState, drop.screen, &e);
    return hr == S_OK ? e & allowed : DROPEFFECT_NONE;
}

void DeliverExternalDragLeave() {
    Incoming& in = In();
    if (in.target && GetDropTarget(in.over) == in.target)
        in.target->DragLeave();
    Forget(in);
    in.data = DataObject();
}

DWORD DeliverToAcceptingWindow(const ExternalDrop& drop, bool dropped) {
    HWND target = AcceptingWindowAt(drop.screen);
    if (!target)
        return DROPEFFECT_NONE;
    const DWORD effect = ChooseEffect(drop);
    if (!dropped || effect == DROPEFFECT_NONE)
        return effect;
    const std::vector<std::string> files = drop.files.empty() && drop.data ? drop.data->Files() : drop.files;
    if (files.empty())
        return DROPEFFECT_NONE;
    HGLOBAL block = MakeDropFilesBlock(files);
    if (!block)
        return DROPEFFECT_NONE;
    // The point, in the receiver's client coordinates, sits in the header.
    POINT p = drop.screen;
    ScreenToClient(target, &p);
    if (auto* b = static_cast<unsigned char*>(GlobalLock(block))) {
        const int32_t x = p.x, y = p.y;
        memcpy(b + 4, &x, 4);
        memcpy(b + 8, &y, 4);
        GlobalUnlock(block);
    }
    if (!PostMessage(target, WM_DROPFILES, WPARAM(block), 0)) {
        GlobalFree(block);
        return DROPEFFECT_NONE;
    }
    return effect;
}

DWORD DragFilesOut(const std::vector<std::string>& files, DWORD allowedEffects) {
    if (files.empty())
        return DROPEFFECT_NONE;
    DataObject data;
    data.SetFiles(files);
    DWORD effect = DROPEFFECT_NONE;
    DoDragDrop(&data, allowedEffects, &effect);
    return effect;
}

void DragAcceptFiles(HWND hwnd, BOOL accept) {
    const LONG ex = GetWindowLong(hwnd, GWL_EXSTYLE);
    SetWindowLong(hwnd, GWL_EXSTYLE,
                  accept ? (ex | LONG(WS_EX_ACCEPTFILES)) : (ex & ~LONG(WS_EX_ACCEPTFILES)));
}

void DragFinish(HGLOBAL drop) {
    if (drop)
        GlobalFree(drop);
}

BOOL DragQueryPoint(HGLOBAL drop, POINT* point) {
    const auto* b = drop ? static_cast<const unsigned char*>(GlobalLock(drop)) : nullptr;
    if (!b)
        return FALSE;
    BOOL client = FALSE;
    if (GlobalSize(drop) >= 20) {
        int32_t x = 0, y = 0, nonClient = 0;
        memcpy(&x, b + 4, 4);
        memcpy(&y, b + 8, 4);
        memcpy(&nonClient, b + 12, 4);
        if (point)
            *point = POINT{x, y};
        client = nonClient ? FALSE : TRUE;
    }
    GlobalUnlock(drop);
    return client;
}

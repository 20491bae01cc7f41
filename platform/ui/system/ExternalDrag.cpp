#include "platform/ui/system/ExternalDrag.h"

#include "platform/base/Memory.h"
#include "platform/ui/system/Backend.h"
#include "platform/ui/system/Clipboard.h"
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

} // namespace

void SetExternalDropHandler(ExternalDropHandler handler) {
    Handler() = std::move(handler);
}

DWORD DeliverExternalDrop(const ExternalDrop& drop, bool dropped) {
    if (Handler())
        return Handler()(drop, dropped);
    HWND target = AcceptingWindowAt(drop.screen);
    if (!target)
        return DROPEFFECT_NONE;
    const DWORD effect = ChooseEffect(drop);
    if (!dropped || effect == DROPEFFECT_NONE)
        return effect;
    if (drop.files.empty())
        return DROPEFFECT_NONE;
    HGLOBAL block = MakeDropFilesBlock(drop.files);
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
    WindowBackend* b = GetWindowBackend();
    if (!b || files.empty() || !(allowedEffects & (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK)))
        return DROPEFFECT_NONE;
    return b->DragFilesOut(files, allowedEffects);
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

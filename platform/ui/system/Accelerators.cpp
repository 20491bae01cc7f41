#include "platform/ui/system/Accelerators.h"

#include "platform/resources/Resources.h"
#include "platform/ui/system/UiThread.h"

int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg) {
    MQ_UI_THREAD_ONLY();
    if (!hwnd || !table || !msg)
        return FALSE;
    const AcceleratorTable* t = GetAcceleratorTable(table);
    if (!t)
        return FALSE;
    bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    bool character = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!keyDown && !character)
        return FALSE;
    bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    bool alt = (msg->lParam & (LPARAM(1) << 29)) != 0 || GetKeyState(VK_MENU) < 0;
    for (const ACCEL& a : t->entries) {
        if (a.fVirt & FVIRTKEY) {
            // Virtual keys: the key and every modifier must match.
            if (!keyDown || WPARAM(a.key) != msg->wParam)
                continue;
            if (bool(a.fVirt & FSHIFT) != shift || bool(a.fVirt & FCONTROL) != control ||
                bool(a.fVirt & FALT) != alt)
                continue;
        } else {
            // Characters: the character and the Alt key.
            if (!character || WPARAM(a.key) != msg->wParam || bool(a.fVirt & FALT) != alt)
                continue;
        }
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return TRUE;
    }
    return FALSE;
}

// How a layer above binds its objects to windows: the window system keeps an opaque
// pointer per window and reaches the objects only through these hooks, so it never needs
// to know what they are. The class library installs them when it is loaded.
#pragma once

#include "platform/ui/system/Window.h"

struct WindowObjectHooks {
    // Delivers a message to the object bound to a window.
    LRESULT (*call)(void* object, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = nullptr;
    // The window being created for `object` exists: bound before its first message.
    void (*attach)(void* object, HWND hwnd) = nullptr;
    // A wrapper made for a window without an object goes with the window.
    void (*releaseTemporary)(void* temporary) = nullptr;
    // The application's message filter, run on each retrieved message before dispatch;
    // true when the message was handled.
    bool (*preTranslate)(MSG& msg) = nullptr;
    // The application's idle work, called with a growing count while it returns true.
    bool (*idle)(LONG count) = nullptr;
};

void SetWindowObjectHooks(const WindowObjectHooks& hooks);
const WindowObjectHooks& GetWindowObjectHooks();

// Runs the installed idle work once with `count`; false when there is none or it is done.
bool RunIdleWork(LONG count);

// Windows of other processes of this user. A top-level window that carries a property is
// published in the per-user window registry under the property's name; SendMessage and
// PostMessage of scalar messages to a handle that is no window of this process go to the
// process that published it (sends wait at most kRemoteSendTimeoutMs). An activation
// request makes the receiving process restore and raise its own window.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <functional>

constexpr uint32_t kRemoteSendTimeoutMs = 5000;

// The first top-level window of this process carrying the property, in z-order, else the
// oldest window that another process published under it (null when there is none).
HWND FindWindowWithProperty(const char* name);
// True when `hwnd` is a window that another process published.
bool IsWindowOfOtherProcess(HWND hwnd);
// Restores `hwnd` when minimised and brings it, then its last active pop-up, to the front,
// whichever process owns it; false when no process owns it (or its owner did not answer).
bool BringWindowToFrontAnywhere(HWND hwnd);

// Runs `task` on the user-interface thread from any other thread and waits at most
// `timeoutMs` for it; false when it did not run in time (it then never runs). On the
// user-interface thread itself it runs at once.
bool CallOnUiThread(std::function<LRESULT()> task, uint32_t timeoutMs, LRESULT* result);

// Stops answering other processes and withdraws this process's windows from the registry
// (done at exit on its own).
void StopProcessWindows();

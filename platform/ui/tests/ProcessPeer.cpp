// The other process of the cross-process window tests. Exit code 0 when the step did what
// it should, else a code that says where it stopped.
//   close <property>        finds the window by property and sends it WM_CLOSE
//   command <handle>        sends WM_COMMAND 32808 to the handle; the answer must be 77
//   post <handle>           posts WM_COMMAND 32808 to the handle; must be refused
//   second <name>           takes the instance lock as a second instance and asks the
//                           first one to come to the front
#include "platform/base/InstanceLock.h"
#include "platform/ui/ProcessWindows.h"
#include "platform/ui/Window.h"
#include "platform/ui/backend/headless/HeadlessDesktop.h"

#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3)
        return 100;
    HeadlessDesktop desktop;
    const std::string mode = argv[1];
    const std::string arg = argv[2];
    if (mode == "close") {
        HWND h = FindWindowWithProperty(arg.c_str());
        if (!h)
            return 2;
        if (!IsWindowOfOtherProcess(h))
            return 3;
        SendMessage(h, WM_CLOSE, 0, 0);
        return 0;
    }
    if (mode == "command" || mode == "post") {
        char* end = nullptr;
        const long value = strtol(arg.c_str(), &end, 10);
        if (*end || value <= 0)
            return 2;
        HWND h = reinterpret_cast<HWND>(uintptr_t(value));
        if (mode == "post")
            return PostMessage(h, WM_COMMAND, 32808, 0) ? 4 : 0;
        return SendMessage(h, WM_COMMAND, 32808, 0) == 77 ? 0 : 4;
    }
    if (mode == "second") {
        CInstanceLock lock;
        if (lock.Acquire(arg) != InstanceLockResult::HeldElsewhere)
            return 2;
        IPreviousInstanceActivator* a = GetPreviousInstanceActivator();
        if (!a)
            return 3;
        a->ActivatePreviousInstance(arg);
        return 0;
    }
    return 101;
}

// The other process of the cross-process window tests. Exit code 0 when the step did what
// it should, else a code that says where it stopped.
//   close <property>        finds the window by property and sends it WM_CLOSE
//   command <handle>        sends WM_COMMAND 32808 to the handle; the answer must be 77
//   post <handle>           posts WM_COMMAND 32808 to the handle; must be refused
//   second <name>           takes the instance lock as a second instance and asks the
//                           first one to come to the front
//   dragout <name>          shows a window at (700, 100) that drags the files "/tmp/<name>.jpg"
//                           and "/tmp/two.bmp" out on a press; exits with 10 + the effect
//   serve <property>        shows a window with the property; WM_COMMAND 1 with a handle in
//                           lParam sends WM_COMMAND 2 to that handle and answers its result
//                           + 1; WM_CLOSE ends the program
//   readfiles <file>        writes the clipboard's file list to <file>, one name a line,
//                           then empties the clipboard
#include "platform/base/InstanceLock.h"
#include "platform/base/Memory.h"
#include "platform/ui/system/Clipboard.h"
#include "platform/ui/system/ExternalDrag.h"
#include "platform/ui/system/ProcessWindows.h"
#include "platform/ui/system/Window.h"
#ifdef MQ_PEER_GTK
#include "platform/ui/backend/gtk/GtkDesktop.h"
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0"; // GTK keeps allocations for the life of the process
}
#else
#include "platform/ui/backend/headless/HeadlessDesktop.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
std::string g_dragName;

LRESULT DragSourceProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_LBUTTONDOWN) {
        SetCapture(h);
        const DWORD effect =
            DragFilesOut({"/tmp/" + g_dragName + ".jpg", "/tmp/two.bmp"}, DROPEFFECT_COPY | DROPEFFECT_MOVE);
        ReleaseCapture();
        PostQuitMessage(10 + int(effect));
        return 0;
    }
    return DefWindowProc(h, m, w, l);
}
LRESULT ServeProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COMMAND && w == 1)
        return SendMessage(reinterpret_cast<HWND>(uintptr_t(l)), WM_COMMAND, 2, 0) + 1;
    if (m == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProc(h, m, w, l);
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 100;
#ifdef MQ_PEER_GTK
    auto desktop = GtkDesktop::Open();
    if (!desktop)
        return 99;
#else
    HeadlessDesktop desktop;
#endif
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
    if (mode == "serve") {
        WNDCLASS wc;
        wc.lpfnWndProc = ServeProc;
        wc.lpszClassName = "Serving";
        RegisterClass(&wc);
        HWND h = CreateWindowEx(0, "Serving", "serving", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                nullptr, nullptr, nullptr);
        SetProp(h, arg.c_str(), reinterpret_cast<HANDLE>(1));
        MSG msg;
        while (GetMessage(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        return 0;
    }
    if (mode == "dragout") {
        g_dragName = arg;
        WNDCLASS wc;
        wc.lpfnWndProc = DragSourceProc;
        wc.lpszClassName = "DragSource";
        RegisterClass(&wc);
        HWND h = CreateWindowEx(0, "DragSource", "source", WS_POPUP | WS_VISIBLE, 700, 100, 100, 100, nullptr,
                                nullptr, nullptr, nullptr);
        SetActiveWindow(h);
        MSG msg;
        while (GetMessage(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        return int(msg.wParam);
    }
    if (mode == "readfiles") {
        if (!OpenClipboard(nullptr))
            return 2;
        HGLOBAL h = GetClipboardData(CF_HDROP);
        if (!h) {
            CloseClipboard();
            return 3;
        }
        FILE* out = fopen(arg.c_str(), "w");
        if (!out)
            return 4;
        const UINT count = DragQueryFile(h, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            char name[4096];
            DragQueryFile(h, i, name, sizeof name);
            fprintf(out, "%s\n", name);
        }
        fclose(out);
        EmptyClipboard();
        CloseClipboard();
        return 0;
    }
    return 101;
}

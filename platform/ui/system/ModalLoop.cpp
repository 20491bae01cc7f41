#include "platform/ui/system/ModalLoop.h"

#include "platform/ui/system/WindowSystem.h"

bool RunNestedLoop(const std::function<bool()>& keepRunning) {
    auto& s = ui::WindowSystem::Get();
    MSG msg;
    while (keepRunning()) {
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            s.WaitForWork(WindowBackend::kNoDeadline);
            continue;
        }
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(int(msg.wParam));
            return false;
        }
        ::PumpRetrievedMessage(msg);
    }
    return true;
}

CModalOwnerScope::CModalOwnerScope(HWND owner) : owner_(owner) {
    if (!::IsWindow(owner_))
        return;
    wasEnabled_ = ::IsWindowEnabled(owner_);
    if (wasEnabled_)
        ::EnableWindow(owner_, FALSE);
}

CModalOwnerScope::~CModalOwnerScope() {
    if (!::IsWindow(owner_))
        return;
    if (wasEnabled_)
        ::EnableWindow(owner_, TRUE);
    // The owner takes the activation back from the window that is going away.
    HWND active = ::GetActiveWindow();
    if (!active || active == owner_ || ::GetWindow(active, GW_OWNER) == owner_ || !::IsWindowVisible(active))
        ::SetActiveWindow(owner_);
}

#include "platform/ui/system/ModalOwnerScope.h"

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

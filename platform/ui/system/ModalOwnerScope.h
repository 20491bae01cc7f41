// Keeps a window disabled for the lifetime of a modal loop it owns, as the originals do
// with a dialog's owner; afterwards the owner is enabled again (if it was) and activated
// when the loop's own window had been active.
#pragma once

#include "platform/ui/system/Window.h"

class CModalOwnerScope {
  public:
    explicit CModalOwnerScope(HWND owner);
    ~CModalOwnerScope();
    CModalOwnerScope(const CModalOwnerScope&) = delete;
    CModalOwnerScope& operator=(const CModalOwnerScope&) = delete;

  private:
    HWND owner_ = nullptr;
    bool wasEnabled_ = false;
};

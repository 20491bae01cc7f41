// Nested message loops: what dialogs, menus, drag and drop and the programs' own pumping
// loops run while they wait for the user. The loop serves the same queue as the outer one.
#pragma once

#include "platform/ui/system/Window.h"

#include <functional>

// Retrieves and dispatches messages (through the application's filter) while
// `keepRunning()` is true; waits when there is nothing to do. Returns false when the quit
// message arrived: it is put back for the outer loop.
bool RunNestedLoop(const std::function<bool()>& keepRunning);

// Keeps a window disabled for the lifetime of a modal loop it owns, as the originals do
// with a dialog's owner; afterwards the owner is enabled again (if it was) and activated
// when the loop's own window had been active.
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

// Internal to platform_ui: what the combo box asks of the list it drops down.
#pragma once

#include "platform/ui/controls/Controls.h"

namespace ui {

class ListBoxAccess {
  public:
    virtual ~ListBoxAccess() = default;
    // The item under a point of the list's client area, -1 for none.
    virtual int ItemAt(POINT client) const = 0;
    // Moves the highlight (without notifying) as the pointer passes over the items.
    virtual void SetHot(int index) = 0;
};

ListBoxAccess* ListBoxAccessOf(HWND hwnd);

} // namespace ui

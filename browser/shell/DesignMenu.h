// CDesignMenu: a menu class of its own, created by name; it adds nothing to CMenu.
#pragma once

#include "platform/ui/classlib/Menu.h"

class CDesignMenu : public CMenu {
    DECLARE_DYNCREATE(CDesignMenu)
};

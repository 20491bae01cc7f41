#include "browser/shell/DesignMenu.h"

IMPLEMENT_DYNCREATE(CDesignMenu, CMenu)

// CDvChildWnd: a plain window object the DV bar owns; it is never given a window.
#pragma once

#include "platform/ui/classlib/Wnd.h"

class CDvChildWnd : public CWnd {};

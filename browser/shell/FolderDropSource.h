// The source side of a drag of a folder out of the folder tree: a release before the
// pointer has once left the 7 x 7 square around the press cancels instead of dropping.
#pragma once

#include "platform/ui/classlib/OleDropSource.h"

class CFolderDropSource : public COleDropSource {
  public:
    SCODE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;

    BOOL m_moved = FALSE;
    POINT m_start{}; // screen coordinates of the press
};

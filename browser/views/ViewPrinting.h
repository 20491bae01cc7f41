// IViewPrinting: what the thumbnail view's print-order and print commands run. The dialogs
// and the print manager live in the frame's library, above the view's; the frame installs
// one (CThumbViewPrinting) with SetPrinting, and without one the commands do nothing.
#pragma once

#include "platform/base/WinTypes.h"

class IViewPrinting {
  public:
    virtual ~IViewPrinting() = default;

    // The print-order dialog for the view's selection (32772, 32860).
    virtual void ShowPrintOrder() = 0;
    // 57607 print the selection, 32777 the index sheet, 57609 the preview, 57606 the set-up.
    virtual void OnPrintCommand(UINT id) = 0;
    // The printer settings the last print dialog left (none: the default printer); the
    // preview lays its pages out on them.
    virtual HGLOBAL GetPrintDevMode() = 0;
};

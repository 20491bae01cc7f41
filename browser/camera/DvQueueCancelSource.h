// The cancel click as the user makes it: a left-button release on the cancel control,
// found among the mouse messages waiting in the queue (which are drained).
#pragma once

#include "browser/camera/DvLinkHooks.h"

class CDvQueueCancelSource final : public IDvCancelSource {
  public:
    bool TakeCancelClick(HWND cancelWindow) override;
};

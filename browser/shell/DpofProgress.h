// The progress of writing a print order, shown by the dialog as its progress window.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>

class IDpofProgress {
  public:
    virtual ~IDpofProgress() = default;
    // Before the first job: the range runs from 0 to `jobs`; `textId` is the window's text.
    virtual void Begin(int32_t jobs, UINT textId) = 0;
    // After each job, with the number written so far. False when the user cancelled.
    virtual bool Step(int32_t written) = 0;
    // After the write, done or not (the dialog lets a complete write's window stay a moment).
    virtual void End(bool completed) = 0;
};

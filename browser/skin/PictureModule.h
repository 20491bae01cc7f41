// The bundle the bars, buttons and dialogs take their pictures from: in the browser the
// one the application keeps beside its resource module, in the slide-show program its
// resource module. Set once at start-up.
#pragma once

#include "platform/base/WinTypes.h"

void SetPictureModule(HINSTANCE module);
// The module set, or the class library's resource module when none was set.
HINSTANCE GetPictureModule();

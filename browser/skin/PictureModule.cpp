#include "browser/skin/PictureModule.h"

#include "platform/resources/Resources.h"

namespace {
HINSTANCE g_pictures = nullptr;
}

void SetPictureModule(HINSTANCE module) {
    g_pictures = module;
}

HINSTANCE GetPictureModule() {
    return g_pictures ? g_pictures : AfxGetResourceHandle();
}

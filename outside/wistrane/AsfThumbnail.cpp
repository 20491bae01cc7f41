// The first video frame of an ASF clip as a packed bitmap, made by the FFmpeg half of this
// library, libWistraneAv.so beside it, which is loaded on the first call rather than when a
// program binds this library.
#include "outside/avsupport/CodecModule.h"
#include "outside/include/Wistrane.h"

#define WS_EXPORT extern "C" __attribute__((visibility("default")))

WS_EXPORT int _GetASFThumbnail(const char* path, HGLOBAL* bitmap) {
    if (!bitmap)
        return 1;
    *bitmap = nullptr;
    if (!path)
        return 1;
    using FirstFrame = HGLOBAL (*)(const char*);
    static const auto firstFrame = reinterpret_cast<FirstFrame>(avsupport::CodecModuleFunction(
        reinterpret_cast<const void*>(&_GetASFThumbnail), "libWistraneAv.so", "WistraneFirstFrame"));
    if (!firstFrame)
        return 1;
    *bitmap = firstFrame(path);
    return *bitmap ? 0 : 1;
}

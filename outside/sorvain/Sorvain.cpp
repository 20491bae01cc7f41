#include "outside/include/Sorvain.h"
#include "outside/sorvain/ImageFormat.h"

#include <cstring>

extern "C" __attribute__((visibility("default"))) WORD _GetImageFormat(const char* path, void* formatRecord) {
    const WORD code = sorvain::ProbeFile(path);
    // Callers pass either a 16-bit value or a record that starts with one; only those
    // two bytes are written.
    if (formatRecord)
        std::memcpy(formatRecord, &code, sizeof code);
    return code;
}

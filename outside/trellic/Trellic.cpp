#include "outside/include/Trellic.h"
#include "outside/trellic/Conversion.h"

#define MQ_EXPORT extern "C" __attribute__((visibility("default")))

MQ_EXPORT void SetDvFilter(int32_t mode, int32_t option, int32_t left, int32_t top, int32_t right,
                           int32_t bottom) {
    trellic::SetFilter(trellic::DvFilter{mode, option, left, top, right, bottom});
}

MQ_EXPORT WORD _ImageConvert(const char* source, char* destination, int format) {
    return trellic::Convert(source, destination, format);
}

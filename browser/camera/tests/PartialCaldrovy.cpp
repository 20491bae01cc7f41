// A camera-link library that lacks most of its entry points.
#include "outside/include/Caldrovy.h"

extern "C" int16_t NegotiateDvcPc(HCOMM, int32_t, DCB*, uint8_t*, uint32_t*) {
    return 0;
}

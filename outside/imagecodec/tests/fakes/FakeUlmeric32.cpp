// A DV decoder for tests: checks the record, writes an 8 x 6 picture whose colour tells the
// flags it was given, and keeps the last record's flags and crop for the test to read.
#include "outside/include/Ulmeric32.h"

#include <cstring>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
DWORD gFlags = 0;
SHORT gCrop[4] = {};
int gCalls = 0;
} // namespace

FAKE_EXPORT SHORT dvcdec(DvDecodeRecord* r) {
    ++gCalls;
    if (!r || !r->source || !r->destination || r->sourceLength < 32)
        return DV_ERR_SHORT_SOURCE;
    gFlags = r->flags;
    gCrop[0] = r->cropTop;
    gCrop[1] = r->cropBottom;
    gCrop[2] = r->cropLeft;
    gCrop[3] = r->cropRight;
    if (std::memcmp(r->source, "DVF ", 4) != 0)
        return DV_ERR_FORMAT;
    if (r->source[16] == 0xEE) // the tests' mark for a still that does not decode
        return DV_ERR_DECODE;
    const int w = 8, h = 6, stride = 24;
    if (r->destinationLength < size_t(40 + stride * h))
        return DV_ERR_SMALL_DESTINATION;
    BITMAPINFOHEADER hdr{40, w, h, 1, 24, BI_RGB, DWORD(stride * h), 0, 0, 0, 0};
    std::memcpy(r->destination, &hdr, 40);
    std::memset(r->destination + 40, int(r->flags & 0xFF), size_t(stride * h));
    return DV_OK;
}

FAKE_EXPORT DWORD FakeLastFlags() {
    return gFlags;
}
FAKE_EXPORT const SHORT* FakeLastCrop() {
    return gCrop;
}
FAKE_EXPORT int FakeCalls() {
    return gCalls;
}

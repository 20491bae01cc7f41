#include "outside/include/TovaJpeg.h"
#include "outside/imagecodec/FileOutput.h"
#include "outside/imagecodec/JpegCodec.h"

#include "platform/base/Memory.h"

#define MQ_EXPORT extern "C" __attribute__((visibility("default")))

MQ_EXPORT HGLOBAL JpegDecoder(const char* path, int* width, int* height) {
    int w = 0, h = 0;
    HGLOBAL dib = imagecodec::DecodeJpegFile(path, &w, &h);
    if (width)
        *width = dib ? w : 0;
    if (height)
        *height = dib ? h : 0;
    return dib;
}

MQ_EXPORT WORD JpegCoder(const char* path, HGLOBAL dib, WORD quality, WORD option) {
    if (!path || !*path || !dib)
        return kJpegCoderBadArguments;
    // The caller's block is only read; its lock count is restored before returning.
    const size_t size = GlobalSize(dib);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(dib));
    if (!bytes)
        return kJpegCoderBadArguments;
    imagecodec::DibView view;
    std::vector<BYTE> jpeg;
    WORD result = kJpegCoderOk;
    if (!imagecodec::ReadDibView(bytes, size, view)) {
        result = kJpegCoderBadBitmap;
    } else {
        imagecodec::JpegEncodeOptions o;
        o.quality = quality;
        o.subsample = (option & kJpegOptionSubsample) != 0;
        if (!imagecodec::EncodeJpeg(view, o, jpeg))
            result = kJpegCoderEncodeFailed;
    }
    GlobalUnlock(dib);
    if (result != kJpegCoderOk)
        return result;
    switch (imagecodec::WriteFileReplacing(path, jpeg)) {
    case imagecodec::WriteOutcome::Ok:
        return kJpegCoderOk;
    case imagecodec::WriteOutcome::DiskFull:
        return kJpegCoderDiskFull;
    default:
        return kJpegCoderWriteFailed;
    }
}

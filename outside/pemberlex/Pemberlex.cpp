#include "outside/include/Pemberlex.h"
#include "outside/imagecodec/ExifBlock.h"
#include "outside/imagecodec/FileOutput.h"
#include "outside/imagecodec/JpegCodec.h"

#include "platform/base/Memory.h"

#include <cstdio>
#include <ctime>

#define MQ_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

bool RecordUsable(const ExifExchangeRecord* record) {
    return record && record->size >= sizeof(ExifExchangeRecord);
}

bool Readable(const char* path) {
    FILE* f = imagecodec::OpenRegularFile(path);
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

} // namespace

MQ_EXPORT int Exif_GetThumbnail(const char* path, ExifExchangeRecord* record, int) {
    if (!path || !RecordUsable(record))
        return kExifBadArguments;
    if (!Readable(path))
        return kExifNoFile;
    std::vector<BYTE> jpeg;
    if (!imagecodec::ReadExifThumbnail(path, jpeg))
        return kExifNoPicture;
    // The format's thumbnail is 160 x 120; twice that either way still passes for one (some
    // cameras store a little more, or turn it), anything larger is not a thumbnail at all.
    imagecodec::DecodeLimits limits;
    limits.maxWidth = 2 * kExifThumbnailWidth;
    limits.maxHeight = 2 * kExifThumbnailWidth;
    int w = 0, h = 0;
    HGLOBAL dib = imagecodec::DecodeJpegMemory(jpeg.data(), jpeg.size(), &w, &h, limits);
    if (!dib)
        return kExifNoPicture;
    record->thumbnail = dib;
    return kExifOk;
}

MQ_EXPORT int Exif_GetPrimaryImage(const char* path, ExifExchangeRecord* record, int) {
    if (!path || !RecordUsable(record))
        return kExifBadArguments;
    if (!Readable(path))
        return kExifNoFile;
    int w = 0, h = 0;
    HGLOBAL dib = imagecodec::DecodeJpegFile(path, &w, &h);
    if (!dib)
        return kExifNoPicture;
    record->primary = dib;
    return kExifOk;
}

namespace {

int OutputFromDib(const ExifExchangeRecord* record, const char* path) {
    if (!path || !*path || !RecordUsable(record) || !record->primary)
        return kExifBadArguments;
    const size_t size = GlobalSize(record->primary);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(record->primary));
    if (!bytes)
        return kExifBadBitmap;
    imagecodec::DibView view;
    std::vector<BYTE> file;
    int result = kExifOk;
    if (!imagecodec::ReadDibView(bytes, size, view)) {
        result = kExifBadBitmap;
    } else {
        const std::vector<BYTE> small = imagecodec::FitToBgr(view, kExifThumbnailWidth, kExifThumbnailHeight);
        std::vector<BYTE> thumb, app1;
        imagecodec::JpegEncodeOptions thumbOptions;
        imagecodec::JpegEncodeOptions mainOptions;
        mainOptions.quality = 85;
        mainOptions.app1 = &app1;
        if (!imagecodec::EncodeJpegBgr(small.data(), kExifThumbnailWidth, kExifThumbnailHeight, thumbOptions,
                                       thumb) ||
            !imagecodec::BuildExifApp1(view.width, view.height, std::time(nullptr), thumb, app1) ||
            !imagecodec::EncodeJpeg(view, mainOptions, file))
            result = kExifBadBitmap;
    }
    GlobalUnlock(record->primary);
    if (result != kExifOk)
        return result;
    switch (imagecodec::WriteFileReplacing(path, file)) {
    case imagecodec::WriteOutcome::Ok:
        return kExifOk;
    case imagecodec::WriteOutcome::DiskFull:
        return kExifDiskFull;
    default:
        return kExifWriteFailed;
    }
}

} // namespace

MQ_EXPORT int Exif_OutputFromDib(ExifExchangeRecord* record, const char* path, DWORD* result) {
    const int code = OutputFromDib(record, path);
    if (result)
        *result = DWORD(code);
    return code;
}

#include "browser/images/ImageLibraries.h"

#include "browser/images/ImageFiles.h"
#include "browser/images/ImageMessages.h"
#include "browser/images/ScopedLibrary.h"
#include "libs/rotation/Rotation.h"
#include "outside/include/Pemberlex.h"
#include "outside/include/Sorvain.h"
#include "outside/include/TovaJpeg.h"
#include "outside/include/Trellic.h"

#include "platform/base/Memory.h"
#include "platform/ui/classlib/AppMessageBox.h"

#include <cstring>

HGLOBAL LoadJpegImage(const std::string& path, DWORD flags) {
    HGLOBAL dib = nullptr;
    if (flags & kLoadExifFirst)
        dib = LoadExifImage(path, flags);
    if (!dib && (flags & kLoadFullJpeg))
        dib = DecodeJpegFile(path);
    return dib;
}

HGLOBAL DecodeJpegFile(const std::string& path) {
    CScopedLibrary lib("TovaJpeg");
    if (!lib.IsLoaded()) {
        AfxMessageBox(kTovaJpegMissingText, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    auto decode = lib.Find<JpegDecoderProc>(kJpegDecoderName);
    if (!decode) {
        AfxMessageBox(kTovaJpegEntryMissingText, MB_OK | MB_TASKMODAL);
        return nullptr;
    }
    int width = 0, height = 0;
    return decode(path.c_str(), &width, &height);
}

HGLOBAL LoadExifImage(const std::string& path, DWORD flags) {
    CScopedLibrary lib("Pemberlex.dll");
    if (!lib.IsLoaded()) {
        AfxMessageBox(kPemberlexMissingText, MB_OK | MB_TASKMODAL);
        return nullptr;
    }
    HGLOBAL dib = nullptr;
    if (flags & kLoadExifThumbnail)
        dib = ReadThumbnailFromExif(path, lib.Get());
    if (!dib && (flags & kLoadExifPrimary))
        dib = ReadPrimaryFromExif(path, lib.Get());
    return dib;
}

namespace {

// One of the two readers of the Exif library: the picture in the slot it fills.
template <class Proc>
HGLOBAL ReadFromExif(const std::string& path, HMODULE library, const char* entry,
                     HGLOBAL ExifExchangeRecord::*slot) {
    auto read = library ? reinterpret_cast<Proc>(GetProcAddress(library, entry)) : nullptr;
    if (!read) {
        AfxMessageBox(kPemberlexEntryMissingText, MB_OK | MB_TASKMODAL);
        return nullptr;
    }
    ExifExchangeRecord record;
    if (read(path.c_str(), &record, 0) != kExifOk) {
        // Whatever the library left in the record is not the caller's to keep.
        if (record.primary)
            GlobalFree(record.primary);
        if (record.thumbnail)
            GlobalFree(record.thumbnail);
        return nullptr;
    }
    HGLOBAL result = record.*slot;
    record.*slot = nullptr;
    if (record.primary)
        GlobalFree(record.primary);
    if (record.thumbnail)
        GlobalFree(record.thumbnail);
    return result;
}

} // namespace

HGLOBAL ReadThumbnailFromExif(const std::string& path, HMODULE library) {
    return ReadFromExif<ExifGetThumbnailProc>(path, library, kExifGetThumbnailName,
                                              &ExifExchangeRecord::thumbnail);
}

HGLOBAL ReadPrimaryFromExif(const std::string& path, HMODULE library) {
    return ReadFromExif<ExifGetPrimaryImageProc>(path, library, kExifGetPrimaryImageName,
                                                 &ExifExchangeRecord::primary);
}

BOOL SaveJpegFile(const std::string& path, HGLOBAL dib, JpegSaveParams params, BOOL overwrite) {
    // The encoder must be at hand before any file is created or touched.
    CScopedLibrary lib("TovaJpeg");
    if (!lib.IsLoaded()) {
        AfxMessageBox(kTovaJpegMissingText, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    auto encode = lib.Find<JpegCoderProc>(kJpegCoderName);
    if (!encode) {
        AfxMessageBox(kTovaJpegEntryMissingText, MB_OK | MB_TASKMODAL);
        return 0;
    }
    const size_t size = GlobalSize(dib);
    const void* source = GlobalLock(dib);
    if (!source)
        return 0;
    // The encoder gets a copy; the caller's bitmap stays as it is.
    HGLOBAL copy = GlobalAlloc(GHND, size);
    void* dest = GlobalLock(copy);
    if (!dest) {
        GlobalUnlock(dib);
        if (copy)
            GlobalFree(copy);
        ShowStringMessage(IDS_NO_MEMORY);
        return 0;
    }
    std::memcpy(dest, source, size);
    GlobalUnlock(copy);
    GlobalUnlock(dib);

    std::string target = path;
    bool reserved = false;
    if (!overwrite) {
        if (ReserveFreeFileName(path, ".jpg", target) != FileError::None) {
            GlobalFree(copy);
            ShowStringMessage(IDS_FILE_ACCESS_ERROR);
            return 0;
        }
        reserved = true;
    }
    // The encoder replaces the target only with a complete file.
    const WORD rc = encode(target.c_str(), copy, params.quality, params.option);
    GlobalFree(copy);
    if (rc != kJpegCoderOk) {
        if (reserved)
            RemoveOwnFile(target);
        ShowStringMessage(rc == kJpegCoderDiskFull ? IDS_DISK_FULL : IDS_FILE_ACCESS_ERROR);
        return 0;
    }
    return 1;
}

WORD ConvertImage(const std::string& source, char* destination, int format, const DvFilterRecord* filter) {
    CScopedLibrary lib("Trellic");
    if (!lib.IsLoaded())
        return kConvertLibraryMissing;
    if (auto setFilter = lib.Find<SetDvFilterProc>(kSetDvFilterName)) {
        if (filter)
            setFilter(filter->mode, filter->option, filter->crop[2], filter->crop[0], filter->crop[3],
                      filter->crop[1]);
        else
            setFilter(1, 0, 5, 0, 5, 0);
    }
    auto convert = lib.Find<ImageConvertProc>(kImageConvertName);
    if (!convert)
        return kConvertEntryMissing;
    return convert(source.c_str(), destination, format);
}

WORD ProbeImageFormat(const char* path, WORD* record) {
    if (!path || !record)
        return kProbeUnavailable;
    CScopedLibrary lib("Sorvain");
    if (!lib.IsLoaded()) {
        MessageBox(nullptr, kSorvainMissingText, kSorvainCaption, MB_OK | MB_ICONEXCLAMATION);
        return kProbeUnavailable;
    }
    auto probe = lib.Find<GetImageFormatProc>(kGetImageFormatName);
    if (!probe) {
        MessageBox(nullptr, kSorvainEntryMissingText, kSorvainCaption, MB_OK | MB_ICONEXCLAMATION);
        return kProbeUnavailable;
    }
    return probe(path, record);
}

HGLOBAL RotateDib(HGLOBAL dib, int direction) {
    CScopedLibrary lib("Rotation");
    const char* entry = direction == kTurnClockwise          ? kDoRotation270Name
                        : direction == kTurnCounterClockwise ? kDoRotation90Name
                                                             : kDoRotation180Name;
    auto turn = lib.Find<DoRotationProc>(entry);
    return turn ? turn(dib) : nullptr;
}

std::string RotateJpegFile(const std::string& path, int direction, HGLOBAL* rotated, HGLOBAL* decoded) {
    HGLOBAL picture = LoadJpegImage(path, kLoadFullJpeg);
    HGLOBAL turned = picture ? RotateDib(picture, direction) : nullptr;
    // Nothing turned, nothing written: the file stays as it is.
    const bool ok = turned && SaveJpegFile(path, turned, JpegSaveParams{75, 1}, TRUE);
    // The caller frees what it asked for; the rest is freed here.
    if (decoded)
        *decoded = picture;
    else if (picture)
        GlobalFree(picture);
    if (rotated)
        *rotated = turned;
    else if (turned)
        GlobalFree(turned);
    return ok ? path : std::string();
}

#include "outside/trellic/Conversion.h"

#include "outside/imagecodec/DibView.h"
#include "outside/imagecodec/ExifBlock.h"
#include "outside/imagecodec/FileOutput.h"
#include "outside/imagecodec/JpegCodec.h"
#include "outside/include/Brennicot.h"
#include "outside/include/Trellic.h"
#include "outside/include/Ulmeric32.h"
#include "outside/trellic/BmpFile.h"

#include "platform/base/Files.h"
#include "platform/base/Library.h"
#include "platform/base/Memory.h"

#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

namespace trellic {

namespace {

std::mutex gFilterMutex;
DvFilter gFilter;

// Largest file the converter reads whole: a DV still is at most a frame and its header, a
// title file or a bitmap of a camera picture fits well inside this.
constexpr size_t kMaxSourceBytes = size_t(512) << 20;
constexpr size_t kStillHeaderBytes = 32;

std::string LowerExtension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string e = path.substr(dot);
    for (char& c : e)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return e;
}

// A decoded picture: either a packed bitmap in bytes, or a block from a decoder.
struct Picture {
    std::vector<BYTE> bytes;
    HGLOBAL block = nullptr;
    ~Picture() {
        if (block)
            GlobalFree(block);
    }
};

struct Library {
    HMODULE h;
    explicit Library(const char* name) : h(LoadLibrary(name)) {}
    ~Library() {
        if (h)
            FreeLibrary(h);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

WORD ReadJpeg(const std::string& path, Picture& pic) {
    int w = 0, h = 0;
    pic.block = imagecodec::DecodeJpegFile(path.c_str(), &w, &h);
    return pic.block ? kConvertOk : kConvertBadSource;
}

WORD ReadBmp(const std::string& path, Picture& pic) {
    std::vector<uint8_t> file;
    if (ReadFileBytes(path, file, kMaxSourceBytes) != FileError::None)
        return kConvertBadSource;
    return PackedFromBmpFile(file, pic.bytes) ? kConvertOk : kConvertBadSource;
}

WORD ReadDv(const std::string& path, Picture& pic) {
    std::vector<uint8_t> file;
    if (ReadFileBytes(path, file, kMaxSourceBytes) != FileError::None || file.size() < kStillHeaderBytes ||
        std::memcmp(file.data(), "DVF ", 4) != 0)
        return kConvertBadSource;
    Library lib("Ulmeric32");
    if (!lib.h)
        return kConvertNoDecoder;
    auto decode = reinterpret_cast<DvcdecProc>(GetProcAddress(lib.h, "dvcdec"));
    if (!decode)
        return kConvertNoDecoder;
    pic.bytes.assign(DV_OUTPUT_BYTES, 0);
    std::vector<BYTE> work(DV_WORK_BYTES, 0);
    const DvFilter f = CurrentFilter();
    DvDecodeRecord r;
    r.source = file.data();
    r.destination = pic.bytes.data();
    r.work = work.data();
    r.flags = DvFlagsOf(f);
    r.cropTop = SHORT(f.top);
    r.cropBottom = SHORT(f.bottom);
    r.cropLeft = SHORT(f.left);
    r.cropRight = SHORT(f.right);
    r.sourceLength = file.size();
    r.destinationLength = pic.bytes.size();
    r.workLength = work.size();
    return decode(&r) == DV_OK ? kConvertOk : kConvertBadSource;
}

WORD ReadTitle(const std::string& path, Picture& pic) {
    std::vector<uint8_t> file;
    if (ReadFileBytes(path, file, kMaxSourceBytes) != FileError::None || file.empty())
        return kConvertBadSource;
    Library lib("Brennicot");
    if (!lib.h)
        return kConvertNoDecoder;
    auto decode = reinterpret_cast<TitleDecoderProc>(GetProcAddress(lib.h, "TitleDecrder"));
    if (!decode)
        decode = reinterpret_cast<TitleDecoderProc>(GetProcAddress(lib.h, "TitleDecoder"));
    if (!decode)
        return kConvertNoDecoder;
    HGLOBAL block = GlobalAlloc(GHND, file.size());
    if (!block)
        return kConvertBadSource;
    std::memcpy(GlobalLock(block), file.data(), file.size());
    GlobalUnlock(block);
    HGLOBAL out = nullptr;
    int w = 0, h = 0;
    const SHORT rc = decode(block, &out, &w, &h, TTL_DECODE_DEFAULT);
    GlobalFree(block);
    if (rc != TTL_OK) {
        if (out)
            GlobalFree(out);
        return kConvertBadSource;
    }
    pic.block = out;
    return out ? kConvertOk : kConvertBadSource;
}

// "name(n).ext" for the first n from 1 that is free.
bool FreeNameFor(const std::string& wanted, std::string& out) {
    const size_t slash = wanted.rfind('/');
    size_t dot = wanted.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        dot = wanted.size();
    for (int n = 1; n < 100000; ++n) {
        std::string candidate = wanted.substr(0, dot) + "(" + std::to_string(n) + ")" + wanted.substr(dot);
        if (!PathExists(candidate)) {
            out = std::move(candidate);
            return true;
        }
    }
    return false;
}

WORD Encode(const imagecodec::DibView& view, int format, std::vector<BYTE>& out) {
    if (format == kConvertToBmp) {
        out = BmpFileOf(view);
        return kConvertOk;
    }
    imagecodec::JpegEncodeOptions o;
    o.quality = 85;
    std::vector<BYTE> app1;
    if (format == kConvertToExifJpeg) {
        const std::vector<BYTE> small = imagecodec::FitToBgr(view, 160, 120);
        std::vector<BYTE> thumb;
        if (!imagecodec::EncodeJpegBgr(small.data(), 160, 120, {}, thumb) ||
            !imagecodec::BuildExifApp1(view.width, view.height, std::time(nullptr), thumb, app1))
            return kConvertWriteFailed;
        o.app1 = &app1;
    }
    return imagecodec::EncodeJpeg(view, o, out) ? kConvertOk : kConvertBadSource;
}

} // namespace

void SetFilter(const DvFilter& filter) {
    std::lock_guard<std::mutex> g(gFilterMutex);
    gFilter = filter;
}

DvFilter CurrentFilter() {
    std::lock_guard<std::mutex> g(gFilterMutex);
    return gFilter;
}

DWORD DvFlagsOf(const DvFilter& f) {
    switch (f.mode) {
    case 1:
        return DV_MODE_43;
    case 2:
        return DV_MODE_LETTERBOX;
    case 3:
        return DV_MODE_SQUEEZE;
    default:
        return DV_MODE_FULL;
    }
}

WORD Convert(const char* source, char* destination, int format) {
    if (!source || !destination ||
        (format != kConvertToBmp && format != kConvertToJpeg && format != kConvertToExifJpeg))
        return kConvertBadArguments;
    const size_t length = strnlen(destination, kTrellicPathBytes);
    if (length == 0 || length >= kTrellicPathBytes)
        return kConvertBadArguments;
    const std::string src = source;
    std::string target(destination, length);

    const std::string ext = LowerExtension(src);
    Picture pic;
    WORD rc;
    if (ext == ".jpg")
        rc = ReadJpeg(src, pic);
    else if (ext == ".bmp")
        rc = ReadBmp(src, pic);
    else if (ext == ".dvf")
        rc = ReadDv(src, pic);
    else if (ext == ".ttl")
        rc = ReadTitle(src, pic);
    else
        return kConvertUnknownSource;
    if (rc != kConvertOk)
        return rc;

    imagecodec::DibView view;
    bool viewOk;
    if (pic.block) {
        const size_t size = GlobalSize(pic.block);
        const auto* p = static_cast<const BYTE*>(GlobalLock(pic.block));
        viewOk = p && imagecodec::ReadDibView(p, size, view);
    } else {
        viewOk = imagecodec::ReadDibView(pic.bytes.data(), pic.bytes.size(), view);
    }
    std::vector<BYTE> bytes;
    rc = viewOk ? Encode(view, format, bytes) : kConvertBadSource;
    if (pic.block)
        GlobalUnlock(pic.block);
    if (rc != kConvertOk)
        return rc;

    // An existing file is never replaced (the target may be the source itself): the
    // picture goes to the first free numbered name instead, and the caller is told.
    bool renamed = false;
    if (PathExists(target)) {
        std::string other;
        if (!FreeNameFor(target, other) || other.size() >= kTrellicPathBytes)
            return kConvertWriteFailed;
        target = std::move(other);
        renamed = true;
    }
    switch (imagecodec::WriteFileReplacing(target.c_str(), bytes)) {
    case imagecodec::WriteOutcome::Ok:
        break;
    case imagecodec::WriteOutcome::DiskFull:
        return kConvertDiskFull;
    default:
        return kConvertWriteFailed;
    }
    if (!renamed)
        return kConvertOk;
    std::memcpy(destination, target.c_str(), target.size() + 1);
    return kConvertOtherName;
}

} // namespace trellic

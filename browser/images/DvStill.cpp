#include "browser/images/DvStill.h"

#include "browser/images/ImageMessages.h"
#include "browser/images/PathUtil.h"
#include "browser/images/ScopedLibrary.h"

#include "platform/base/Files.h"
#include "platform/base/Memory.h"
#include "platform/ui/system/MessageBox.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Files larger than this are not read at all (a still is far smaller).
constexpr size_t kMaxDvFileBytes = size_t(64) << 20;
constexpr WORD kDvDecoderOrdinal = 2;

HGLOBAL LockedBlock(size_t bytes, BYTE** locked) {
    HGLOBAL h = GlobalAlloc(GHND, bytes);
    *locked = static_cast<BYTE*>(GlobalLock(h));
    if (!*locked && h) {
        GlobalFree(h);
        return nullptr;
    }
    return h;
}

bool ReadStillBytes(const std::vector<uint8_t>& file, DvDecodeBuffers& b) {
    b = DvDecodeBuffers{};
    if (file.size() < kDvStillHeaderBytes)
        return false;
    DWORD field = 0;
    std::memcpy(&field, file.data() + 12, 4);
    DWORD length = 0;
    SwapBytes32(field, &length); // big-endian in the header
    if (length < kDvStillHeaderBytes)
        return false;
    // The block is as long as the header says (up to the largest still); only what the
    // file really holds is read into it, the rest stays zero.
    const size_t blockBytes = std::min<size_t>(length, kMaxDvStillBytes);
    b.inputLength = std::min(blockBytes, file.size());
    b.output = LockedBlock(DV_OUTPUT_BYTES, &b.outputBytes);
    if (b.output)
        b.input = LockedBlock(blockBytes, &b.inputBytes);
    if (b.input)
        b.work = LockedBlock(DV_WORK_BYTES, &b.workBytes);
    if (!b.work) {
        FreeDvDecodeBuffers(b, false);
        return false;
    }
    std::memcpy(b.inputBytes, file.data(), b.inputLength);
    return true;
}

void FreeBlock(HGLOBAL& h, BYTE*& p) {
    if (h) {
        if (p)
            GlobalUnlock(h);
        GlobalFree(h);
    }
    h = nullptr;
    p = nullptr;
}

HGLOBAL DecodeStillBytes(const std::vector<uint8_t>& file, const DvFilterRecord* filter) {
    DvDecodeBuffers b;
    if (!ReadStillBytes(file, b))
        return nullptr;
    DvDecodeRecord record;
    record.source = b.inputBytes;
    record.destination = b.outputBytes;
    record.work = b.workBytes;
    record.sourceLength = b.inputLength;
    record.destinationLength = DV_OUTPUT_BYTES;
    record.workLength = DV_WORK_BYTES;
    SetDvDecodeOptions(record, filter);
    if (CallDvDecoder(record) != DV_OK) {
        FreeDvDecodeBuffers(b, false);
        return nullptr;
    }
    HGLOBAL out = b.output;
    FreeDvDecodeBuffers(b, true);
    return out;
}

} // namespace

bool ReadDvStillFile(const std::string& path, DvDecodeBuffers& buffers) {
    std::vector<uint8_t> file;
    if (ReadFileBytes(path, file, kMaxDvFileBytes) != FileError::None) {
        buffers = DvDecodeBuffers{};
        return false;
    }
    return ReadStillBytes(file, buffers);
}

void FreeDvDecodeBuffers(DvDecodeBuffers& b, bool keepOutput) {
    FreeBlock(b.work, b.workBytes);
    FreeBlock(b.input, b.inputBytes);
    if (keepOutput) {
        if (b.output && b.outputBytes)
            GlobalUnlock(b.output);
        b.output = nullptr;
        b.outputBytes = nullptr;
    } else {
        FreeBlock(b.output, b.outputBytes);
    }
    b.inputLength = 0;
}

void SetDvDecodeOptions(DvDecodeRecord& record, const DvFilterRecord* filter) {
    record.reserved = 0;
    if (!filter) {
        record.flags = 0x4000121;
        record.cropTop = record.cropBottom = record.cropLeft = record.cropRight = 0;
        return;
    }
    DWORD base;
    switch (filter->mode) {
    case 1:
        base = 0x4000120;
        break;
    case 2:
        base = 0x4000180;
        break;
    case 3:
        base = 0x4000140;
        break;
    default:
        base = 0x4000110;
    }
    // Aspect values outside 0-2 behave like 1.
    const int aspect = (filter->aspect >= 0 && filter->aspect <= 2) ? filter->aspect : 1;
    static constexpr DWORD kAdd[6][3] = {
        {0x20000, 0, 0x10000}, {0x10000, 0x10000, 0x10000}, {0x20000, 0x20000, 0x20000},
        {0x80000, 0, 0x40000}, {0x40000, 0x40000, 0x40000}, {0x80000, 0x80000, 0x80000},
    };
    record.flags = (filter->option >= 0 && filter->option <= 5) ? base + kAdd[filter->option][aspect] : base;
    record.cropTop = filter->crop[0];
    record.cropBottom = filter->crop[1];
    record.cropLeft = filter->crop[2];
    record.cropRight = filter->crop[3];
}

SHORT CallDvDecoder(DvDecodeRecord& record) {
    CScopedLibrary lib("Ulmeric32");
    if (!lib.IsLoaded()) {
        MessageBox(nullptr, kUlmericMissingText, kErrorCaption, MB_OK | MB_ICONERROR);
        return -1;
    }
    auto decode = lib.Find<DvcdecProc>(MAKEINTRESOURCE(kDvDecoderOrdinal));
    if (!decode)
        return -1;
    return decode(&record);
}

HGLOBAL DecodeDvStill(const std::string& path, const DvFilterRecord* filter) {
    std::vector<uint8_t> file;
    if (ReadFileBytes(path, file, kMaxDvFileBytes) != FileError::None)
        return nullptr;
    return DecodeStillBytes(file, filter);
}

HGLOBAL LoadDvStillFile(const std::string& path, const DvFilterRecord* filter) {
    std::vector<uint8_t> file;
    if (ReadFileBytes(path, file, kMaxDvFileBytes) != FileError::None) {
        ShowStringMessage(IDS_FILE_ACCESS_ERROR);
        return nullptr;
    }
    return DecodeStillBytes(file, filter);
}

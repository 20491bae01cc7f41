#include "browser/images/Dib.h"
#include "browser/images/LoaderSupport.h"
#include "browser/images/Loaders.h"
#include "outside/include/StillHeader.h"
#include "platform/base/Library.h"
#include "platform/ui/system/MessageBox.h"

#include <algorithm>
#include <cstring>

CDcfLoader::~CDcfLoader() {
    Free();
    Term();
}

BOOL CDcfLoader::Init() {
    m_library = LoadLibrary("Quorbel.dll");
    if (!m_library) {
        MessageBox(nullptr, "Quorbel.dll がロードできません。", "エラー", MB_OK);
        return FALSE;
    }
    m_mkDCbmp = reinterpret_cast<QuorbelProc>(GetProcAddress(m_library, "mkDCbmp"));
    return m_mkDCbmp != nullptr;
}

BOOL CDcfLoader::Term() {
    if (m_library)
        FreeLibrary(m_library);
    m_library = nullptr;
    m_mkDCbmp = nullptr;
    return TRUE;
}

BOOL CDcfLoader::IsMine(CImageFile& file, const ScanRequest*) {
    if (!m_mkDCbmp || !HasExtension(file.GetFileName(), ".dcf"))
        return FALSE;
    if (!file.ReadExactly(m_header, sizeof m_header))
        return FALSE;
    return std::memcmp(m_header, "DCF ", 4) == 0 && std::memcmp(m_header + 4, "1.00", 4) == 0;
}

int CDcfLoader::Load(CImageFile& file, ThumbItemInfo& info) {
    Free();
    if (!m_mkDCbmp)
        return 1;
    // The library reads the whole payload of the file's system, whatever the length field
    // says: the block is never smaller than that, holds at most what the file has, and a file
    // shorter than its payload is refused.
    const size_t payload = QB_STILL_HEADER_BYTES + size_t(StillSequences(m_header)) * 135 * 6;
    const size_t declared = (size_t(m_header[12]) << 24) | (size_t(m_header[13]) << 16) |
                            (size_t(m_header[14]) << 8) | size_t(m_header[15]);
    const uint64_t fileLength = file.GetLength();
    if (fileLength < payload)
        return 1;
    // Nothing past the payload is ever read, so the block stays within the largest still.
    const size_t largest = QB_STILL_HEADER_BYTES + size_t(12) * 135 * 6;
    const size_t bytes =
        std::min(largest, std::max(payload, size_t(std::min<uint64_t>(declared, fileLength))));

    HGLOBAL output = GlobalAlloc(GHND, kOutputBytes);
    HGLOBAL source = GlobalAlloc(GHND, bytes);
    auto* out = static_cast<BYTE*>(output ? GlobalLock(output) : nullptr);
    auto* in = static_cast<BYTE*>(source ? GlobalLock(source) : nullptr);
    SHORT result = QB_ERR_NO_MEMORY;
    if (out && in && file.SeekToBegin()) {
        const size_t read = file.Read(in, UINT(bytes));
        QuorbelParam param;
        param.source = in;
        param.sourceLength = read;
        param.destination = out;
        param.destinationLength = kOutputBytes;
        param.flags = QB_MODE_43;
        result = read >= payload ? m_mkDCbmp(&param) : QB_ERR_SHORT_SOURCE;
    }
    // The file bytes go in every case.
    FreeLockedBlock(source);
    if (out)
        GlobalUnlock(output);
    if (result != QB_OK || !ReportPicture(output, kKindDcf, info)) {
        FreeLockedBlock(output);
        return 1;
    }
    m_dib = output;
    return 0;
}

int CDcfLoader::Draw(HDC dc, int, int width, int height, int, ThumbItemInfo& info) {
    if (DrawPicture(dc, m_dib, width, height) != 0)
        return 1;
    return ReportPicture(m_dib, kKindDcf, info) ? 0 : 1;
}

int CDcfLoader::MakeThumb(HGLOBAL thumbnail, int cellWidth, int cellHeight, int, ThumbItemInfo& info) {
    return MakeThumbFromPicture(thumbnail, m_dib, cellWidth, cellHeight, kKindDcf, info);
}

void CDcfLoader::Free() {
    FreeLockedBlock(m_dib);
}

#include "browser/images/Dib.h"
#include "browser/images/Loaders.h"
#include "platform/base/Library.h"

#include <algorithm>

CTitleLoader::~CTitleLoader() {
    Free();
    Term();
}

BOOL CTitleLoader::Init() {
    m_library = LoadLibrary("Brennicot.dll");
    if (!m_library)
        return FALSE;
    m_decoder = reinterpret_cast<TitleDecoderProc>(GetProcAddress(m_library, "TitleDecrder"));
    if (!m_decoder)
        m_decoder = reinterpret_cast<TitleDecoderProc>(GetProcAddress(m_library, "TitleDecoder"));
    return m_decoder != nullptr;
}

BOOL CTitleLoader::Term() {
    if (m_library)
        FreeLibrary(m_library);
    m_library = nullptr;
    m_decoder = nullptr;
    return TRUE;
}

BOOL CTitleLoader::IsMine(CImageFile& file, const ScanRequest*) {
    return m_decoder && HasExtension(file.GetFileName(), ".ttl");
}

int CTitleLoader::Load(CImageFile& file, ThumbItemInfo& info) {
    Free();
    if (!m_decoder)
        return 1;
    // The decoder ignores what follows the last run, so no more than the longest title is read.
    const uint64_t length = std::min<uint64_t>(file.GetLength(), TTL_MAX_FILE_BYTES);
    HGLOBAL block = GlobalAlloc(GHND, size_t(length));
    if (!block)
        return 1;
    void* bytes = GlobalLock(block);
    const bool read = bytes && file.SeekToBegin() && file.ReadExactly(bytes, size_t(length));
    GlobalUnlock(block);
    int width = 0, height = 0;
    HGLOBAL picture = nullptr;
    const SHORT result =
        read ? m_decoder(block, &picture, &width, &height, TTL_DECODE_DEFAULT) : TTL_ERR_TRUNCATED;
    // The file bytes go in every case.
    GlobalFree(block);
    if (result != TTL_OK || !picture || !DibValidateHandle(picture)) {
        if (picture)
            GlobalFree(picture);
        return 1;
    }
    m_dib = picture;
    m_width = width;
    m_height = height;
    info.width = width;
    info.height = height;
    info.bitDepth = 0;
    info.kind = kKindTtl;
    return 0;
}

int CTitleLoader::Draw(HDC dc, int, int width, int height, int, ThumbItemInfo& info) {
    if (DrawPicture(dc, m_dib, width, height) != 0)
        return 1;
    info.width = m_width;
    info.height = m_height;
    info.bitDepth = 0;
    info.kind = kKindTtl;
    return 0;
}

int CTitleLoader::MakeThumb(HGLOBAL thumbnail, int cellWidth, int cellHeight, int, ThumbItemInfo& info) {
    return MakeThumbFromPicture(thumbnail, m_dib, cellWidth, cellHeight, kKindTtl, info);
}

void CTitleLoader::Free() {
    if (m_dib)
        DibFree(m_dib);
    m_dib = nullptr;
}

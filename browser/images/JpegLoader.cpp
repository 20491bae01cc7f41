#include "browser/images/Dib.h"
#include "browser/images/LoaderSupport.h"
#include "browser/images/Loaders.h"
#include "platform/base/Library.h"
#include "platform/ui/system/MessageBox.h"

CJpegLoader::~CJpegLoader() {
    Free();
    Term();
}

BOOL CJpegLoader::Init() {
    m_library = LoadLibrary("TovaJpeg.dll");
    if (!m_library) {
        MessageBox(nullptr, "TovaJpeg.dll がロードできません。", "エラー", MB_OK | MB_TASKMODAL);
        return FALSE;
    }
    m_decoder = reinterpret_cast<JpegDecoderProc>(GetProcAddress(m_library, kJpegDecoderName));
    return m_decoder != nullptr;
}

BOOL CJpegLoader::Term() {
    if (m_library)
        FreeLibrary(m_library);
    m_library = nullptr;
    m_decoder = nullptr;
    return TRUE;
}

BOOL CJpegLoader::IsMine(CImageFile& file, const ScanRequest*) {
    if (!m_decoder)
        return FALSE;
    const std::string name = file.GetFileName();
    if (name.size() < 4 || !HasExtension(name.substr(name.size() - 4), ".jpg"))
        return FALSE;
    BYTE start[2];
    if (!file.ReadExactly(start, 2) || start[0] != 0xFF || start[1] != 0xD8)
        return FALSE;
    m_kind = kKindJpg;
    return TRUE;
}

int CJpegLoader::Load(CImageFile& file, ThumbItemInfo& info) {
    Free();
    if (!m_decoder)
        return 1;
    int width = 0, height = 0;
    m_dib = m_decoder(file.GetFilePath().c_str(), &width, &height);
    if (!m_dib)
        return 1;
    if (!DibValidateHandle(m_dib)) {
        Free();
        return 1;
    }
    m_width = width;
    m_height = height;
    info.width = width;
    info.height = height;
    info.bitDepth = 0;
    info.kind = m_kind;
    return 0;
}

int CJpegLoader::Draw(HDC dc, int, int width, int height, int, ThumbItemInfo& info) {
    if (DrawPicture(dc, m_dib, width, height) != 0)
        return 1;
    info.width = m_width;
    info.height = m_height;
    info.bitDepth = 0;
    info.kind = m_kind;
    return 0;
}

int CJpegLoader::MakeThumb(HGLOBAL thumbnail, int cellWidth, int cellHeight, int, ThumbItemInfo& info) {
    return MakeThumbFromPicture(thumbnail, m_dib, cellWidth, cellHeight, m_kind, info);
}

void CJpegLoader::Free() {
    FreeLockedBlock(m_dib);
}

#include "browser/images/Dib.h"
#include "browser/images/Loaders.h"
#include "platform/base/Library.h"

CAsfLoader::~CAsfLoader() {
    Free();
    Term();
}

BOOL CAsfLoader::Init() {
    m_library = LoadLibrary("Wistrane.dll");
    if (!m_library)
        return FALSE;
    m_getThumbnail = reinterpret_cast<GetAsfThumbnailProc>(GetProcAddress(m_library, "_GetASFThumbnail"));
    if (!m_getThumbnail) {
        Term();
        return FALSE;
    }
    return TRUE;
}

BOOL CAsfLoader::Term() {
    if (m_library)
        FreeLibrary(m_library);
    m_library = nullptr;
    m_getThumbnail = nullptr;
    return TRUE;
}

BOOL CAsfLoader::IsMine(CImageFile& file, const ScanRequest*) {
    return m_getThumbnail && HasExtension(file.GetFileName(), ".asf");
}

int CAsfLoader::Load(CImageFile& file, ThumbItemInfo& info) {
    Free();
    if (!m_getThumbnail)
        return 1;
    HGLOBAL picture = nullptr;
    m_getThumbnail(file.GetFilePath().c_str(), &picture);
    if (!picture)
        return 1;
    if (!GlobalLock(picture)) {
        GlobalFree(picture);
        return 1;
    }
    GlobalUnlock(picture);
    m_dib = picture;
    if (!ReportPicture(m_dib, kKindAsf, info)) {
        Free();
        return 1;
    }
    return 0;
}

int CAsfLoader::Draw(HDC dc, int, int width, int height, int, ThumbItemInfo& info) {
    if (DrawPicture(dc, m_dib, width, height) != 0)
        return 1;
    return ReportPicture(m_dib, kKindAsf, info) ? 0 : 1;
}

int CAsfLoader::MakeThumb(HGLOBAL thumbnail, int cellWidth, int cellHeight, int, ThumbItemInfo& info) {
    return MakeThumbFromPicture(thumbnail, m_dib, cellWidth, cellHeight, kKindAsf, info);
}

void CAsfLoader::Free() {
    if (m_dib)
        DibFree(m_dib);
    m_dib = nullptr;
}

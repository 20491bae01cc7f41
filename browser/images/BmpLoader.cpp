#include "browser/images/Dib.h"
#include "browser/images/Loaders.h"

#include "browser/images/ImageFiles.h"

#include <cstring>

CBmpLoader::~CBmpLoader() {
    Free();
}

BOOL CBmpLoader::IsMine(CImageFile& file, const ScanRequest*) {
    if (!HasExtension(file.GetFileName(), ".bmp"))
        return FALSE;
    BYTE header[14];
    if (!file.ReadExactly(header, sizeof header))
        return FALSE;
    return header[0] == 'B' && header[1] == 'M' && file.GetLength() > 53;
}

int CBmpLoader::Load(CImageFile& file, ThumbItemInfo& info) {
    Free();
    m_dib = DibLoadBmpFile(file.GetFilePath());
    if (!m_dib) {
        info.width = info.height = 0;
        info.bitDepth = 0;
        info.kind = kKindOther;
        return 1;
    }
    // Compressed pictures, and those without a positive width and height, are refused: the
    // fitting arithmetic has no answer for them.
    CDib dib;
    bool usable = dib.Attach(m_dib) && dib.GetHeader()->biCompression == BI_RGB && dib.GetHeight() > 0 &&
                  dib.GetWidth() > 0;
    dib.Detach();
    if (!usable || !ReportPicture(m_dib, kKindBmp, info)) {
        Free();
        return 1;
    }
    return 0;
}

int CBmpLoader::Draw(HDC dc, int, int width, int height, int, ThumbItemInfo& info) {
    if (DrawPicture(dc, m_dib, width, height) != 0)
        return 1;
    return ReportPicture(m_dib, kKindBmp, info) ? 0 : 1;
}

int CBmpLoader::MakeThumb(HGLOBAL thumbnail, int cellWidth, int cellHeight, int, ThumbItemInfo& info) {
    return MakeThumbFromPicture(thumbnail, m_dib, cellWidth, cellHeight, kKindBmp, info);
}

void CBmpLoader::Free() {
    if (m_dib)
        DibFree(m_dib);
    m_dib = nullptr;
}

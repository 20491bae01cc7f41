#include "browser/images/Loaders.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/Icons.h"

BOOL CShellIconLoader::Init() {
    m_sizeToRead = true;
    return TRUE;
}

int CShellIconLoader::Load(CImageFile& file, ThumbItemInfo& info) {
    // Every file of this loader reports the size of the icon read for the first one.
    if (m_sizeToRead) {
        if (!GetShellFileInfo(file.GetFilePath(), m_fileInfo))
            return 1;
        const ShellIconImage& image = m_fileInfo.icon;
        HICON icon = CreateIconFromArgb(image.width, image.height, image.argb.data());
        if (!icon)
            return 1;
        ICONINFO parts{};
        BITMAP colour{};
        const bool read = GetIconInfo(icon, &parts) && parts.hbmColor &&
                          GetObject(parts.hbmColor, int(sizeof colour), &colour) != 0;
        if (parts.hbmColor)
            DeleteObject(parts.hbmColor);
        if (parts.hbmMask)
            DeleteObject(parts.hbmMask);
        DestroyIcon(icon);
        if (!read)
            return 1;
        m_iconBitmap.type = colour.bmType;
        m_iconBitmap.width = colour.bmWidth;
        m_iconBitmap.height = colour.bmHeight;
        m_iconBitmap.widthBytes = colour.bmWidthBytes;
        m_iconBitmap.planes = colour.bmPlanes;
        m_iconBitmap.bitsPixel = colour.bmBitsPixel;
        m_sizeToRead = false;
    }
    info.width = m_iconBitmap.width;
    info.height = m_iconBitmap.height;
    info.bitDepth = m_iconBitmap.bitsPixel;
    info.kind = kKindOther;
    info.thumbnail = nullptr;
    return 0;
}

int CShellIconLoader::Draw(HDC, int, int, int, int, ThumbItemInfo& info) {
    info.kind = kKindOther;
    return 1;
}

int CShellIconLoader::MakeThumb(HGLOBAL, int, int, int, ThumbItemInfo& info) {
    info.kind = kKindOther;
    return 0;
}

void CShellIconLoader::Free() {
    m_icon = nullptr;
    m_iconIndex = 0;
}

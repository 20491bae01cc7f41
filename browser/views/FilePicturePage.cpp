#include "browser/views/FilePicturePage.h"

#include "browser/images/DibDraw.h"
#include "browser/images/PathUtil.h"
#include "browser/views/FilePropRecord.h"
#include "platform/base/ShellInfo.h"
#include "platform/gfx/Gdi.h"
#include "platform/ui/controls/Controls.h"

#include <cstdio>

BEGIN_MESSAGE_MAP(CFilePicturePage, CPropertyPage)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CFilePicturePage::CFilePicturePage() : CPropertyPage(kTemplateId) {}

CFilePicturePage::~CFilePicturePage() {
    if (m_hBitmap)
        DeleteObject(m_hBitmap);
    if (m_hPrevious && m_hPrevious != m_hBitmap)
        DeleteObject(m_hPrevious);
}

const char* CFilePicturePage::TypeTextOf(int32_t kind) {
    static const char* const kTexts[] = {"BITMAP フォーマット", "JPEG フォーマット", "DVF フォーマット",
                                         "DCF フォーマット",    "TTL フォーマット",  "ASF フォーマット"};
    return kind >= 0 && kind < int32_t(std::size(kTexts)) ? kTexts[kind] : "";
}

void CFilePicturePage::Fill(const FilePropRecord& record) {
    m_strFullPath = JoinPath(record.folder, record.item.name);
    ShellFileInfo info;
    GetShellFileInfo(m_strFullPath, info);
    m_strDisplayName = info.displayName;
    m_nKind = record.item.kind;
    m_strType = TypeTextOf(m_nKind);
    m_nWidth = m_nHeight = m_nDepth = 0;
    if (m_hBitmap) {
        DeleteObject(m_hBitmap);
        m_hBitmap = nullptr;
    }
    if (m_nKind == -1 || !record.item.thumbnail)
        return;
    const CDibHolder& thumb = *record.item.thumbnail;
    m_nWidth = thumb.width;
    m_nHeight = thumb.height;
    m_nDepth = thumb.bitCount;
    if (thumb.dib)
        m_hBitmap = CreateDdbFromDib(thumb);
}

BOOL CFilePicturePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    SetDlgItemText(kDisplayNameId, m_strDisplayName.c_str());
    SetDlgItemText(kTypeId, m_strType.c_str());
    char text[64];
    if (m_nKind == -1) {
        SetDlgItemText(kSizeId, "W: - x H: -");
        SetDlgItemText(kDepthId, "- bit color");
    } else {
        std::snprintf(text, sizeof text, "W: %d x H: %d", m_nWidth, m_nHeight);
        SetDlgItemText(kSizeId, text);
        std::snprintf(text, sizeof text, "%d bit color", m_nDepth);
        SetDlgItemText(kDepthId, text);
    }
    const LRESULT previous = SendDlgItemMessage(kPictureId, STM_SETIMAGE, IMAGE_BITMAP,
                                                LPARAM(reinterpret_cast<uintptr_t>(m_hBitmap)));
    if (HBITMAP before = reinterpret_cast<HBITMAP>(uintptr_t(previous)); before && before != m_hBitmap)
        m_hPrevious = before;
    return TRUE;
}

void CFilePicturePage::OnDestroy() {
    // The control is emptied before the page's bitmap goes.
    SendDlgItemMessage(kPictureId, STM_SETIMAGE, IMAGE_BITMAP, 0);
    CPropertyPage::OnDestroy();
}

#include "browser/views/FileGeneralPage.h"

#include "browser/images/PathUtil.h"
#include "browser/views/FilePropRecord.h"
#include "browser/views/ViewFileServices.h"
#include "platform/base/FileAttributes.h"
#include "platform/base/Files.h"
#include "platform/base/ShellInfo.h"
#include "platform/gfx/Icons.h"
#include "platform/ui/controls/Controls.h"

#include <cstdio>

BEGIN_MESSAGE_MAP(CFileGeneralPage, CPropertyPage)
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The attribute bit each check box shows, in the order of the boxes.
constexpr DWORD kAttributeOfBox[4] = {FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_ARCHIVE,
                                      FILE_ATTRIBUTE_SYSTEM};

} // namespace

CFileGeneralPage::CFileGeneralPage() : CPropertyPage(kTemplateId) {}

CFileGeneralPage::~CFileGeneralPage() {
    if (m_hIcon)
        DestroyIcon(m_hIcon);
}

void CFileGeneralPage::Fill(const FilePropRecord& record) {
    m_strFullPath = JoinPath(record.folder, record.item.name);
    m_strLocation = record.folder;
    ShellFileInfo info;
    GetShellFileInfo(m_strFullPath, info);
    m_strDisplayName = info.displayName;
    m_strTypeName = info.typeName;
    if (m_hIcon) {
        DestroyIcon(m_hIcon);
        m_hIcon = nullptr;
    }
    if (info.icon.width > 0 && info.icon.height > 0)
        m_hIcon = CreateIconFromArgb(info.icon.width, info.icon.height, info.icon.argb.data());

    FindData found;
    m_size = FindFirst(m_strFullPath, found) ? found.size : kUnknownSize;

    m_created = FILETIME{};
    m_modified = FILETIME{};
    GetViewFileServices().GetFileTimes(m_strFullPath, &m_created, &m_modified);

    const DWORD attributes = GetFileAttributes(m_strFullPath);
    m_attributes = attributes == INVALID_FILE_ATTRIBUTES ? 0 : attributes;
}

BOOL CFileGeneralPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    SetDlgItemText(kDisplayNameId, m_strDisplayName.c_str());
    SetDlgItemText(kLocationId, m_strLocation.c_str());
    SetDlgItemText(kTypeNameId, m_strTypeName.c_str());
    if (m_size == kUnknownSize) {
        SetDlgItemText(kSizeId, file_prop_text::kUnknown);
    } else {
        char text[64];
        std::snprintf(text, sizeof text, file_prop_text::kSizeFormat,
                      static_cast<unsigned long long>(m_size));
        SetDlgItemText(kSizeId, text);
    }
    SetDlgItemText(kCreatedId, FormatFileTime(m_created, kFileTimeFormat, 2).c_str());
    SetDlgItemText(kModifiedId, FormatFileTime(m_modified, kFileTimeFormat, 2).c_str());
    if (m_hIcon)
        SendDlgItemMessage(kIconId, STM_SETICON, WPARAM(reinterpret_cast<uintptr_t>(m_hIcon)));
    for (int i = 0; i < 4; ++i) {
        CheckDlgButton(kReadOnlyId + i, (m_attributes & kAttributeOfBox[i]) ? BST_CHECKED : BST_UNCHECKED);
        // They show the file's state; nothing here changes it.
        ::EnableWindow(::GetDlgItem(m_hWnd, kReadOnlyId + i), FALSE);
    }
    return TRUE;
}

void CFileGeneralPage::OnDestroy() {
    // The control lets go of the icon before the page destroys it.
    SendDlgItemMessage(kIconId, STM_SETICON, 0);
    CPropertyPage::OnDestroy();
}

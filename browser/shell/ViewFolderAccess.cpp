#include "browser/shell/ViewFolderAccess.h"

#include "browser/views/ThumbView.h"

void CViewFolderAccess::OpenFolder(const std::string& path) {
    if (m_view && !path.empty())
        m_view->OpenFolder(path);
}

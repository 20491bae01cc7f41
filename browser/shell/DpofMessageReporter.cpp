#include "browser/shell/DpofMessageReporter.h"

#include "platform/resources/Resources.h"
#include "platform/ui/system/MessageBox.h"

#include <string>

void CDpofMessageReporter::Report(const DpofNotice& notice) {
    std::string text = DpofNoticeText(notice, m_texts);
    if (text.empty()) // a bundle without the text: say at least which message it was
        text = (notice.fileName.empty() ? "" : "[ " + notice.fileName + " ]") + std::to_string(notice.textId);
    std::string caption;
    LoadString(m_texts, notice.captionId, caption);
    const UINT icon = notice.kind == DpofNoticeKind::Error ? MB_ICONHAND : MB_ICONEXCLAMATION;
    MessageBox(m_owner ? m_owner() : nullptr, text.c_str(), caption.c_str(), MB_OK | icon);
}

#include "browser/shell/DpofReporter.h"

#include "platform/resources/Resources.h"

std::string DpofNoticeText(const DpofNotice& notice, HINSTANCE texts) {
    std::string text;
    if (!LoadString(texts, notice.textId, text))
        return {};
    if (notice.fileName.empty())
        return text;
    return "[ " + notice.fileName + " ]" + text;
}

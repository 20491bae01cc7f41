#include "browser/shell/ShellImageList.h"

#include "platform/base/ShellInfo.h"

namespace {
constexpr int kSmallIcon = 16;
}

HIMAGELIST CShellImageList::GetSafeHandle() {
    if (!m_list.GetSafeHandle())
        m_list.Create(kSmallIcon, kSmallIcon, ILC_COLOR24 | ILC_MASK, 8, 8);
    return m_list.GetSafeHandle();
}

int CShellImageList::IndexOf(const std::string& iconName) {
    auto it = m_index.find(iconName);
    if (it != m_index.end())
        return it->second;
    HIMAGELIST list = GetSafeHandle();
    if (!list)
        return -1;
    ShellIconImage img = LoadShellIcon(iconName, kSmallIcon);
    const int at = ImageList_AddArgb(list, img.width, img.height, img.argb.data());
    if (at >= 0)
        m_index.emplace(iconName, at);
    return at;
}

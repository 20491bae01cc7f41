#include "browser/shell/ShellImageList.h"

#include "platform/base/ShellInfo.h"

#include <map>

namespace {

constexpr int kSmallIcon = 16;

struct SmallIcons {
    HIMAGELIST list = nullptr;
    std::map<std::string, int> index;
    ~SmallIcons() {
        if (list)
            ImageList_Destroy(list);
    }
};

SmallIcons& Icons() {
    static SmallIcons icons; // user-interface thread only
    return icons;
}

} // namespace

HIMAGELIST GetShellSmallImageList() {
    SmallIcons& icons = Icons();
    if (!icons.list)
        icons.list = ImageList_Create(kSmallIcon, kSmallIcon, ILC_COLOR24 | ILC_MASK, 8, 8);
    return icons.list;
}

int ShellSmallIconIndex(const std::string& iconName) {
    SmallIcons& icons = Icons();
    auto it = icons.index.find(iconName);
    if (it != icons.index.end())
        return it->second;
    HIMAGELIST list = GetShellSmallImageList();
    if (!list)
        return -1;
    ShellIconImage img = LoadShellIcon(iconName, kSmallIcon);
    const int at = ImageList_AddArgb(list, img.width, img.height, img.argb.data());
    if (at >= 0)
        icons.index.emplace(iconName, at);
    return at;
}

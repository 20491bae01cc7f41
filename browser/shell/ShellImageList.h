// The small icons of the shell namespace (16 x 16) for one tree: an image per generic icon
// name, added when first asked for. The list lives as long as its owner.
#pragma once

#include "platform/ui/controls/ImageList.h"

#include <map>
#include <string>

class CShellImageList {
  public:
    CShellImageList() = default;
    CShellImageList(const CShellImageList&) = delete;
    CShellImageList& operator=(const CShellImageList&) = delete;

    HIMAGELIST GetSafeHandle();
    // The index of `iconName` in the list (-1 when it cannot be added).
    int IndexOf(const std::string& iconName);

  private:
    CImageList m_list;
    std::map<std::string, int> m_index;
};

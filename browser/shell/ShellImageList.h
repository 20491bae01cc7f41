// The small icons of the shell namespace (16 x 16): one image list for the program, with
// an image per generic icon name, added when first asked for.
#pragma once

#include "platform/ui/controls/ImageList.h"

#include <string>

HIMAGELIST GetShellSmallImageList();
// The index of `iconName` in that list (-1 when it cannot be added).
int ShellSmallIconIndex(const std::string& iconName);

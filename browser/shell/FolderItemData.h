// The record of one folder tree item: where the item sits in the shell namespace. The tree
// owns one per item (its data) and frees it when the item goes.
#pragma once

#include "platform/base/ShellFolder.h"

#include <cstdint>
#include <memory>

struct FolderItemData {
    std::shared_ptr<ShellFolder> parentFolder; // the folder that holds the item
    std::shared_ptr<ShellFolder> folder;       // the item's own folder
    ItemIdList relativeId;                     // one level, relative to parentFolder
    ItemIdList absoluteId;                     // the parent's absolute list followed by relativeId
    uint32_t attributes = 0;                   // as read at insertion
};

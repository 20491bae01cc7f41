// The shell namespace the folder tree walks: the desktop at its root; below it the computer
// with the volumes of the volume table, the user's home and documents folders and the
// desktop folder's own entries; below those the file system. A folder object answers for
// the items directly inside it, named by one-level identifiers (ShellItemId.h).
#pragma once

#include "platform/base/Files.h"
#include "platform/base/ShellItemId.h"
#include "platform/base/Volumes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Attributes of an item.
constexpr uint32_t SFGAO_CANCOPY = 0x00000001;
constexpr uint32_t SFGAO_CANMOVE = 0x00000002;
constexpr uint32_t SFGAO_CANLINK = 0x00000004;
constexpr uint32_t SFGAO_CANRENAME = 0x00000010;
constexpr uint32_t SFGAO_CANDELETE = 0x00000020;
constexpr uint32_t SFGAO_HASPROPSHEET = 0x00000040;
constexpr uint32_t SFGAO_DROPTARGET = 0x00000100;
constexpr uint32_t SFGAO_CAPABILITYMASK = 0x00000177;
constexpr uint32_t SFGAO_SHARE = 0x00020000;
constexpr uint32_t SFGAO_READONLY = 0x00040000;
constexpr uint32_t SFGAO_HIDDEN = 0x00080000;
constexpr uint32_t SFGAO_REMOVABLE = 0x02000000;
constexpr uint32_t SFGAO_FILESYSANCESTOR = 0x10000000;
constexpr uint32_t SFGAO_FOLDER = 0x20000000;
constexpr uint32_t SFGAO_FILESYSTEM = 0x40000000;
constexpr uint32_t SFGAO_HASSUBFOLDER = 0x80000000;

// What an enumeration lists.
constexpr uint32_t SHCONTF_FOLDERS = 0x0020;
constexpr uint32_t SHCONTF_NONFOLDERS = 0x0040;
constexpr uint32_t SHCONTF_INCLUDEHIDDEN = 0x0080;

// Which name.
constexpr uint32_t SHGDN_NORMAL = 0x0000;
constexpr uint32_t SHGDN_INFOLDER = 0x0001;
constexpr uint32_t SHGDN_FORPARSING = 0x8000;

// The parsing name of a virtual folder starts with this; the class name follows.
constexpr const char* kShellClassPrefix = "::";

struct ParentInfo;

class ShellFolder {
  public:
    // Binds the folder named by an absolute identifier (the empty list: the desktop).
    explicit ShellFolder(ItemIdList absolute);
    ShellFolder(const ShellFolder&) = delete;
    ShellFolder& operator=(const ShellFolder&) = delete;

    // The items inside, in the file system's order (volumes in table order). False, with
    // the reason, when the folder cannot be listed (gone, a medium taken out, no access).
    // Entries that are neither folders nor regular files are left out.
    bool EnumObjects(uint32_t flags, std::vector<ItemIdList>& out, FileError* error = nullptr) const;
    // The attributes of `child` asked for in `request`; 0 for an item that does not exist.
    // An empty `child` stands for the folder itself.
    uint32_t GetAttributesOf(const ItemIdList& child, uint32_t request) const;
    bool GetDisplayNameOf(const ItemIdList& child, uint32_t flags, std::string& out) const;
    // The folder of `child`; null when it is no folder or does not exist.
    std::shared_ptr<ShellFolder> BindToObject(const ItemIdList& child) const;
    // The shell's order of two children: negative, 0 or positive.
    int CompareIds(const ItemIdList& a, const ItemIdList& b) const;
    // Renames `child` (never over an existing name); `newId` names it afterwards.
    // NotFound when it is gone; InvalidName for a name with '/', "." or "..", or one
    // empty or longer than 255 bytes; AccessDenied for an item that cannot be renamed.
    FileError SetNameOf(const ItemIdList& child, const std::string& name, ItemIdList& newId) const;
    // The generic icon name ("folder", "folder-open", "drive-removable-media", ...).
    std::string IconNameOf(const ItemIdList& child, bool open) const;

    const ItemIdList& AbsoluteId() const { return absolute_; }
    // The folder's own file-system path; empty for the computer.
    const std::string& Path() const { return path_; }

  private:
    ShellFolder(ItemIdList absolute, std::string path); // a child whose path is known
    const std::vector<VolumeInfo>& Volumes() const;
    const ParentInfo& Parent() const;
    ItemIdList absolute_;
    std::string path_;
    // The volume roots, read once per listing: asking the volume table for every child
    // would read the mount table thousands of times in a large folder.
    mutable std::vector<VolumeInfo> volumes_;
    mutable bool volumesRead_ = false;
    // This folder as its entries' parent: writable, its device (read once per listing).
    mutable std::shared_ptr<ParentInfo> parentInfo_;
    mutable bool parentRead_ = false;
};

std::shared_ptr<ShellFolder> SHGetDesktopFolder();
// The file-system path of an absolute identifier; false for virtual items (the computer)
// and for identifiers that name nothing.
bool SHGetPathFromIDList(const ItemIdList& absolute, std::string& path);
// The display name of a virtual folder's class name (the text after "::").
bool LookupShellClassName(const std::string& className, std::string& out);
// The text the computer shows for a volume: "label (root)", with fixed texts for removable
// media ("リムーバブル ディスク (root)", whatever the label) and unlabelled volumes.
std::string VolumeDisplayName(const VolumeInfo& volume);
// The volume item of the computer that holds `path` (the volume table's longest root) and
// the names of the folders below its root; false when no volume holds it.
bool ShellVolumeOfPath(const std::string& path, VolumeInfo& volume, std::vector<std::string>& below);

#include "browser/shell/DpofCard.h"

#include "platform/base/Strings.h"
#include "platform/base/Volumes.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The name of an entry of `folder` that equals `name` without regard to case, exact name
// first; empty when there is none. Entries that lead nowhere are not listed.
std::string EntryNoCase(const std::string& folder, const std::string& name) {
    std::vector<FindData> list;
    if (ListFolder(folder, list) != FileError::None)
        return {};
    std::string found;
    for (const FindData& e : list) {
        if (e.name == name)
            return e.name;
        if (found.empty() && EqualsNoCase(e.name, name))
            found = e.name;
    }
    return found;
}

bool HoldsCardFolder(const std::string& folder) {
    std::vector<FindData> list;
    if (ListFolder(folder, list) != FileError::None)
        return false;
    for (const FindData& e : list)
        if (e.isFolder && (EqualsNoCase(e.name, "DCIM") || EqualsNoCase(e.name, kDpofFolderName)))
            return true;
    return false;
}

// The components of a path below the root with "." and empty ones dropped and ".."
// applied; false when ".." would climb above the root.
bool Normalise(const std::string& cardPath, std::vector<std::string>& parts) {
    parts.clear();
    size_t pos = 0;
    while (pos <= cardPath.size()) {
        size_t slash = cardPath.find('/', pos);
        if (slash == std::string::npos)
            slash = cardPath.size();
        std::string comp = cardPath.substr(pos, slash - pos);
        pos = slash + 1;
        if (comp.empty() || comp == ".")
            continue;
        if (comp == "..") {
            if (parts.empty())
                return false;
            parts.pop_back();
            continue;
        }
        parts.push_back(std::move(comp));
    }
    return true;
}

} // namespace

std::string FindCardRoot(const std::string& folder) {
    const std::string start = StripTrailingSlashes(folder);
    // A folder that is gone has no card to find; reading there reports the card missing.
    if (!IsFolder(start))
        return start;
    VolumeInfo volume;
    const bool onVolume = GetVolumeOfPath(start, volume, false);
    std::string cur = start;
    for (;;) {
        if (HoldsCardFolder(cur))
            return cur;
        if (onVolume && cur == volume.root)
            return cur;
        if (cur == "/" || cur.empty())
            break;
        const std::string up = ParentFolder(cur);
        if (up == cur || up == ".")
            break;
        // Stay on the volume: its root is the highest a card root can be.
        if (onVolume && up.size() < volume.root.size())
            return volume.root;
        cur = up;
    }
    return onVolume ? volume.root : start;
}

std::string PathBelowRoot(const std::string& root, const std::string& path) {
    const std::string r = StripTrailingSlashes(root);
    if (r == "/")
        return path.empty() || path[0] != '/' ? std::string() : path;
    if (path.size() <= r.size() || path.compare(0, r.size(), r) != 0 || path[r.size()] != '/')
        return {};
    return path.substr(r.size());
}

DpofPlace ResolveCardPicture(const std::string& root, const std::string& cardPath, std::string& fullPath) {
    fullPath.clear();
    std::vector<std::string> parts;
    if (!Normalise(cardPath, parts))
        return DpofPlace::OffCard;
    if (parts.empty())
        return DpofPlace::Missing;
    std::string relative;
    for (const std::string& p : parts)
        relative.append(relative.empty() ? "" : "/").append(p);
    if (auto found = ResolveNoCase(root, relative)) {
        if (IsFolder(*found))
            return DpofPlace::Missing; // a folder is no picture
        fullPath = *found;
        return DpofPlace::OnCard;
    }
    // Not found: either a name is missing, or a name exists and leads off the card. Walk
    // down to the first component that does not resolve and ask which.
    std::string prefix;
    std::string folder = root;
    for (const std::string& p : parts) {
        const std::string next = prefix.empty() ? p : prefix + "/" + p;
        auto step = ResolveNoCase(root, next);
        if (!step) {
            const std::string name = EntryNoCase(folder, p);
            return name.empty() ? DpofPlace::Missing : DpofPlace::OffCard;
        }
        prefix = next;
        folder = *step;
    }
    return DpofPlace::Missing;
}

FileError LocateOrderFile(const std::string& root, std::string& path) {
    path.clear();
    if (root.empty() || !IsFolder(root))
        return FileError::NotReady;
    const std::string relative = std::string(kDpofFolderName) + "/" + kPrintOrderName;
    if (auto file = ResolveNoCase(root, relative)) {
        if (IsFolder(*file))
            return FileError::Other;
        path = *file;
        return FileError::None;
    }
    // Missing, or there but leading off the card.
    auto misc = ResolveNoCase(root, kDpofFolderName);
    if (!misc)
        return EntryNoCase(root, kDpofFolderName).empty() ? FileError::NotFound : FileError::Other;
    return EntryNoCase(*misc, kPrintOrderName).empty() ? FileError::NotFound : FileError::Other;
}

FileError PrepareOrderFolder(const std::string& root, std::string& orderPath, std::string& backupPath) {
    orderPath.clear();
    backupPath.clear();
    if (root.empty() || !IsFolder(root))
        return FileError::NotReady;
    std::string misc;
    if (auto found = ResolveNoCase(root, kDpofFolderName)) {
        if (!IsFolder(*found))
            return FileError::PathNotFound;
        misc = *found;
    } else {
        if (!EntryNoCase(root, kDpofFolderName).empty())
            return FileError::Other; // a link off the card
        if (EntryNoCase(root, "DCIM").empty())
            return FileError::PathNotFound;
        misc = Join(root, kDpofFolderName);
        std::error_code ec;
        std::filesystem::create_directory(misc, ec);
        if (ec)
            return FileErrorFromErrno(ec.value());
    }
    std::string name = EntryNoCase(misc, kPrintOrderName);
    if (name.empty())
        name = kPrintOrderName;
    std::string backupName = name.substr(0, name.size() - 3) + "bak";
    const std::string existingBackup = EntryNoCase(misc, backupName);
    if (!existingBackup.empty())
        backupName = existingBackup;
    orderPath = Join(misc, name);
    backupPath = Join(misc, backupName);
    return FileError::None;
}

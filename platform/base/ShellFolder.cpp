#include "platform/base/ShellFolder.h"

#include "platform/base/Paths.h"
#include "platform/base/Strings.h"
#include "platform/base/VerifiedCopy.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// What the attributes of a folder's entries need of the folder itself.
struct ParentInfo {
    bool writable = false;
    bool known = false; // stat worked
    dev_t dev = 0;
};

namespace {

constexpr const char* kDesktopName = "デスクトップ";
constexpr const char* kComputerName = "マイ コンピュータ";
constexpr const char* kHomeName = "ホーム";
constexpr const char* kDocumentsName = "マイ ドキュメント";
constexpr const char* kComputerClass = "Computer";

bool ValidName(const std::string& name) {
    return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// The documents folder when it is a folder of its own (not the home folder itself).
std::string DocumentsFolder() {
    std::string d = GetDocumentsFolder();
    if (d.empty() || d == GetHomeFolder() || !IsFolder(d))
        return {};
    return d;
}

bool FindVolume(const std::vector<VolumeInfo>& volumes, const std::string& root, VolumeInfo& out) {
    for (const VolumeInfo& v : volumes)
        if (v.root == root) {
            out = v;
            return true;
        }
    return false;
}

// What an absolute identifier names.
struct Resolved {
    bool valid = false;
    bool isDesktop = false;
    bool isComputer = false;
    bool isSpecial = false; // home or documents
    bool isVolume = false;
    VolumeInfo volume;
    std::string path; // empty for the computer
};

Resolved Resolve(const ItemIdList& absolute, const std::vector<VolumeInfo>& volumes) {
    Resolved r;
    std::vector<ItemIdList> items = absolute.Items();
    size_t i = 0;
    if (items.empty()) {
        r.valid = r.isDesktop = true;
        r.path = GetDesktopFolder();
        return r;
    }
    const ItemIdList& first = items[0];
    if (first.Kind() == ShellItemKind::Special) {
        switch (first.SpecialKind()) {
        case ShellSpecial::Computer:
            if (items.size() == 1) {
                r.valid = r.isComputer = true;
                return r;
            }
            if (items[1].Kind() != ShellItemKind::Volume || !FindVolume(volumes, items[1].Text(), r.volume))
                return r;
            r.path = r.volume.root;
            i = 2;
            if (items.size() == 2)
                r.isVolume = true;
            break;
        case ShellSpecial::Home:
            r.path = GetHomeFolder();
            r.isSpecial = items.size() == 1;
            i = 1;
            break;
        case ShellSpecial::Documents:
            r.path = DocumentsFolder();
            if (r.path.empty())
                return r;
            r.isSpecial = items.size() == 1;
            i = 1;
            break;
        default:
            return r;
        }
    } else {
        r.path = GetDesktopFolder();
    }
    for (; i < items.size(); ++i) {
        if (items[i].Kind() != ShellItemKind::Entry || !ValidName(items[i].Text()))
            return r;
        r.path = Join(r.path, items[i].Text());
    }
    r.valid = true;
    return r;
}

bool Writable(const std::string& path) {
    return access(path.c_str(), W_OK) == 0;
}

// A folder whose links count its subfolders says whether it has any; where the file system
// does not count them (a count below 2) the folder is taken to have some, so nothing is
// listed before the user opens it.
bool MayHaveSubfolders(const struct stat& st) {
    return st.st_nlink != 2;
}

bool IsVolumeRoot(const std::string& path, const std::vector<VolumeInfo>& volumes) {
    return std::any_of(volumes.begin(), volumes.end(), [&](const VolumeInfo& v) { return v.root == path; });
}

ParentInfo DescribeParent(const std::string& parent) {
    ParentInfo p;
    struct stat st {};
    if (stat(parent.c_str(), &st) == 0) {
        p.known = true;
        p.dev = st.st_dev;
    }
    p.writable = Writable(parent);
    return p;
}

uint32_t FolderBits(const std::string& path, bool special) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return 0;
    uint32_t a = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_DROPTARGET | SFGAO_CANCOPY;
    if (special || MayHaveSubfolders(st))
        a |= SFGAO_HASSUBFOLDER;
    if (!Writable(path))
        a |= SFGAO_READONLY;
    return a;
}

uint32_t EntryBits(const std::string& path, const ParentInfo& parent, const std::string& name,
                   const std::vector<VolumeInfo>& volumes) {
    struct stat own {};
    if (lstat(path.c_str(), &own) != 0)
        return 0;
    struct stat st = own;
    const bool link = S_ISLNK(own.st_mode);
    if (link && stat(path.c_str(), &st) != 0)
        return 0;
    if (!(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)))
        return 0;
    uint32_t a = SFGAO_FILESYSTEM | SFGAO_CANCOPY | SFGAO_CANLINK;
    if (S_ISDIR(st.st_mode)) {
        a |= SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_DROPTARGET;
        if (MayHaveSubfolders(st))
            a |= SFGAO_HASSUBFOLDER;
    }
    if (!name.empty() && name[0] == '.')
        a |= SFGAO_HIDDEN;
    if (!Writable(path))
        a |= SFGAO_READONLY;
    // Only what the user could take out of its folder: not a volume or a mount point
    // (another file system than its parent's, or a root of the volume table).
    const bool mountPoint = IsVolumeRoot(path, volumes) ||
                            (!link && S_ISDIR(own.st_mode) && parent.known && own.st_dev != parent.dev);
    if (parent.writable && !mountPoint)
        a |= SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE;
    return a;
}

int SpecialRank(ShellSpecial s) {
    switch (s) {
    case ShellSpecial::Documents:
        return 0;
    case ShellSpecial::Computer:
        return 1;
    case ShellSpecial::Home:
        return 2;
    }
    return 3;
}

} // namespace

const ParentInfo& ShellFolder::Parent() const {
    if (!parentRead_ || !parentInfo_) {
        parentInfo_ = std::make_shared<ParentInfo>(DescribeParent(path_));
        parentRead_ = true;
    }
    return *parentInfo_;
}

const std::vector<VolumeInfo>& ShellFolder::Volumes() const {
    if (!volumesRead_) {
        volumes_ = GetVolumes(false);
        volumesRead_ = true;
    }
    return volumes_;
}

ShellFolder::ShellFolder(ItemIdList absolute) : absolute_(std::move(absolute)) {
    path_ = Resolve(absolute_, Volumes()).path;
}

ShellFolder::ShellFolder(ItemIdList absolute, std::string path)
    : absolute_(std::move(absolute)), path_(std::move(path)) {}

bool ShellFolder::EnumObjects(uint32_t flags, std::vector<ItemIdList>& out, FileError* error) const {
    out.clear();
    if (error)
        *error = FileError::None;
    volumesRead_ = false; // a listing sees the volume table and the folder as they are now
    parentRead_ = false;
    const Resolved self = Resolve(absolute_, Volumes());
    if (!self.valid) {
        if (error)
            *error = FileError::PathNotFound;
        return false;
    }
    if (self.isComputer) {
        if (flags & SHCONTF_FOLDERS) {
            uint16_t order = 0;
            for (const VolumeInfo& v : Volumes())
                out.push_back(ItemIdList::Volume(order++, v.root));
        }
        return true;
    }
    if (self.isDesktop && (flags & SHCONTF_FOLDERS)) {
        out.push_back(ItemIdList::Special(ShellSpecial::Documents));
        if (DocumentsFolder().empty())
            out.pop_back();
        out.push_back(ItemIdList::Special(ShellSpecial::Computer));
        out.push_back(ItemIdList::Special(ShellSpecial::Home));
    }
    DIR* dir = opendir(self.path.c_str());
    if (!dir) {
        const int err = errno;
        // The desktop without a desktop folder still holds its special folders.
        if (self.isDesktop)
            return true;
        if (error)
            *error = FileErrorFromErrno(err);
        return false;
    }
    const int fd = dirfd(dir);
    while (dirent* e = readdir(dir)) {
        const char* n = e->d_name;
        if (std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0)
            continue;
        if (!(flags & SHCONTF_INCLUDEHIDDEN) && n[0] == '.')
            continue;
        bool folder = false;
        if (e->d_type == DT_DIR) {
            folder = true;
        } else if (e->d_type == DT_REG) {
            folder = false;
        } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st {};
            if (fstatat(fd, n, &st, 0) != 0)
                continue;
            if (S_ISDIR(st.st_mode))
                folder = true;
            else if (!S_ISREG(st.st_mode))
                continue;
        } else {
            continue; // FIFOs, sockets and devices are not shown
        }
        if (folder ? !(flags & SHCONTF_FOLDERS) : !(flags & SHCONTF_NONFOLDERS))
            continue;
        out.push_back(ItemIdList::Entry(n));
    }
    closedir(dir);
    return true;
}

uint32_t ShellFolder::GetAttributesOf(const ItemIdList& child, uint32_t request) const {
    // An entry of this folder: its path is this folder's and its name.
    if (child.Count() == 1 && child.Kind() == ShellItemKind::Entry && !path_.empty()) {
        const std::string name = child.Text();
        return ValidName(name) ? EntryBits(Join(path_, name), Parent(), name, Volumes()) & request : 0;
    }
    const ItemIdList absolute = absolute_.Concat(child);
    const Resolved r = Resolve(absolute, Volumes());
    if (!r.valid)
        return 0;
    uint32_t a = 0;
    if (r.isComputer) {
        a = SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR;
    } else if (r.isDesktop) {
        a = FolderBits(r.path, true);
        if (a == 0) // no desktop folder: a virtual root
            a = SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR;
    } else if (r.isVolume) {
        a = FolderBits(r.path, true);
        if (r.volume.kind == VolumeKind::Removable || r.volume.kind == VolumeKind::Optical)
            a |= SFGAO_REMOVABLE | SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSTEM;
    } else if (r.isSpecial) {
        a = FolderBits(r.path, false);
    } else {
        if (child.Count() == 1) {
            a = EntryBits(r.path, Parent(), absolute.Last().Text(), Volumes());
        } else {
            const std::string parent = Resolve(absolute.Parent(), Volumes()).path;
            a = EntryBits(r.path, DescribeParent(parent), absolute.Last().Text(), Volumes());
        }
    }
    return a & request;
}

bool ShellFolder::GetDisplayNameOf(const ItemIdList& child, uint32_t flags, std::string& out) const {
    out.clear();
    // An entry's own name needs no look at the file system.
    if (!(flags & SHGDN_FORPARSING) && child.Count() == 1 && child.Kind() == ShellItemKind::Entry &&
        !path_.empty()) {
        out = child.Text();
        return ValidName(out);
    }
    const ItemIdList absolute = absolute_.Concat(child);
    const Resolved r = Resolve(absolute, Volumes());
    if (!r.valid)
        return false;
    const bool parsing = (flags & SHGDN_FORPARSING) != 0;
    const bool inFolder = (flags & SHGDN_INFOLDER) != 0;
    if (r.isComputer) {
        out = parsing ? std::string(kShellClassPrefix) + kComputerClass : kComputerName;
        return true;
    }
    if (parsing && !inFolder) {
        out = r.path;
        return !out.empty();
    }
    if (r.isDesktop)
        out = kDesktopName;
    else if (r.isVolume)
        out = parsing ? r.volume.root : VolumeDisplayName(r.volume);
    else if (r.isSpecial)
        out = absolute.Last().SpecialKind() == ShellSpecial::Home ? kHomeName : kDocumentsName;
    else
        out = absolute.Last().Text();
    return true;
}

std::shared_ptr<ShellFolder> ShellFolder::BindToObject(const ItemIdList& child) const {
    // An entry of this folder: a folder when its path is one.
    if (child.Count() == 1 && child.Kind() == ShellItemKind::Entry && !path_.empty()) {
        const std::string name = child.Text();
        struct stat st {};
        if (!ValidName(name) || stat(Join(path_, name).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return nullptr;
        return std::shared_ptr<ShellFolder>(new ShellFolder(absolute_.Concat(child), Join(path_, name)));
    }
    if (!(GetAttributesOf(child, SFGAO_FOLDER) & SFGAO_FOLDER))
        return nullptr;
    return std::make_shared<ShellFolder>(absolute_.Concat(child));
}

int ShellFolder::CompareIds(const ItemIdList& a, const ItemIdList& b) const {
    const ShellItemKind ka = a.Kind(), kb = b.Kind();
    if (ka != kb)
        return int(ka) < int(kb) ? -1 : 1;
    switch (ka) {
    case ShellItemKind::Special: {
        const int ra = SpecialRank(a.SpecialKind()), rb = SpecialRank(b.SpecialKind());
        return ra < rb ? -1 : ra > rb ? 1 : 0;
    }
    case ShellItemKind::Volume:
        if (a.VolumeOrder() != b.VolumeOrder())
            return a.VolumeOrder() < b.VolumeOrder() ? -1 : 1;
        return a.Text().compare(b.Text()) < 0 ? -1 : a.Text() == b.Text() ? 0 : 1;
    case ShellItemKind::Entry: {
        const std::string ta = a.Text(), tb = b.Text();
        int c = CompareNoCase(ta, tb);
        if (c == 0)
            c = ta.compare(tb);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    default:
        return 0;
    }
}

FileError ShellFolder::SetNameOf(const ItemIdList& child, const std::string& name, ItemIdList& newId) const {
    newId = ItemIdList();
    const ItemIdList absolute = absolute_.Concat(child);
    const Resolved r = Resolve(absolute, Volumes());
    if (!r.valid || child.Count() != 1)
        return FileError::NotFound;
    struct stat st {};
    if (lstat(r.path.c_str(), &st) != 0)
        return FileErrorFromErrno(errno);
    if (child.Kind() != ShellItemKind::Entry || !(GetAttributesOf(child, SFGAO_CANRENAME) & SFGAO_CANRENAME))
        return FileError::AccessDenied;
    if (!ValidName(name))
        return FileError::Other;
    if (name == child.Text()) {
        newId = child;
        return FileError::None;
    }
    const std::string target = Join(ParentFolder(r.path), name);
    // Only the case of the name changes: the file system may see one name in both.
    const bool caseOnly = EqualsNoCase(name, child.Text());
    if (caseOnly) {
        if (rename(r.path.c_str(), target.c_str()) != 0)
            return FileErrorFromErrno(errno);
    } else {
        VerifiedCopyResult moved = RenameNoReplace(r.path, target);
        if (moved.error != FileError::None)
            return moved.exists ? FileError::Exists : moved.error;
    }
    newId = ItemIdList::Entry(name);
    return FileError::None;
}

std::string ShellFolder::IconNameOf(const ItemIdList& child, bool open) const {
    if (child.Count() == 1 && child.Kind() == ShellItemKind::Entry && !path_.empty())
        return open ? "folder-open" : "folder";
    const ItemIdList absolute = absolute_.Concat(child);
    const Resolved r = Resolve(absolute, Volumes());
    if (!r.valid)
        return "folder";
    if (r.isComputer)
        return "computer";
    if (r.isDesktop)
        return "user-desktop";
    if (r.isVolume) {
        switch (r.volume.kind) {
        case VolumeKind::Removable:
            return "drive-removable-media";
        case VolumeKind::Optical:
            return "media-optical";
        case VolumeKind::Network:
            return "folder-remote";
        default:
            return "drive-harddisk";
        }
    }
    if (r.isSpecial)
        return absolute.Last().SpecialKind() == ShellSpecial::Home ? "user-home" : "folder-documents";
    return open ? "folder-open" : "folder";
}

std::shared_ptr<ShellFolder> SHGetDesktopFolder() {
    return std::make_shared<ShellFolder>(ItemIdList());
}

bool SHGetPathFromIDList(const ItemIdList& absolute, std::string& path) {
    const Resolved r = Resolve(absolute, GetVolumes(false));
    path = r.valid ? r.path : std::string();
    return !path.empty();
}

bool LookupShellClassName(const std::string& className, std::string& out) {
    if (className == kComputerClass) {
        out = kComputerName;
        return true;
    }
    out.clear();
    return false;
}

std::string VolumeDisplayName(const VolumeInfo& volume) {
    const std::string where = " (" + volume.root + ")";
    switch (volume.kind) {
    case VolumeKind::Removable:
        return "リムーバブル ディスク" + where;
    case VolumeKind::Optical:
        return (volume.label.empty() ? std::string("CD ドライブ") : volume.label) + where;
    case VolumeKind::Network:
        return (volume.label.empty() ? std::string("ネットワーク ドライブ") : volume.label) + where;
    case VolumeKind::Ram:
        return (volume.label.empty() ? std::string("RAM ディスク") : volume.label) + where;
    default:
        return (volume.label.empty() ? std::string("ローカル ディスク") : volume.label) + where;
    }
}

bool ShellVolumeOfPath(const std::string& path, VolumeInfo& volume, std::vector<std::string>& below) {
    below.clear();
    if (path.empty() || path[0] != '/')
        return false;
    // Whole components of the path as given: the tree shows the names the user typed.
    std::string clean = path;
    while (clean.size() > 1 && clean.back() == '/')
        clean.pop_back();
    size_t best = 0;
    bool found = false;
    for (const VolumeInfo& v : GetVolumes(false)) {
        const std::string& root = v.root;
        const bool holds = root == "/" || clean == root ||
                           (clean.size() > root.size() && clean.compare(0, root.size(), root) == 0 &&
                            clean[root.size()] == '/');
        if (holds && (!found || root.size() > best)) {
            volume = v;
            best = root.size();
            found = true;
        }
    }
    if (!found)
        return false;
    std::string rest = clean.size() > volume.root.size()
                           ? clean.substr(volume.root == "/" ? 1 : volume.root.size() + 1)
                           : "";
    size_t start = 0;
    while (start < rest.size()) {
        size_t slash = rest.find('/', start);
        if (slash == std::string::npos)
            slash = rest.size();
        if (slash > start)
            below.push_back(rest.substr(start, slash - start));
        start = slash + 1;
    }
    return true;
}

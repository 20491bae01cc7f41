#include "platform/base/FileAttributes.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// FUSE file systems (fusefat among them) report this type; their server decides whether
// it answers the FAT request.
constexpr long kFuseSuperMagic = 0x65735546;

std::string last_component(const std::string& path) {
    size_t end = path.size();
    while (end > 1 && path[end - 1] == '/')
        --end;
    const size_t slash = path.rfind('/', end ? end - 1 : 0);
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(start, end - start);
}

} // namespace

bool GetFatAttributes(const std::string& path, uint32_t& out) {
    out = 0;
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
        return false;
    // Only volumes that can hold FAT entries are opened: opening a file elsewhere would
    // touch it for nothing.
    struct statfs fs {};
    if (statfs(path.c_str(), &fs) != 0 ||
        (long(fs.f_type) != MSDOS_SUPER_MAGIC && long(fs.f_type) != kFuseSuperMagic))
        return false;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    __u32 attributes = 0;
    const bool ok = ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attributes) == 0;
    close(fd);
    if (ok)
        out = attributes;
    return ok;
}

DWORD GetFileAttributes(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0)
        return INVALID_FILE_ATTRIBUTES;
    DWORD a = 0;
    if (S_ISDIR(st.st_mode))
        a |= FILE_ATTRIBUTE_DIRECTORY;
    // The owner's write bit is the file's own flag (FAT's read-only bit maps onto it); the
    // access test adds what keeps this user from writing (another owner, a read-only mount).
    if (!(st.st_mode & S_IWUSR) || faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        a |= FILE_ATTRIBUTE_READONLY;
    const std::string name = last_component(path);
    if (name.size() > 1 && name[0] == '.' && name != "..")
        a |= FILE_ATTRIBUTE_HIDDEN;
    uint32_t fat = 0;
    if (GetFatAttributes(path, fat)) {
        if (fat & ATTR_ARCH)
            a |= FILE_ATTRIBUTE_ARCHIVE;
        if (fat & ATTR_SYS)
            a |= FILE_ATTRIBUTE_SYSTEM;
    }
    return a ? a : FILE_ATTRIBUTE_NORMAL;
}

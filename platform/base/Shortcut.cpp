#include "platform/base/Shortcut.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <unistd.h>

FileError CreateShortcutLink(const std::string& target, const std::string& linkPath) {
    if (target.empty() || linkPath.empty())
        return FileError::NotFound;
    std::string absolute = target;
    if (target[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd))
            return FileErrorFromErrno(errno);
        absolute = std::string(cwd) + "/" + target;
    }
    if (symlink(absolute.c_str(), linkPath.c_str()) != 0)
        return FileErrorFromErrnoForPath(errno, linkPath);
    return FileError::None;
}

std::string ResolveShortcut(const std::string& linkPath) {
    char* r = realpath(linkPath.c_str(), nullptr);
    if (!r)
        return {};
    std::string s(r);
    std::free(r);
    return s;
}

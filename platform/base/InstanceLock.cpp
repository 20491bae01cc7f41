#include "platform/base/InstanceLock.h"

#include "platform/base/Paths.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<IPreviousInstanceActivator*> g_activator{nullptr};

// A private folder at `path`: made 0700 when missing; an existing one must be a real
// folder of this user, and is narrowed to 0700.
bool private_folder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    if ((st.st_mode & 0777) != 0700 && chmod(path.c_str(), 0700) != 0)
        return false;
    return true;
}

// Letters, digits, '.', '-' and '_' stay; every other byte becomes %XX, so any name
// gives one file name of its own and never a path.
std::string encode_name(const std::string& name) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || (c == '.' && !out.empty()))
            out += char(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

std::string CInstanceLock::LockFolder() {
    std::string runtime = GetRuntimeFolder();
    std::string folder;
    if (!runtime.empty()) {
        folder = runtime + "/marlquin";
    } else {
        folder = "/tmp/marlquin-" + std::to_string(geteuid());
    }
    return private_folder(folder) ? folder : std::string();
}

InstanceLockResult CInstanceLock::Acquire(const std::string& name) {
    Release();
    const std::string folder = LockFolder();
    const std::string file = encode_name(name);
    if (folder.empty() || file.empty() || file.size() > 240)
        return InstanceLockResult::Failed;
    m_path = folder + "/" + file + ".lock";
    const int fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return InstanceLockResult::Failed;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        close(fd);
        return e == EWOULDBLOCK ? InstanceLockResult::HeldElsewhere : InstanceLockResult::Failed;
    }
    m_fd = fd;
    return InstanceLockResult::Acquired;
}

void CInstanceLock::Release() {
    if (m_fd >= 0) {
        // The file stays: removing it would let a third process lock a new file while a
        // second one still waits on the old one.
        flock(m_fd, LOCK_UN);
        close(m_fd);
        m_fd = -1;
    }
}

void SetPreviousInstanceActivator(IPreviousInstanceActivator* activator) {
    g_activator.store(activator);
}

IPreviousInstanceActivator* GetPreviousInstanceActivator() {
    return g_activator.load();
}

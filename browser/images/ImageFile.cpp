#include "browser/images/ImageFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CImageFile::~CImageFile() {
    Close();
}

bool CImageFile::Open(const std::string& path) {
    Close();
    // Non-blocking so that opening a FIFO returns at once; it is refused just below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    m_fd = fd;
    m_path = path;
    return true;
}

void CImageFile::Close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

UINT CImageFile::Read(void* buffer, UINT count) {
    if (m_fd < 0 || !buffer)
        return 0;
    size_t done = 0;
    auto* out = static_cast<char*>(buffer);
    while (done < count) {
        const ssize_t n = ::read(m_fd, out + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    return UINT(done);
}

bool CImageFile::ReadExactly(void* buffer, size_t count) {
    auto* out = static_cast<char*>(buffer);
    while (count > 0) {
        const UINT chunk = UINT(count > (1u << 30) ? (1u << 30) : count);
        const UINT n = Read(out, chunk);
        if (n != chunk)
            return false;
        out += n;
        count -= n;
    }
    return true;
}

bool CImageFile::SeekToBegin() {
    return m_fd >= 0 && ::lseek(m_fd, 0, SEEK_SET) == 0;
}

uint64_t CImageFile::GetLength() const {
    struct stat st {};
    if (m_fd < 0 || fstat(m_fd, &st) != 0 || st.st_size < 0)
        return 0;
    return uint64_t(st.st_size);
}

std::string CImageFile::GetFileName() const {
    const size_t slash = m_path.rfind('/');
    return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

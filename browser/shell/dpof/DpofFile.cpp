#include "browser/shell/dpof/DpofFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CDpofFile::~CDpofFile() {
    Close();
}

bool CDpofFile::OpenForReading(const std::string& path) {
    Close();
    m_error = FileError::None;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_error = FileErrorFromErrnoForPath(errno, path);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        m_error = FileError::Other;
        return false;
    }
    m_fd = fd;
    m_owned = true;
    return true;
}

void CDpofFile::AttachForWriting(int fd) {
    Close();
    m_error = FileError::None;
    m_fd = fd;
    m_owned = false;
}

void CDpofFile::Close() {
    if (m_fd >= 0 && m_owned)
        ::close(m_fd);
    m_fd = -1;
    m_owned = false;
    m_have = m_next = 0;
    m_end = false;
}

bool CDpofFile::Fill() {
    if (m_next < m_have)
        return true;
    if (m_end || m_fd < 0 || Failed())
        return false;
    for (;;) {
        const ssize_t n = ::read(m_fd, m_buffer, sizeof m_buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_error = FileErrorFromErrno(errno);
            if (m_error == FileError::None)
                m_error = FileError::Other;
            return false;
        }
        if (n == 0) {
            m_end = true;
            return false;
        }
        m_have = size_t(n);
        m_next = 0;
        return true;
    }
}

int CDpofFile::ReadByte() {
    if (!Fill())
        return -1;
    return m_buffer[m_next++];
}

int CDpofFile::PeekByte() {
    if (!Fill())
        return -1;
    return m_buffer[m_next];
}

bool CDpofFile::Write(std::string_view bytes) {
    if (m_fd < 0 || Failed())
        return false;
    if (!WriteAll(m_fd, bytes.data(), bytes.size())) {
        m_error = FileErrorFromErrno(errno);
        if (m_error == FileError::None)
            m_error = FileError::Other;
        return false;
    }
    return true;
}

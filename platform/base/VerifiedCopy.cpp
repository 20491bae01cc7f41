#include "platform/base/VerifiedCopy.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace {

constexpr size_t kChunk = 1 << 20;

VerifiedCopyResult failure(int err, const std::string& path) {
    VerifiedCopyResult r;
    r.error = FileOperationErrorFromErrno(err);
    if (r.error == FileError::None)
        r.error = FileError::Other;
    r.sysError = err;
    r.failedPath = path;
    return r;
}

// Metadata calls a file system may simply not support (FAT has no modes to speak of).
bool unsupported(int err) {
    return err == EPERM || err == ENOTSUP || err == EOPNOTSUPP || err == ENOSYS || err == EINVAL;
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Moves the finished temporary file to its final name. 0, or the errno (EEXIST when the
// target exists and may not be replaced).
int place(const std::string& tmp, const std::string& target, bool replace) {
    if (replace)
        return rename(tmp.c_str(), target.c_str()) == 0 ? 0 : errno;
    if (renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno == EEXIST)
        return EEXIST;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP)
        return errno;
    // No RENAME_NOREPLACE here: a hard link fails just as atomically on an existing name.
    if (link(tmp.c_str(), target.c_str()) == 0) {
        unlink(tmp.c_str());
        return 0;
    }
    if (errno == EEXIST)
        return EEXIST;
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK)
        return errno;
    // Neither (FAT): test, then rename; the window between the two is the only one left.
    struct stat st {};
    if (lstat(target.c_str(), &st) == 0)
        return EEXIST;
    return rename(tmp.c_str(), target.c_str()) == 0 ? 0 : errno;
}

VerifiedCopyResult copy_link(const std::string& source, const std::string& target, const struct stat& st,
                             const VerifiedCopyOptions& options) {
    std::vector<char> buf(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = readlink(source.c_str(), buf.data(), buf.size());
    if (n < 0)
        return failure(errno, source);
    if (size_t(n) >= buf.size())
        return failure(ENAMETOOLONG, source);
    const std::string linkTarget(buf.data(), size_t(n));
    // Reserve a hidden name, then make the link there (symlink never replaces a name).
    std::string tmp;
    int err = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = CreateTemporaryBeside(target, 0600, tmp);
        if (fd < 0)
            return failure(errno, target);
        close(fd);
        unlink(tmp.c_str());
        if (symlink(linkTarget.c_str(), tmp.c_str()) == 0) {
            err = 0;
            break;
        }
        err = errno;
        if (err != EEXIST)
            break;
    }
    if (err != 0)
        return failure(err, target);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    utimensat(AT_FDCWD, tmp.c_str(), times, AT_SYMLINK_NOFOLLOW);
    err = place(tmp, target, options.replace);
    if (err != 0) {
        unlink(tmp.c_str());
        VerifiedCopyResult r = failure(err, target);
        r.exists = err == EEXIST;
        return r;
    }
    if (options.syncFolder)
        SyncFolder(ParentFolder(target));
    return {};
}

} // namespace

FileError FileOperationErrorFromErrno(int err) {
    switch (err) {
    case ENOTCONN:
    case ESTALE:
    case ENOMEDIUM:
    case EIO:
    case ENODEV:
    case ENXIO:
    case ESHUTDOWN:
        return FileError::NotReady;
    default:
        return FileErrorFromErrno(err);
    }
}

void SyncFolder(const std::string& folder) {
    const int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
}

PendingCopy::~PendingCopy() {
    if (m_in >= 0)
        close(m_in);
    if (m_out >= 0)
        close(m_out);
    if (!m_temp.empty())
        unlink(m_temp.c_str());
}

bool PendingCopy::FlushFileSystem() const {
    return m_out >= 0 && syncfs(m_out) == 0;
}

VerifiedCopyResult BeginCopyFile(const std::string& source, const std::string& target,
                                 const VerifiedCopyOptions& options, std::unique_ptr<PendingCopy>& pending) {
    pending.reset();
    struct stat lst {};
    if (lstat(source.c_str(), &lst) != 0)
        return failure(errno, source);
    if (S_ISLNK(lst.st_mode))
        return copy_link(source, target, lst, options);
    if (!S_ISREG(lst.st_mode))
        return failure(EINVAL, source);

    auto p = std::make_unique<PendingCopy>();
    p->m_source = source;
    p->m_target = target;
    p->m_replace = options.replace;
    p->m_syncFolder = options.syncFolder;
    p->m_in = open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (p->m_in < 0)
        return failure(errno, source);
    struct stat st {};
    if (fstat(p->m_in, &st) != 0 || !S_ISREG(st.st_mode))
        return failure(errno ? errno : EINVAL, source);
    // Copying a file onto itself would read what it has just replaced.
    struct stat tst {};
    if (stat(target.c_str(), &tst) == 0 && (same_file(st, tst) || !options.replace)) {
        VerifiedCopyResult r = failure(EEXIST, target);
        r.exists = true;
        return r;
    }
    posix_fadvise(p->m_in, 0, 0, POSIX_FADV_SEQUENTIAL);
    p->m_out = CreateTemporaryBeside(target, 0600, p->m_temp);
    if (p->m_out < 0)
        return failure(errno, target);
    // Reserve the space first, so that a full medium is found before any byte is written.
    if (st.st_size > 0 && fallocate(p->m_out, FALLOC_FL_KEEP_SIZE, 0, st.st_size) != 0 &&
        (errno == ENOSPC || errno == EDQUOT))
        return failure(errno, target);

    std::vector<unsigned char> buf(kChunk);
    for (;;) {
        const ssize_t n = read(p->m_in, buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failure(errno, source);
        }
        if (n == 0)
            break;
        if (!WriteAll(p->m_out, buf.data(), size_t(n))) {
            int e = errno;
            // Some file systems (FUSE ones among them) say "access denied" when they are full.
            struct statvfs vs {};
            if (e != ENOSPC && e != EDQUOT && e != EFBIG && fstatvfs(p->m_out, &vs) == 0 &&
                uint64_t(vs.f_bavail) * vs.f_frsize < uint64_t(st.st_size) - p->m_copied)
                e = ENOSPC;
            return failure(e, target);
        }
        p->m_copied += uint64_t(n);
        if (options.progress && !options.progress(uint64_t(n))) {
            VerifiedCopyResult r;
            r.cancelled = true;
            return r;
        }
    }
    p->m_mode = st.st_mode & 07777;
    p->m_times[0] = st.st_atim;
    p->m_times[1] = st.st_mtim;
    // The source is done with; what it held when read is what the copy must hold.
    struct stat inSt {};
    if (fstat(p->m_in, &inSt) != 0)
        return failure(errno, source);
    if (uint64_t(inSt.st_size) != p->m_copied)
        return failure(EIO, source);
    close(p->m_in);
    p->m_in = -1;
    // The source's mode and times go with the data, so that one flush writes both.
    if (fchmod(p->m_out, p->m_mode) != 0 && !unsupported(errno))
        return failure(errno, target);
    if (futimens(p->m_out, p->m_times) != 0 && !unsupported(errno))
        return failure(errno, target);
    // Start writing it back now; Finish waits for it.
    sync_file_range(p->m_out, 0, 0, SYNC_FILE_RANGE_WRITE);
    pending = std::move(p);
    return {};
}

VerifiedCopyResult FinishCopyFile(PendingCopy& p, bool flushed) {
    if (p.m_out < 0)
        return failure(EBADF, p.m_target);
    auto fail = [&](int err, const std::string& path) {
        close(p.m_out);
        p.m_out = -1;
        unlink(p.m_temp.c_str());
        p.m_temp.clear();
        return failure(err, path);
    };
    if (!flushed && fsync(p.m_out) != 0)
        return fail(errno, p.m_target);
    // The copy counts only when it holds exactly the bytes read from the source.
    struct stat outSt {};
    if (fstat(p.m_out, &outSt) != 0)
        return fail(errno, p.m_target);
    if (uint64_t(outSt.st_size) != p.m_copied)
        return fail(EIO, p.m_target);
    const int closed = close(p.m_out);
    p.m_out = -1;
    if (closed != 0)
        return fail(errno, p.m_target);
    const int err = place(p.m_temp, p.m_target, p.m_replace);
    if (err != 0) {
        VerifiedCopyResult r = fail(err, p.m_target);
        r.exists = err == EEXIST;
        return r;
    }
    p.m_temp.clear();
    if (p.m_syncFolder)
        SyncFolder(ParentFolder(p.m_target));
    return {};
}

VerifiedCopyResult CopyFileVerified(const std::string& source, const std::string& target,
                                    const VerifiedCopyOptions& options) {
    std::unique_ptr<PendingCopy> pending;
    VerifiedCopyResult r = BeginCopyFile(source, target, options, pending);
    if (r.error != FileError::None || r.cancelled || !pending)
        return r;
    return FinishCopyFile(*pending);
}

VerifiedCopyResult RenameNoReplace(const std::string& from, const std::string& to) {
    struct stat a {
    }, b{};
    if (lstat(from.c_str(), &a) != 0)
        return failure(errno, from);
    if (lstat(to.c_str(), &b) == 0) {
        // The same entry under another spelling (a case change on FAT): an ordinary rename.
        if (same_file(a, b) && a.st_nlink == 1) {
            if (rename(from.c_str(), to.c_str()) != 0)
                return failure(errno, to);
            return {};
        }
        VerifiedCopyResult r = failure(EEXIST, to);
        r.exists = true;
        return r;
    }
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    int err = errno;
    if (err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP) {
        if (!S_ISDIR(a.st_mode) && link(from.c_str(), to.c_str()) == 0) {
            if (unlink(from.c_str()) != 0) {
                err = errno;
                unlink(to.c_str());
                return failure(err, from);
            }
            return {};
        }
        err = errno;
        if (S_ISDIR(a.st_mode) || err == EPERM || err == ENOTSUP || err == EOPNOTSUPP || err == ENOSYS ||
            err == EMLINK) {
            if (lstat(to.c_str(), &b) == 0)
                err = EEXIST;
            else if (rename(from.c_str(), to.c_str()) == 0)
                return {};
            else
                err = errno;
        }
    }
    VerifiedCopyResult r = failure(err, err == EXDEV || err == ENOENT ? from : to);
    r.exists = err == EEXIST;
    if (err == EXDEV)
        r.error = FileError::Other;
    return r;
}

#include "platform/base/Files.h"

#include "platform/base/FileTime.h"
#include "platform/base/Strings.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

FileError FileErrorFromErrno(int err) {
    switch (err) {
    case 0:
        return FileError::None;
    case ENOENT:
        return FileError::NotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
        return FileError::PathNotFound;
    case EEXIST:
    case ENOTEMPTY:
        return FileError::Exists;
    case EACCES:
    case EPERM:
        return FileError::AccessDenied;
    case EROFS:
        return FileError::WriteProtected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileError::DiskFull;
    case ENOMEDIUM:
    case ENXIO:
    case ENODEV:
    case EIO:
        return FileError::NotReady;
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK:
        return FileError::Sharing;
    default:
        return FileError::Other;
    }
}

FileError FileErrorFromErrnoForPath(int err, const std::string& path) {
    FileError e = FileErrorFromErrno(err);
    if (e == FileError::NotFound && !IsFolder(ParentFolder(path)))
        return FileError::PathNotFound;
    return e;
}

const char* FileErrorName(FileError e) {
    switch (e) {
    case FileError::None:
        return "no error";
    case FileError::NotFound:
        return "not found";
    case FileError::PathNotFound:
        return "path not found";
    case FileError::Exists:
        return "already exists";
    case FileError::AccessDenied:
        return "access denied";
    case FileError::WriteProtected:
        return "write-protected";
    case FileError::DiskFull:
        return "disk full";
    case FileError::NotReady:
        return "device not ready";
    case FileError::Sharing:
        return "in use";
    case FileError::Other:
        break;
    }
    return "failed";
}

std::string ParentFolder(const std::string& path) {
    size_t end = path.size();
    while (end > 1 && path[end - 1] == '/')
        --end;
    const size_t slash = path.rfind('/', end - (end ? 1 : 0));
    if (slash == std::string::npos)
        return ".";
    size_t keep = slash;
    while (keep > 0 && path[keep - 1] == '/')
        --keep;
    return keep == 0 ? std::string("/") : path.substr(0, keep);
}

std::string LastComponent(const std::string& path) {
    size_t end = path.size();
    while (end > 1 && path[end - 1] == '/')
        --end;
    if (end == 1 && path[0] == '/')
        return "/";
    const size_t slash = path.rfind('/', end ? end - 1 : 0);
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(start, end - start);
}

namespace {

FILETIME from_statx(const struct statx_timestamp& t) {
    struct timespec ts {};
    ts.tv_sec = time_t(t.tv_sec);
    ts.tv_nsec = long(t.tv_nsec);
    return FileTimeFromTimespec(ts);
}

// Fills `out` from the entry `name` relative to dirfd (AT_FDCWD for a whole path). False
// when the entry is missing or is neither a regular file nor a folder.
bool stat_entry(int dirfd, const char* path, const std::string& name, FindData& out, int* err) {
    struct statx lst {};
    if (statx(dirfd, path, AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, STATX_TYPE, &lst) != 0) {
        if (err)
            *err = errno;
        return false;
    }
    const bool isLink = S_ISLNK(lst.stx_mode);
    struct statx st {};
    if (statx(dirfd, path, AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) {
        if (err)
            *err = errno;
        return false;
    }
    const bool isDir = S_ISDIR(st.stx_mode);
    if (!isDir && !S_ISREG(st.stx_mode)) {
        if (err)
            *err = ENOENT;
        return false;
    }
    out.name = name;
    out.isFolder = isDir;
    out.size = isDir ? 0 : st.stx_size;
    out.lastWriteTime = from_statx(st.stx_mtime);
    out.lastAccessTime = from_statx(st.stx_atime);
    out.creationTime = (st.stx_mask & STATX_BTIME) ? from_statx(st.stx_btime) : FILETIME{};
    DWORD a = 0;
    if (isDir)
        a |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(st.stx_mode & S_IWUSR))
        a |= FILE_ATTRIBUTE_READONLY;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        a |= FILE_ATTRIBUTE_HIDDEN;
    if (isLink)
        a |= FILE_ATTRIBUTE_REPARSE_POINT;
    out.attributes = a ? a : FILE_ATTRIBUTE_NORMAL;
    return true;
}

bool less_entry(const FindData& a, const FindData& b) {
    const int c = CompareNoCase(a.name, b.name);
    return c != 0 ? c < 0 : a.name < b.name;
}

bool has_wildcard(std::string_view s) {
    return s.find_first_of("*?") != std::string_view::npos;
}

// Splits a path into its folder (as given, "." when there is none) and last component.
void split_last(const std::string& path, std::string& folder, std::string& last) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder = ".";
        last = path;
    } else {
        folder = slash == 0 ? "/" : path.substr(0, slash);
        last = path.substr(slash + 1);
    }
}

} // namespace

FileError ListFolder(const std::string& folder, std::vector<FindData>& out) {
    out.clear();
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return FileErrorFromErrnoForPath(errno, folder);
    DIR* dir = fdopendir(fd);
    if (!dir) {
        const int e = errno;
        close(fd);
        return FileErrorFromErrno(e);
    }
    for (;;) {
        errno = 0;
        struct dirent* de = readdir(dir);
        if (!de) {
            if (errno != 0) {
                const int e = errno;
                closedir(dir);
                out.clear();
                return FileErrorFromErrno(e);
            }
            break;
        }
        if (std::strcmp(de->d_name, ".") == 0 || std::strcmp(de->d_name, "..") == 0)
            continue;
        // Only the kinds a listing can hold are looked at further.
        if (de->d_type != DT_UNKNOWN && de->d_type != DT_REG && de->d_type != DT_DIR && de->d_type != DT_LNK)
            continue;
        FindData fdata;
        if (stat_entry(dirfd(dir), de->d_name, de->d_name, fdata, nullptr))
            out.push_back(std::move(fdata));
    }
    closedir(dir);
    std::sort(out.begin(), out.end(), less_entry);
    return FileError::None;
}

bool FindFirst(const std::string& pathOrPattern, FindData& out, FileError* error) {
    if (error)
        *error = FileError::None;
    if (pathOrPattern.empty()) {
        if (error)
            *error = FileError::NotFound;
        return false;
    }
    int err = 0;
    if (stat_entry(AT_FDCWD, pathOrPattern.c_str(), LastComponent(pathOrPattern), out, &err))
        return true;
    std::string folder, last;
    split_last(pathOrPattern, folder, last);
    if (has_wildcard(last)) {
        std::vector<FindData> all;
        const FileError e = FindAll(folder, last, all);
        if (e == FileError::None && !all.empty()) {
            out = std::move(all.front());
            return true;
        }
        if (error)
            *error = e == FileError::None       ? FileError::NotFound
                     : e == FileError::NotFound ? FileError::PathNotFound
                                                : e;
        return false;
    }
    if (error)
        *error = FileErrorFromErrnoForPath(err, pathOrPattern);
    return false;
}

FileError FindAll(const std::string& folder, std::string_view pattern, std::vector<FindData>& out) {
    std::vector<FindData> all;
    const FileError e = ListFolder(folder, all);
    out.clear();
    if (e != FileError::None)
        return e;
    for (auto& f : all)
        if (WildcardMatch(pattern, f.name))
            out.push_back(std::move(f));
    return FileError::None;
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

std::vector<char32_t> code_points(std::string_view s) {
    std::vector<char32_t> v;
    v.reserve(s.size());
    for (size_t pos = 0; pos < s.size();) {
        char32_t c = Utf8Decode(s, pos);
        if (c < 0x80)
            c = char32_t(ToLowerAscii(char(c)));
        v.push_back(c);
    }
    return v;
}

// dp over (pattern position, name position): no backtracking blow-up on long runs of '*'.
bool match_points(const std::vector<char32_t>& p, const std::vector<char32_t>& n) {
    const size_t P = p.size(), N = n.size();
    std::vector<char> next(N + 1, 0), cur(N + 1, 0);
    next[N] = 1; // empty pattern matches only the end
    for (size_t i = P; i-- > 0;) {
        for (size_t j = N + 1; j-- > 0;) {
            bool m;
            if (p[i] == U'*')
                m = next[j] || (j < N && cur[j + 1]);
            else if (p[i] == U'?')
                m = (j < N && next[j + 1]) || ((j == N || n[j] == U'.') && next[j]);
            else
                m = j < N && p[i] == n[j] && next[j + 1];
            cur[j] = m;
        }
        std::swap(cur, next);
    }
    return next[0] != 0;
}

} // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    const auto p = code_points(pattern);
    auto n = code_points(name);
    if (match_points(p, n))
        return true;
    if (std::find(n.begin(), n.end(), U'.') == n.end()) {
        n.push_back(U'.');
        return match_points(p, n);
    }
    return false;
}

namespace {

std::optional<std::string> real_path(const std::string& p) {
    char* r = realpath(p.c_str(), nullptr);
    if (!r)
        return std::nullopt;
    std::string s(r);
    std::free(r);
    return s;
}

bool is_inside(const std::string& inner, const std::string& root) {
    if (root == "/")
        return true;
    return inner == root || (inner.size() > root.size() && inner.compare(0, root.size(), root) == 0 &&
                             inner[root.size()] == '/');
}

std::string join(const std::string& a, const std::string& b) {
    if (a.empty())
        return b;
    return a.back() == '/' ? a + b : a + "/" + b;
}

// A new file `prefix` + six random name characters, opened for reading and writing and
// created with `perm` (less the umask); -1 with errno set when none can be made.
int create_temporary(const std::string& prefix, mode_t perm, std::string& out) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<uint64_t> counter{0};
    uint64_t seed =
        (uint64_t(getpid()) << 32) ^ uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    try {
        seed ^= uint64_t(std::random_device{}()) << 16;
    } catch (...) {
        // the clock and the counter still give distinct names; O_EXCL does the rest
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        // splitmix64 over the seed and a process-wide counter
        uint64_t v = seed + (counter.fetch_add(1) + 1) * 0x9E3779B97F4A7C15ull;
        v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
        v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
        v ^= v >> 31;
        std::string name = prefix;
        for (int i = 0; i < 6; ++i, v /= 62)
            name += kChars[v % 62];
        const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, perm);
        if (fd >= 0) {
            out = std::move(name);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

std::optional<std::string> ResolveNoCase(const std::string& root, const std::string& relative) {
    if (root.empty())
        return std::nullopt;
    const auto realRoot = real_path(root);
    if (!realRoot)
        return std::nullopt;
    // Normalise the relative path first; ".." above the root is refused.
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= relative.size()) {
        size_t slash = relative.find('/', pos);
        if (slash == std::string::npos)
            slash = relative.size();
        std::string comp = relative.substr(pos, slash - pos);
        pos = slash + 1;
        if (comp.empty() || comp == ".")
            continue;
        if (comp == "..") {
            if (parts.empty())
                return std::nullopt;
            parts.pop_back();
            continue;
        }
        parts.push_back(std::move(comp));
    }
    std::string cur = root;
    for (const auto& comp : parts) {
        const std::string exact = join(cur, comp);
        struct stat st {};
        if (lstat(exact.c_str(), &st) == 0) {
            cur = exact;
            continue;
        }
        DIR* dir = opendir(cur.c_str());
        if (!dir)
            return std::nullopt;
        std::string best;
        bool found = false;
        while (struct dirent* de = readdir(dir)) {
            if (std::strcmp(de->d_name, ".") == 0 || std::strcmp(de->d_name, "..") == 0)
                continue;
            if (EqualsNoCase(de->d_name, comp) && (!found || std::string(de->d_name) < best)) {
                best = de->d_name;
                found = true;
            }
        }
        closedir(dir);
        if (!found)
            return std::nullopt;
        cur = join(cur, best);
    }
    const auto realCur = real_path(cur);
    if (!realCur || !is_inside(*realCur, *realRoot))
        return std::nullopt;
    return cur;
}

bool WriteAll(int fd, const void* bytes, size_t count) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    while (count > 0) {
        const ssize_t n = write(fd, p, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        p += n;
        count -= size_t(n);
    }
    return true;
}

int CreateTemporaryBeside(const std::string& finalPath, unsigned perm, std::string& tempPath) {
    if (finalPath.empty()) {
        errno = ENOENT;
        return -1;
    }
    // ".<name>.XXXXXX", the name cut so the whole stays within a file name's 255 bytes.
    std::string hidden(1, '.');
    hidden.append(Utf8TruncateBytes(LastComponent(finalPath), 240)).append(".");
    return create_temporary(join(ParentFolder(finalPath), hidden), mode_t(perm), tempPath);
}

FileError ReplaceFileAtomically(const std::string& path, const std::function<bool(int fd)>& writer) {
    if (path.empty() || path.back() == '/')
        return FileError::PathNotFound;
    const std::string folder = ParentFolder(path);
    if (!IsFolder(folder))
        return FileError::PathNotFound;
    // Keep the mode of the file being replaced. A new file is created with 0666 and the
    // kernel applies the umask: reading the umask means setting it, which would strip
    // the protection of files other threads create at that moment.
    struct stat old {};
    const bool replacing = stat(path.c_str(), &old) == 0;
    const mode_t mode = old.st_mode & 07777;

    std::string tmp;
    const int fd = CreateTemporaryBeside(path, replacing ? 0600 : 0666, tmp);
    if (fd < 0)
        return FileErrorFromErrno(errno);

    auto fail = [&](FileError e) {
        close(fd);
        unlink(tmp.c_str());
        return e;
    };
    errno = 0;
    bool ok = false;
    try {
        ok = writer ? writer(fd) : false;
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        const FileError e = FileErrorFromErrno(errno);
        return fail(e == FileError::None || e == FileError::NotFound ? FileError::Other : e);
    }
    // The replaced file's mode is kept where the file system keeps modes; FAT (a memory
    // card) has none and refuses the call, which is no reason to fail the write.
    if (replacing && fchmod(fd, mode) != 0 && errno != EPERM && errno != ENOSYS && errno != ENOTSUP &&
        errno != EOPNOTSUPP)
        return fail(FileErrorFromErrno(errno));
    if (fsync(fd) != 0)
        return fail(FileErrorFromErrno(errno));
    if (close(fd) != 0) {
        const int e = errno;
        unlink(tmp.c_str());
        return FileErrorFromErrno(e);
    }
    if (rename(tmp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        unlink(tmp.c_str());
        return FileErrorFromErrno(e);
    }
    // Make the rename itself durable; a failure here leaves the new content in place.
    const int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return FileError::None;
}

FileError ReplaceFileAtomically(const std::string& path, const void* bytes, size_t count) {
    if (!bytes && count)
        return FileError::Other;
    return ReplaceFileAtomically(path, [&](int fd) { return WriteAll(fd, bytes, count); });
}

FileError ReplaceFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    return ReplaceFileAtomically(path, bytes.data(), bytes.size());
}

FileError ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) {
    out.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return FileErrorFromErrnoForPath(errno, path);
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > maxBytes) {
        close(fd);
        return FileError::Other;
    }
    out.resize(size_t(st.st_size));
    size_t have = 0;
    for (;;) {
        if (have == out.size()) {
            // The file may have grown since fstat; read on, but never past the limit.
            if (out.size() >= maxBytes) {
                unsigned char probe;
                const ssize_t n = read(fd, &probe, 1);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n != 0) {
                    const int e = errno;
                    close(fd);
                    out.clear();
                    return n < 0 ? FileErrorFromErrno(e) : FileError::Other;
                }
                break;
            }
            out.resize(std::min(maxBytes, out.size() + 65536));
        }
        const ssize_t n = read(fd, out.data() + have, out.size() - have);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            close(fd);
            out.clear();
            return FileErrorFromErrno(e);
        }
        if (n == 0)
            break;
        have += size_t(n);
    }
    out.resize(have);
    close(fd);
    return FileError::None;
}

// Files: existence and find-first style listings with sizes, attributes and the three file
// times, Windows-style error classes, atomic replacement, case-insensitive resolution under
// a root and the DOS wildcard matcher. Paths are native UTF-8 paths with '/'.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The error classes callers branch on.
enum class FileError {
    None,
    NotFound,
    PathNotFound,
    Exists,
    AccessDenied,
    WriteProtected,
    DiskFull,
    NotReady,
    Sharing,
    Other
};

// The class of an errno value (ENOENT is NotFound; ENOTDIR and ELOOP are PathNotFound).
FileError FileErrorFromErrno(int err);
// As above, but ENOENT becomes PathNotFound when the folder that should hold `path` is
// missing too, as the originals tell "no such file" from "no such folder".
FileError FileErrorFromErrnoForPath(int err, const std::string& path);
// A short English description for diagnostics ("not found", "disk full", ...).
const char* FileErrorName(FileError e);

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
// Set on entries that are symbolic links (the other bits describe the link's target).
// Walkers that recurse into folders must not follow such entries.
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x00000400;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// One entry of a listing. Times are UTC; creationTime is 0 where the file system keeps no
// birth time. Attributes: DIRECTORY for folders, READONLY when the owner may not write,
// HIDDEN for names starting with '.', REPARSE_POINT for symbolic links, NORMAL for a
// plain file with none of these.
struct FindData {
    std::string name;
    DWORD attributes = 0;
    uint64_t size = 0;
    FILETIME creationTime{};
    FILETIME lastAccessTime{};
    FILETIME lastWriteTime{};
    bool isFolder = false;
};

// Every entry of `folder` but "." and "..", hidden ones included; entries that are neither
// regular files nor folders (FIFOs, sockets, devices, dangling links) are skipped. Sorted
// by CompareNoCase, ties in byte order. `out` is replaced; on failure it is empty.
FileError ListFolder(const std::string& folder, std::vector<FindData>& out);

// The entry a path names, or, when its last component holds '*' or '?' and no entry of
// that exact name exists, the first entry of the folder (in ListFolder order) that the
// pattern matches. False when nothing is found; `error` (optional) says why.
bool FindFirst(const std::string& pathOrPattern, FindData& out, FileError* error = nullptr);
// Every entry of the folder that `pattern` matches, in ListFolder order.
FileError FindAll(const std::string& folder, std::string_view pattern, std::vector<FindData>& out);

// True when the path names something (a broken symbolic link counts as nothing).
bool PathExists(const std::string& path);
bool IsFolder(const std::string& path);

// DOS wildcard match, ASCII case-insensitive, one '?' per character (a UTF-8 sequence is
// one character): '*' matches any run, '?' matches one character or nothing at the end of
// the name or before a '.', and a name without a dot also matches as if it ended in '.',
// so "*.*" matches every name and "*." the names without an extension.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// `root`/`relative` as it exists on disk, looked up component by component without regard
// to ASCII case where the exact name is missing (the exact name wins; among several
// case-insensitive matches the first in byte order). Empty and "." components are skipped;
// ".." steps back but never above root; a result whose real path leaves root (through a
// symbolic link) is refused. None when a component is missing or the path is refused.
std::optional<std::string> ResolveNoCase(const std::string& root, const std::string& relative);

// Replaces `path` with what `writer` writes to a temporary file in the same folder, after
// fsync, by rename; a new file gets mode 0666 less the umask, a replaced one keeps its
// mode. On any failure (the writer returning false included) the temporary file is removed
// and `path` is untouched. A full disk is DiskFull (also when the writer fails on it).
// A symbolic link at `path` is replaced by the new file, not written through.
FileError ReplaceFileAtomically(const std::string& path, const std::function<bool(int fd)>& writer);
FileError ReplaceFileAtomically(const std::string& path, const void* bytes, size_t count);
FileError ReplaceFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

// A new, empty file beside `finalPath` (same folder, hidden name ".<name>.XXXXXX"), created
// exclusively (O_EXCL, never through a symbolic link) with `perm` less the umask and open
// for reading and writing. Returns the descriptor and its path, or -1 with errno set.
int CreateTemporaryBeside(const std::string& finalPath, unsigned perm, std::string& tempPath);

// Writes all of `count` bytes to fd, retrying short writes and interruptions; false with
// errno set on failure.
bool WriteAll(int fd, const void* bytes, size_t count);

// The whole content of a regular file of at most maxBytes bytes. Larger files and
// non-regular files are refused with Other; `out` is empty on failure.
FileError ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes);

// The folder part of a path ("/a/b" for "/a/b/c", "/" for "/c", "." for "c") and the last
// component ("c"). Trailing slashes are ignored.
std::string ParentFolder(const std::string& path);
std::string LastComponent(const std::string& path);

#include "browser/images/PathUtil.h"

#include "platform/base/Files.h"
#include "platform/base/InstanceLock.h"
#include "platform/base/Paths.h"

#include <climits>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

std::string JoinPath(const std::string& folder, const std::string& name) {
    const bool folderEnds = !folder.empty() && folder.back() == '/';
    const bool nameStarts = !name.empty() && name.front() == '/';
    if (folderEnds && nameStarts)
        return folder + name.substr(1);
    if (!folderEnds && !nameStarts)
        return folder + "/" + name;
    return folder + name;
}

void GetFolderOfPath(const std::string& path, std::string& out) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        out.clear();
        return;
    }
    size_t end = slash;
    while (end > 0 && path[end - 1] == '/')
        --end;
    out = end == 0 ? std::string("/") : path.substr(0, end);
}

void GetFileNameOfPath(const std::string& path, std::string& out) {
    const size_t slash = path.rfind('/');
    out = slash == std::string::npos ? path : path.substr(slash + 1);
}

int GetExtensionOfPath(const std::string& path, std::string& out) {
    const size_t slash = path.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < start) {
        out.clear();
        return 0;
    }
    out = path.substr(dot);
    return int(out.size());
}

void MakeLowerMbcs(std::string_view source, std::string& destination) {
    destination = ToLowerAscii(source);
}

int ParseDecimal(int count, std::string_view text) {
    int64_t value = 0;
    for (int i = 0; i < count && size_t(i) < text.size(); ++i) {
        const char c = text[size_t(i)];
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > INT_MAX)
            return INT_MAX;
    }
    return int(value);
}

void SwapBytes16(WORD value, WORD* out) {
    if (out)
        *out = WORD((value >> 8) | (value << 8));
}

void SwapBytes32(DWORD value, DWORD* out) {
    if (out)
        *out = (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

void ConvertSizeRecord(DWORD a, DWORD b, DWORD c, DWORD d, WORD* out) {
    if (!out)
        return;
    out[0] = WORD(b);
    out[1] = WORD(d);
    out[2] = WORD(a);
    out[3] = WORD(c);
}

bool FileExists(const std::string& path) {
    FindData fd;
    return FindFirst(path, fd);
}

void GetDesktopPath(std::string& out) {
    out = GetDesktopFolder();
}

void ToLocalFileTime(FILETIME& time) {
    FILETIME local;
    if (FileTimeToLocalFileTime(&time, &local))
        time = local;
}

void GetFileTimes(const std::string& path, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite) {
    FindData fd;
    if (!FindFirst(path, fd))
        return;
    if (creation) {
        *creation = fd.creationTime;
        ToLocalFileTime(*creation);
    }
    if (lastAccess) {
        *lastAccess = fd.lastAccessTime;
        ToLocalFileTime(*lastAccess);
    }
    if (lastWrite) {
        *lastWrite = fd.lastWriteTime;
        ToLocalFileTime(*lastWrite);
    }
}

namespace {

// True when every conversion of the format is an integer or character one and they take
// at most `maxArgs` arguments ('*' widths count), so the fixed argument list fits.
bool integer_format(const char* format, int maxArgs) {
    int used = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0')
            ++p;
        if (*p == '*') {
            ++used;
            ++p;
        } else {
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                ++used;
                ++p;
            } else {
                while (*p >= '0' && *p <= '9')
                    ++p;
            }
        }
        switch (*p) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
        case 'c':
            ++used;
            break;
        default:
            return false;
        }
    }
    return used <= maxArgs;
}

} // namespace

std::string FormatFileTime(const FILETIME& time, std::string& out, const char* format, int padding) {
    out = kUnknownTimeText;
    if (FileTimeIsZero(time) || !format)
        return out;
    SYSTEMTIME st;
    if (!FileTimeToSystemTime(&time, &st))
        return out;
    if (st.wYear <= 1601 && st.wMonth == 1 && st.wDay == 1 && st.wHour == 9 && st.wMinute == 0 &&
        st.wSecond == 0)
        return out;
    if (!integer_format(format, 8))
        return out;
    if (padding > 1024)
        padding = 1024;
    if (padding < -1024)
        padding = -1024;
    char buf[2048];
    const int n =
        std::snprintf(buf, sizeof buf, format, unsigned(st.wYear), unsigned(st.wMonth), unsigned(st.wDay),
                      padding, ' ', unsigned(st.wHour), unsigned(st.wMinute), unsigned(st.wSecond));
    if (n < 0)
        return out;
    out.assign(buf, size_t(n) < sizeof buf ? size_t(n) : sizeof buf - 1);
    return out;
}

std::string FormatFileTime(const FILETIME& time, const char* format, int padding) {
    std::string out;
    return FormatFileTime(time, out, format, padding);
}

HGLOBAL GlobalAllocZero(size_t bytes) {
    return GlobalAlloc(GHND, bytes);
}
void* GlobalLockSafe(HGLOBAL block) {
    return block ? GlobalLock(block) : nullptr;
}
void GlobalUnlockSafe(HGLOBAL block) {
    if (block)
        GlobalUnlock(block);
}
void GlobalFreeSafe(HGLOBAL block) {
    if (block)
        GlobalFree(block);
}

WindowsVersionRecord GetPlatformVersionRecord() {
    WindowsVersionRecord r;
    r.majorVersion = 5;
    r.minorVersion = 1;
    r.platformId = VER_PLATFORM_WIN32_NT;
    return r;
}

BOOL WindowsVersionCodeOf(const WindowsVersionRecord* record, WORD* out) {
    if (!record || !out)
        return FALSE;
    const DWORD major = record->majorVersion, minor = record->minorVersion;
    switch (record->platformId) {
    case VER_PLATFORM_WIN32s:
        *out = 0;
        break;
    case VER_PLATFORM_WIN32_WINDOWS:
        if (major == 4 && minor == 0) {
            *out = 0;
        } else if (major == 4 && minor == 10) {
            const size_t a = record->servicePack.find('A');
            *out = (a != std::string::npos && a > 0) ? 3 : 2;
        } else if (major == 4 && minor == 90) {
            *out = 4;
        }
        break;
    case VER_PLATFORM_WIN32_NT:
        if (major <= 4)
            *out = 0;
        else if (major == 5 && minor == 0)
            *out = 6;
        else if (major == 5 && minor == 1)
            *out = 5;
        break;
    default:
        break;
    }
    return TRUE;
}

BOOL GetWindowsVersionCode(WORD* out) {
    const WindowsVersionRecord r = GetPlatformVersionRecord();
    return WindowsVersionCodeOf(&r, out);
}

int ActivatePreviousInstance(const std::string& name) {
    // Locks held for the process's lifetime, one per name.
    static std::mutex mutex;
    static auto* held = new std::map<std::string, std::unique_ptr<CInstanceLock>>;
    std::unique_lock<std::mutex> lk(mutex);
    auto lock = std::make_unique<CInstanceLock>();
    switch (lock->Acquire(name)) {
    case InstanceLockResult::Acquired:
        (*held)[name] = std::move(lock);
        return 0;
    case InstanceLockResult::Failed:
        return 0;
    case InstanceLockResult::HeldElsewhere:
        break;
    }
    lk.unlock();
    if (IPreviousInstanceActivator* a = GetPreviousInstanceActivator())
        a->ActivatePreviousInstance(name);
    return 1;
}

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_name_char(char c) {
    return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

} // namespace

bool IsOldStyleFolderName(std::string_view name) {
    if (name.size() != 8 || (name[0] != 'I' && name[0] != 'i') || (name[1] != 'M' && name[1] != 'm'))
        return false;
    if (!is_digit(name[2]) || !is_digit(name[3]) || (name[2] == '0' && name[3] == '0'))
        return false;
    for (size_t i = 4; i < 8; ++i)
        if (!is_name_char(name[i]))
            return false;
    return true;
}

bool IsDcfFolderName(std::string_view name) {
    if (name.size() != 8 || name[0] < '1' || name[0] > '9' || !is_digit(name[1]) || !is_digit(name[2]))
        return false;
    for (size_t i = 3; i < 8; ++i)
        if (!is_name_char(name[i]))
            return false;
    return true;
}

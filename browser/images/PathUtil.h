// Small path, string, file-time, memory and card-name helpers shared by both programs.
// Paths are native UTF-8 paths with '/'.
#pragma once

#include "platform/base/FileTime.h"
#include "platform/base/Memory.h"
#include "platform/base/Strings.h" // CompareNoCase
#include "platform/base/WinTypes.h"

#include <string>
#include <string_view>

// folder + name with exactly one '/' between them.
std::string JoinPath(const std::string& folder, const std::string& name);
// The folder of a path without its trailing '/' ("/" for a file in the root, empty for a
// bare name).
void GetFolderOfPath(const std::string& path, std::string& out);
// The last component (name and extension).
void GetFileNameOfPath(const std::string& path, std::string& out);
// The extension of the last component with its dot, and its length; empty and 0 when the
// name has no dot.
int GetExtensionOfPath(const std::string& path, std::string& out);

// `destination` becomes `source` with its ASCII letters lower-cased; the bytes of
// multi-byte characters are copied as they are.
void MakeLowerMbcs(std::string_view source, std::string& destination);

// The value of the first `count` characters of text as decimal digits, stopping early at
// the end of the text or at the first non-digit (card files are not trusted). Values too
// large for an int saturate at INT_MAX; a count of 0 or less gives 0.
int ParseDecimal(int count, std::string_view text);

// The byte-reversed value into *out, when out is given.
void SwapBytes16(WORD value, WORD* out);
void SwapBytes32(DWORD value, DWORD* out);
// out = (b, d, a, c) from the low 16 bits: a rectangle's left, top, right, bottom become
// the order top, bottom, left, right.
void ConvertSizeRecord(DWORD a, DWORD b, DWORD c, DWORD d, WORD* out);

// True when a find-first on the path (or pattern) finds something.
bool FileExists(const std::string& path);
// The desktop folder.
void GetDesktopPath(std::string& out);
// A UTC file time becomes local time in place (0 stays 0, "unknown").
void ToLocalFileTime(FILETIME& time);
// Local creation, last-access and last-write times of a file; any out may be missing;
// nothing is written when the file is not found. An unknown creation time stays 0.
void GetFileTimes(const std::string& path, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite);

// The format callers pass to FormatFileTime.
inline constexpr const char* kFileTimeFormat = "%04u年%02u月%02u日%*c%02u:%02u:%02u";
// The text for an unknown time.
inline constexpr const char* kUnknownTimeText = "(不明)";
// Formats a (local) file time with a printf format taking year, month, day, a width, a
// character (' ') and hour, minute, second; "(不明)" for a zero time, one that cannot be
// converted, or exactly 1601-01-01 09:00:00. A format with conversions other than those
// integer and character ones is refused with "(不明)" too. The text is also put in `out`.
std::string FormatFileTime(const FILETIME& time, std::string& out, const char* format, int padding);
std::string FormatFileTime(const FILETIME& time, const char* format, int padding);

// Memory blocks: the platform operations, doing nothing for a missing handle.
HGLOBAL GlobalAllocZero(size_t bytes);
void* GlobalLockSafe(HGLOBAL block);
void GlobalUnlockSafe(HGLOBAL block);
void GlobalFreeSafe(HGLOBAL block);

// What the system says about its version.
constexpr DWORD VER_PLATFORM_WIN32s = 0;
constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
struct WindowsVersionRecord {
    DWORD majorVersion = 0;
    DWORD minorVersion = 0;
    DWORD platformId = 0;
    std::string servicePack; // e.g. " A "
};
// The record the platform reports: version 5.1 of the NT family.
WindowsVersionRecord GetPlatformVersionRecord();
// The version code of a record: Win32s 0; 95 family 4.0 -> 0, 4.10 -> 2 (3 when the
// service-pack text has an 'A' after its first character), 4.90 -> 4; NT family 4 or
// less -> 0, 5.0 -> 6, 5.1 -> 5; other versions leave *out unchanged. 0 when out or the
// record is missing, else 1.
BOOL WindowsVersionCodeOf(const WindowsVersionRecord* record, WORD* out);
// WindowsVersionCodeOf the platform's record (always 5 here).
BOOL GetWindowsVersionCode(WORD* out);

// 0 for the first instance of `name`, 1 when another instance holds it. The first
// instance keeps the per-user instance lock for the rest of the process's life; a later
// one asks the installed activator (the window system) to bring the first one's window to
// the front. When the lock cannot be made at all, the caller runs as the first instance.
int ActivatePreviousInstance(const std::string& name);

// Card folder names: "IM" (either case), two digits not both '0', four letters, digits
// or '_'; and the DCF form: a number 100-999 and five letters, digits or '_'.
bool IsOldStyleFolderName(std::string_view name);
bool IsDcfFolderName(std::string_view name);

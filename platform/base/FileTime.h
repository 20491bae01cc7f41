// File times: a 64-bit count of 100 ns intervals since 1601-01-01 UTC, as FILETIME holds
// it. A value of 0 means "unknown" (a file system without birth times, for instance) and
// stays 0 through the local conversion, so it reads as unknown in every time zone.
#pragma once

#include "platform/base/WinTypes.h"

#include <ctime>

// 100 ns intervals from 1601-01-01 to 1970-01-01.
constexpr uint64_t kFileTimeUnixEpoch = 116444736000000000ULL;
constexpr uint64_t kFileTimeTicksPerSecond = 10000000ULL;

constexpr uint64_t FileTimeToU64(const FILETIME& ft) {
    return (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}
constexpr FILETIME FileTimeFromU64(uint64_t v) {
    return FILETIME{DWORD(v & 0xFFFFFFFFu), DWORD(v >> 32)};
}
constexpr bool FileTimeIsZero(const FILETIME& ft) {
    return ft.dwLowDateTime == 0 && ft.dwHighDateTime == 0;
}

// Conversions with the Unix clock. Times before 1601 clamp to 0; times past the 64-bit
// range clamp to its maximum.
FILETIME FileTimeFromTimespec(const struct timespec& ts);
struct timespec TimespecFromFileTime(const FILETIME& ft);
FILETIME FileTimeFromTimeT(time_t t);
time_t TimeTFromFileTime(const FILETIME& ft);

// UTC file time to local file time (offset of the zone at that moment, from localtime_r)
// and back. A zero time stays zero. FALSE when an argument is missing.
BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc);

// Calendar fields of a file time (no zone applied) and back. FALSE when an argument is
// missing or the time is past year 30827, or the fields are out of range.
BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st);
BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft);

// The current time as a UTC file time.
FILETIME GetSystemTimeAsFileTime();

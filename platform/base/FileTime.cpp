#include "platform/base/FileTime.h"

#include <climits>

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Days from 1601-01-01 to 1970-01-01.
constexpr int64_t kDaysTo1970 = 134774;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

void civil_from_days(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// Offset of local time from UTC, in seconds, at the given UTC moment.
long local_offset_at(time_t t) {
    struct tm tmv {};
    if (!localtime_r(&t, &tmv))
        return 0;
    return tmv.tm_gmtoff;
}

uint64_t add_signed_clamped(uint64_t v, int64_t delta) {
    if (delta < 0) {
        const auto d = uint64_t(-delta);
        return v > d ? v - d : 0;
    }
    const auto d = uint64_t(delta);
    return v > UINT64_MAX - d ? UINT64_MAX : v + d;
}

} // namespace

FILETIME FileTimeFromTimespec(const struct timespec& ts) {
    // Seconds from 1601 as a signed value; anything before 1601 is clamped to 0.
    const int64_t secsFrom1601 = int64_t(ts.tv_sec) + kDaysTo1970 * kSecondsPerDay;
    if (secsFrom1601 < 0)
        return FILETIME{};
    if (uint64_t(secsFrom1601) > (UINT64_MAX - 9999999) / kFileTimeTicksPerSecond)
        return FileTimeFromU64(UINT64_MAX);
    uint64_t v = uint64_t(secsFrom1601) * kFileTimeTicksPerSecond;
    if (ts.tv_nsec > 0 && ts.tv_nsec < 1000000000)
        v += uint64_t(ts.tv_nsec) / 100;
    return FileTimeFromU64(v);
}

struct timespec TimespecFromFileTime(const FILETIME& ft) {
    const uint64_t v = FileTimeToU64(ft);
    struct timespec ts {};
    ts.tv_sec = time_t(int64_t(v / kFileTimeTicksPerSecond) - kDaysTo1970 * kSecondsPerDay);
    ts.tv_nsec = long(v % kFileTimeTicksPerSecond) * 100;
    return ts;
}

FILETIME FileTimeFromTimeT(time_t t) {
    struct timespec ts {};
    ts.tv_sec = t;
    return FileTimeFromTimespec(ts);
}

time_t TimeTFromFileTime(const FILETIME& ft) {
    return TimespecFromFileTime(ft).tv_sec;
}

BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local) {
    if (!utc || !local)
        return FALSE;
    if (FileTimeIsZero(*utc)) {
        *local = FILETIME{};
        return TRUE;
    }
    const long off = local_offset_at(TimeTFromFileTime(*utc));
    *local = FileTimeFromU64(
        add_signed_clamped(FileTimeToU64(*utc), int64_t(off) * int64_t(kFileTimeTicksPerSecond)));
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc) {
    if (!local || !utc)
        return FALSE;
    if (FileTimeIsZero(*local)) {
        *utc = FILETIME{};
        return TRUE;
    }
    // The offset belongs to the UTC moment; take it at the local value read as UTC, then
    // once more at the corrected moment so a time next to a zone change lands right.
    const uint64_t v = FileTimeToU64(*local);
    const time_t guess = TimeTFromFileTime(*local);
    long off = local_offset_at(guess);
    off = local_offset_at(time_t(guess - off));
    *utc = FileTimeFromU64(add_signed_clamped(v, -int64_t(off) * int64_t(kFileTimeTicksPerSecond)));
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st) {
    if (!ft || !st)
        return FALSE;
    const uint64_t v = FileTimeToU64(*ft);
    if (v >= 0x8000000000000000ULL)
        return FALSE;
    const uint64_t totalSecs = v / kFileTimeTicksPerSecond;
    const auto days = int64_t(totalSecs / kSecondsPerDay);
    const auto secOfDay = unsigned(totalSecs % kSecondsPerDay);
    int64_t y;
    unsigned m, d;
    civil_from_days(days - kDaysTo1970, y, m, d);
    st->wYear = WORD(y);
    st->wMonth = WORD(m);
    st->wDay = WORD(d);
    st->wDayOfWeek = WORD((days + 1) % 7); // 1601-01-01 was a Monday
    st->wHour = WORD(secOfDay / 3600);
    st->wMinute = WORD(secOfDay / 60 % 60);
    st->wSecond = WORD(secOfDay % 60);
    st->wMilliseconds = WORD(v % kFileTimeTicksPerSecond / 10000);
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft) {
    if (!st || !ft)
        return FALSE;
    static const unsigned kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
        st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999)
        return FALSE;
    const bool leap = (st->wYear % 4 == 0 && st->wYear % 100 != 0) || st->wYear % 400 == 0;
    const unsigned dim = kDaysIn[st->wMonth - 1] + (st->wMonth == 2 && leap ? 1 : 0);
    if (st->wDay > dim)
        return FALSE;
    const int64_t days = days_from_civil(st->wYear, st->wMonth, st->wDay) + kDaysTo1970;
    const uint64_t secs =
        uint64_t(days) * kSecondsPerDay + st->wHour * 3600u + st->wMinute * 60u + st->wSecond;
    *ft = FileTimeFromU64(secs * kFileTimeTicksPerSecond + uint64_t(st->wMilliseconds) * 10000);
    return TRUE;
}

FILETIME GetSystemTimeAsFileTime() {
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    return FileTimeFromTimespec(ts);
}

#include "platform/base/FileTime.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(FileTime, UnixConversionsRoundTrip) {
    EXPECT_EQ(FileTimeToU64(FileTimeFromTimeT(0)), kFileTimeUnixEpoch);
    struct timespec ts {};
    ts.tv_sec = 1700000000;
    ts.tv_nsec = 123456789;
    const FILETIME ft = FileTimeFromTimespec(ts);
    EXPECT_EQ(FileTimeToU64(ft), kFileTimeUnixEpoch + 1700000000ULL * 10000000ULL + 1234567ULL);
    const struct timespec back = TimespecFromFileTime(ft);
    EXPECT_EQ(back.tv_sec, 1700000000);
    EXPECT_EQ(back.tv_nsec, 123456700);
    // Before 1601 there is nothing to count: the time becomes 0 ("unknown").
    EXPECT_TRUE(FileTimeIsZero(FileTimeFromTimeT(-20000000000LL)));
    EXPECT_EQ(TimeTFromFileTime(FILETIME{}), -11644473600LL);
}

TEST(FileTime, CalendarFields) {
    struct Case {
        uint64_t value;
        SYSTEMTIME st;
    } cases[] = {
        {0, {1601, 1, 1, 1, 0, 0, 0, 0}},
        {kFileTimeUnixEpoch, {1970, 1, 4, 1, 0, 0, 0, 0}},
        // 2000-02-29 12:34:56.789, a Tuesday
        {kFileTimeUnixEpoch + 951827696ULL * 10000000ULL + 7890000ULL, {2000, 2, 2, 29, 12, 34, 56, 789}},
        // 2026-12-31 23:59:59, a Thursday
        {kFileTimeUnixEpoch + 1798761599ULL * 10000000ULL, {2026, 12, 4, 31, 23, 59, 59, 0}},
    };
    for (const auto& c : cases) {
        const FILETIME ft = FileTimeFromU64(c.value);
        SYSTEMTIME st;
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
        EXPECT_EQ(st.wYear, c.st.wYear);
        EXPECT_EQ(st.wMonth, c.st.wMonth);
        EXPECT_EQ(st.wDayOfWeek, c.st.wDayOfWeek) << c.st.wYear;
        EXPECT_EQ(st.wDay, c.st.wDay);
        EXPECT_EQ(st.wHour, c.st.wHour);
        EXPECT_EQ(st.wMinute, c.st.wMinute);
        EXPECT_EQ(st.wSecond, c.st.wSecond);
        EXPECT_EQ(st.wMilliseconds, c.st.wMilliseconds);
        FILETIME again;
        ASSERT_TRUE(SystemTimeToFileTime(&st, &again));
        EXPECT_EQ(FileTimeToU64(again), c.value);
    }
    SYSTEMTIME bad{2023, 2, 0, 29, 0, 0, 0, 0};
    FILETIME ft;
    EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
    EXPECT_FALSE(FileTimeToSystemTime(nullptr, &bad));
}

TEST(FileTime, LocalConversionUsesTheZoneAndKeepsZero) {
    // The tests run in Asia/Tokyo (UTC+9, no daylight saving).
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    const FILETIME utc = FileTimeFromTimeT(1700000000);
    FILETIME local, back;
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    EXPECT_EQ(FileTimeToU64(local) - FileTimeToU64(utc), 9ULL * 3600 * 10000000ULL);
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
    EXPECT_EQ(FileTimeToU64(back), FileTimeToU64(utc));

    const FILETIME zero{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&zero, &local));
    EXPECT_TRUE(FileTimeIsZero(local));
    EXPECT_FALSE(FileTimeToLocalFileTime(nullptr, &local));
}

} // namespace

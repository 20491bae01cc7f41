#include "browser/views/ListTexts.h"

#include "platform/base/FileTime.h"

#include <cinttypes>
#include <cstdio>

namespace {
constexpr const char* kUnknown = "(不明)";
}

std::string FormatListTime(const FILETIME& utc, bool longForm) {
    if (FileTimeIsZero(utc))
        return kUnknown;
    FILETIME local{};
    SYSTEMTIME st{};
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st))
        return kUnknown;
    if (st.wYear == 1601 && st.wMonth == 1 && st.wDay == 1 && st.wHour == 9 && st.wMinute == 0 &&
        st.wSecond == 0)
        return kUnknown;
    char text[64];
    if (longForm)
        std::snprintf(text, sizeof text, "%04u年%02u月%02u日%*c%02u:%02u:%02u", unsigned(st.wYear),
                      unsigned(st.wMonth), unsigned(st.wDay), 2, ' ', unsigned(st.wHour),
                      unsigned(st.wMinute), unsigned(st.wSecond));
    else
        std::snprintf(text, sizeof text, "%04u/%02u/%02u%*c%02u:%02u:%02u", unsigned(st.wYear),
                      unsigned(st.wMonth), unsigned(st.wDay), 1, ' ', unsigned(st.wHour),
                      unsigned(st.wMinute), unsigned(st.wSecond));
    return text;
}

std::string FormatKilobytes(uint64_t size) {
    char text[32];
    std::snprintf(text, sizeof text, "%" PRIu64 " KB", size < 1024 ? uint64_t(1) : size / 1024);
    return text;
}

// The texts the list's renderers show for times and sizes.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <string>

// The local time of a UTC file time as "%04u年%02u月%02u日  %02u:%02u:%02u" (long) or
// "%04u/%02u/%02u %02u:%02u:%02u" (short); "(不明)" for a zero time, one that cannot be
// converted, or one that is exactly 1601-01-01 09:00:00 after conversion.
std::string FormatListTime(const FILETIME& utc, bool longForm);
// "%I64u KB" of size / 1024, sizes below 1024 bytes showing 1.
std::string FormatKilobytes(uint64_t size);

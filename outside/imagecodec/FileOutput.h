// Writing a finished file in one step: the old file stays until the new one is complete.
#pragma once

#include "platform/base/WinTypes.h"

#include <vector>

namespace imagecodec {

enum class WriteOutcome { Ok, Failed, DiskFull };

WriteOutcome WriteFileReplacing(const char* path, const std::vector<BYTE>& bytes);

} // namespace imagecodec

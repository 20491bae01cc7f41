// The item store's record of one file.
#pragma once

#include "browser/images/DibHolder.h"
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <string>

// Bits of CItemInfo::flags.
constexpr uint32_t kItemSelected = 0x1;
constexpr uint32_t kItemCopied = 0x10000;
constexpr uint32_t kItemCut = 0x20000;
constexpr uint32_t kItemDeleted = 0x40000;
constexpr uint32_t kItemFound = 0x80000; // a search hit

// Thumbnail states.
constexpr int32_t kThumbPending = 0;
constexpr int32_t kThumbDone = 2; // made, or given up

class CItemInfo {
  public:
    CItemInfo() = default;

    // Back to a new record's state. The holder is dropped, not freed: whoever holds it
    // frees it.
    void Reset();
    // Copies the name, the thumbnail (into other's holder, making an empty one when other
    // has none) and the kind, flags, size, time and state. 1, or 0 when other is missing.
    int CopyTo(CItemInfo* other) const;

    uint64_t GetSize() const { return (uint64_t(sizeHigh) << 32) | sizeLow; }
    void SetSize(uint64_t size) {
        sizeLow = DWORD(size & 0xFFFFFFFFu);
        sizeHigh = DWORD(size >> 32);
    }

    std::string name;                // without folder
    CDibHolder* thumbnail = nullptr; // may be none
    int32_t kind = -1;               // loader kind code
    uint32_t flags = 0;
    DWORD sizeLow = 0;
    DWORD sizeHigh = 0;
    FILETIME lastWrite{}; // UTC
    int32_t state = kThumbPending;
};

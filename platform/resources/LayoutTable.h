// LAYOUT_DATA tables: arrays of 16-byte rectangles (left, top, right, bottom as signed
// 32-bit little-endian integers) that place the bars and buttons. A table carries no
// count; a reader asks for the record it needs and gets an all-zero rectangle for a
// missing table, a negative index or an index past the table's end.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstddef>

constexpr const char* kLayoutDataType = "LAYOUT_DATA";
constexpr size_t kLayoutRecordSize = 16;

// Record `index` of the table at `data` of `size` bytes; zeros where there is none.
RECT GetLayoutRecord(const void* data, size_t size, int index);

class CLayoutTable {
  public:
    CLayoutTable() = default;
    CLayoutTable(const void* data, size_t size) : data_(data), size_(size) {}

    // Takes table `id` of `module`; a missing table leaves this one empty and returns FALSE.
    BOOL Load(HINSTANCE module, UINT id);

    RECT GetRect(int index) const { return GetLayoutRecord(data_, size_, index); }
    // How many whole records the table holds.
    int Count() const { return int(size_ / kLayoutRecordSize); }
    bool IsLoaded() const { return data_ != nullptr; }
    const void* Data() const { return data_; }
    size_t Size() const { return size_; }

  private:
    const void* data_ = nullptr;
    size_t size_ = 0;
};

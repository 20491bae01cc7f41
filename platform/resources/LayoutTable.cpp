#include "platform/resources/LayoutTable.h"

#include "platform/resources/Resources.h"

#include <cstdint>

RECT GetLayoutRecord(const void* data, size_t size, int index) {
    RECT r;
    if (!data || index < 0 || size_t(index) >= size / kLayoutRecordSize)
        return r;
    const auto* p = static_cast<const uint8_t*>(data) + size_t(index) * kLayoutRecordSize;
    auto get = [p](int k) {
        const uint8_t* q = p + 4 * k;
        return LONG(uint32_t(q[0]) | (uint32_t(q[1]) << 8) | (uint32_t(q[2]) << 16) | (uint32_t(q[3]) << 24));
    };
    r.left = get(0);
    r.top = get(1);
    r.right = get(2);
    r.bottom = get(3);
    return r;
}

BOOL CLayoutTable::Load(HINSTANCE module, UINT id) {
    data_ = nullptr;
    size_ = 0;
    HRSRC found = FindResource(module, id, kLayoutDataType);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return FALSE;
    data_ = data;
    size_ = SizeofResource(module, found);
    return TRUE;
}

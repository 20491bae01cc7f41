#include "platform/base/Memory.h"

#include <cstdlib>
#include <cstring>

namespace {

// Every block starts with this record; the handle is its address. The magic word lets
// the functions refuse pointers that are not blocks and blocks that were freed.
struct BlockHeader {
    uint64_t magic;
    size_t size;
    UINT flags;
    UINT locks;
};
constexpr uint64_t kLiveMagic = 0x4B434F4C42514D4DULL; // "MMQBLOCK"
constexpr uint64_t kDeadMagic = 0x4441454442514D4DULL;
constexpr size_t kHeaderBytes = (sizeof(BlockHeader) + 15) & ~size_t(15);

BlockHeader* header_of(HGLOBAL block)
{
    if (!block)
        return nullptr;
    auto* h = reinterpret_cast<BlockHeader*>(block);
    return h->magic == kLiveMagic ? h : nullptr;
}

unsigned char* data_of(BlockHeader* h) { return reinterpret_cast<unsigned char*>(h) + kHeaderBytes; }

} // namespace

extern "C" {

HGLOBAL GlobalAlloc(UINT flags, size_t bytes)
{
    if (bytes > SIZE_MAX - kHeaderBytes)
        return nullptr;
    void* raw = (flags & GMEM_ZEROINIT) ? std::calloc(1, kHeaderBytes + bytes) : std::malloc(kHeaderBytes + bytes);
    if (!raw)
        return nullptr;
    auto* h = static_cast<BlockHeader*>(raw);
    h->magic = kLiveMagic;
    h->size = bytes;
    h->flags = flags;
    h->locks = 0;
    return reinterpret_cast<HGLOBAL>(h);
}

void* GlobalLock(HGLOBAL block)
{
    BlockHeader* h = header_of(block);
    if (!h)
        return nullptr;
    if ((h->locks & GMEM_LOCKCOUNT) != GMEM_LOCKCOUNT)
        ++h->locks;
    return data_of(h);
}

BOOL GlobalUnlock(HGLOBAL block)
{
    BlockHeader* h = header_of(block);
    if (!h || h->locks == 0)
        return FALSE;
    --h->locks;
    return h->locks != 0 ? TRUE : FALSE;
}

size_t GlobalSize(HGLOBAL block)
{
    BlockHeader* h = header_of(block);
    return h ? h->size : 0;
}

UINT GlobalFlags(HGLOBAL block)
{
    BlockHeader* h = header_of(block);
    if (!h)
        return 0;
    return ((h->flags & 0xFF) << 8) | (h->locks & GMEM_LOCKCOUNT);
}

UINT GlobalLockCount(HGLOBAL block)
{
    BlockHeader* h = header_of(block);
    return h ? h->locks : 0;
}

HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, UINT flags)
{
    BlockHeader* h = header_of(block);
    if (!h || bytes > SIZE_MAX - kHeaderBytes)
        return nullptr;
    if (h->locks != 0 && bytes != h->size)
        return nullptr; // a locked block would move under its users
    size_t old = h->size;
    void* raw = std::realloc(h, kHeaderBytes + bytes);
    if (!raw)
        return nullptr;
    h = static_cast<BlockHeader*>(raw);
    h->size = bytes;
    if ((flags & GMEM_ZEROINIT) && bytes > old)
        std::memset(data_of(h) + old, 0, bytes - old);
    return reinterpret_cast<HGLOBAL>(h);
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    BlockHeader* h = header_of(block);
    if (!h)
        return block;
    h->magic = kDeadMagic;
    std::free(h);
    return nullptr;
}

HGLOBAL GlobalHandle(const void* pointer)
{
    if (!pointer)
        return nullptr;
    auto* h = reinterpret_cast<BlockHeader*>(const_cast<unsigned char*>(static_cast<const unsigned char*>(pointer)) -
                                             kHeaderBytes);
    return h->magic == kLiveMagic ? reinterpret_cast<HGLOBAL>(h) : nullptr;
}
}

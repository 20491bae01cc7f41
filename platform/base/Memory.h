// Movable memory blocks: a handle with a size, a lock count and the allocation flags.
// Blocks are allocated with the C allocator and carry all their state with them, so a
// block allocated in one shared object can be locked, resized and freed in another.
#pragma once

#include "platform/base/WinTypes.h"

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = GMEM_SHARE;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
constexpr UINT GMEM_LOCKCOUNT = 0x00FF;

extern "C" {
// A new block of `bytes` bytes (0 is allowed), or none when the allocation fails.
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
// Pointer to the block's bytes and one more lock; none for a missing or invalid handle.
void* GlobalLock(HGLOBAL block);
// One lock less. TRUE while the block is still locked afterwards, as the originals answer.
BOOL GlobalUnlock(HGLOBAL block);
// The block's size in bytes; 0 for a missing or invalid handle.
size_t GlobalSize(HGLOBAL block);
// The allocation flags in the high byte and the lock count in GMEM_LOCKCOUNT.
UINT GlobalFlags(HGLOBAL block);
// The block's lock count; 0 for a missing or invalid handle.
UINT GlobalLockCount(HGLOBAL block);
// Resizes the block; new bytes are zero when GMEM_ZEROINIT is given. The handle may change;
// on failure none is returned and the old block stays valid. A locked block cannot move.
HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, UINT flags);
// Frees the block; returns none on success and the handle itself on failure.
HGLOBAL GlobalFree(HGLOBAL block);
// The handle of a pointer returned by GlobalLock; none when it is not one.
HGLOBAL GlobalHandle(const void* pointer);
}

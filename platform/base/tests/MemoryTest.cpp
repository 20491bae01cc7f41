#include "platform/base/Memory.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(Memory, ZeroInitialisedMovableBlockLocksAndCounts)
{
    HGLOBAL h = GlobalAlloc(GHND, 100);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 100u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(p[i], 0);
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_EQ(GlobalLockCount(h), 2u);
    EXPECT_EQ(GlobalHandle(p), h);
    EXPECT_TRUE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h)); // not locked any more
    EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(Memory, ReAllocKeepsContentAndZeroesTheGrowth)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(h), "abcd", 4);
    EXPECT_EQ(GlobalReAlloc(h, 8, GMEM_MOVEABLE), nullptr) << "a locked block must not move";
    GlobalUnlock(h);
    HGLOBAL g = GlobalReAlloc(h, 8, GMEM_MOVEABLE | GMEM_ZEROINIT);
    ASSERT_NE(g, nullptr);
    auto* p = static_cast<unsigned char*>(GlobalLock(g));
    EXPECT_EQ(std::memcmp(p, "abcd\0\0\0\0", 8), 0);
    GlobalUnlock(g);
    GlobalFree(g);
}

TEST(Memory, MissingHandlesAreRefused)
{
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
    EXPECT_EQ(GlobalSize(nullptr), 0u);
    EXPECT_FALSE(GlobalUnlock(nullptr));
    EXPECT_EQ(GlobalReAlloc(nullptr, 4, 0), nullptr);
    EXPECT_EQ(GlobalHandle(nullptr), nullptr);
}

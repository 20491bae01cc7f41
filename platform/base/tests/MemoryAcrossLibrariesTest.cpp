#include "platform/base/Memory.h"

#include <gtest/gtest.h>

extern "C" HGLOBAL mq_make_block(size_t bytes, unsigned char fill);
extern "C" int mq_take_block(HGLOBAL h, size_t bytes, unsigned char fill);

TEST(Memory, BlockAllocatedInOneLibraryIsFreedInAnother) {
    struct Case {
        size_t bytes;
        unsigned char fill;
    } cases[] = {{1, 0xAB}, {40 + 1024, 0x5A}, {1 << 20, 0xFF}};
    for (const auto& c : cases) {
        HGLOBAL h = mq_make_block(c.bytes, c.fill);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(GlobalLockCount(h), 0u);
        EXPECT_EQ(mq_take_block(h, c.bytes, c.fill), 0) << c.bytes;
    }
}

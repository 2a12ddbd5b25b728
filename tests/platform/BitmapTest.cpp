/*
 * Checks how the bytes in a row follow from the width, and which sizes creation refuses.
 */
#include <gtest/gtest.h>

#include "platform/LastError.h"
#include "platform/gdi/Bitmap.h"

using platform::Bitmap;

TEST(Bitmap, StrideIsRowRoundedUpToFourBytes) {
    struct Case {
        // Width 5 needs 15 bytes at three per pixel and rounds up to 16; 21846 needs 65538 and
        // gets 65540, more than sixteen bits hold.
        int width;
        uint32_t stride;
    } cases[] = {{1, 4}, {4, 12}, {5, 16}, {50, 152}, {21846, 65540}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        auto bmp = Bitmap::Create(c.width, 1);
        ASSERT_TRUE(bmp);
        EXPECT_EQ(bmp->Stride(), c.stride);
    }
}

TEST(Bitmap, RefusesSizesOutsideSixteenBitsAndAboveTheLimit) {
    EXPECT_FALSE(Bitmap::Create(0, 10));
    EXPECT_FALSE(Bitmap::Create(10, 0));
    EXPECT_FALSE(Bitmap::Create(65536, 1));
    EXPECT_FALSE(Bitmap::Create(1, -3));
    const size_t old = Bitmap::AllocationLimit();
    // The limit is static and would carry over into later tests, so the old value is put back at
    // the end.
    Bitmap::SetAllocationLimit(1000);
    // A hundred rows of 300 bytes exceed the 1000 allowed, while 10 by 10 takes ten rows of 32, or
    // 320.
    EXPECT_FALSE(Bitmap::Create(100, 100));
    EXPECT_EQ(platform::LastError(), platform::ErrorCode::NotEnoughMemory);
    EXPECT_TRUE(Bitmap::Create(10, 10));
    Bitmap::SetAllocationLimit(old);
}

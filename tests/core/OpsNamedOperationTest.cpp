/*
 * Runs picture operations given as text, such as "crop=1,1,4,3", on a 5 × 4 picture and checks
 * both the result and the refusals. Each case starts from a new picture, so no operation sees the
 * effect of another. A success must mark the picture as modified; a malformed text must leave
 * every byte as it was and give an error of one line.
 */
#include <gtest/gtest.h>

#include "OpsTestPictures.h"
#include "core/ops/NamedOperation.h"

using namespace opstest;

TEST(NamedOperation, RunsEachOperationByItsName) {
    struct Case {
        const char* op;
        // The expected pixels are worked out from source positions. Turned clockwise, (1, 1) comes
        // from (1, 4 - 1 - 1) = (1, 2). A crop takes left, top, right and bottom, the last two
        // exclusive, so 1,1,4,3 is 3 × 2, and edges outside the picture are clamped. The third
        // channel number acts on blue, and -255 takes it from 1 to 255.
        int w, h;   // result size of a 5 x 4 picture
        Px corner;  // its pixel (1, 1) afterwards, or black when not checked
    } cases[] = {
        {"rotate-cw", 4, 5, Unique(1, 2)},
        {"rotate-ccw", 4, 5, Unique(3, 1)},
        {"rotate-180", 5, 4, Unique(3, 2)},
        {"flip-h", 5, 4, Unique(3, 1)},
        {"flip-v", 5, 4, Unique(1, 2)},
        {"crop=1,1,4,3", 3, 2, Unique(2, 2)},
        {"crop=-5,-5,99,99", 5, 4, Unique(1, 1)},
        {"resize-fast=10x8", 10, 8, Unique(0, 0)},
        {"resize-bicubic=3x2", 3, 2, Grey(0)},
        {"brightness=-10", 5, 4, Px{0, 0, 10}},
        {"contrast=0", 5, 4, Unique(1, 1)},
        {"channels=0,0,-255", 5, 4, Px{255, 1, 20}},
        {"sharpen", 5, 4, Grey(0)},
        {"blur", 5, 4, Grey(0)},
        {"smooth", 5, 4, Grey(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        auto image = MakePicture(5, 4, Unique);
        std::string error;
        ASSERT_TRUE(ApplyNamedOperation(*image, c.op, error)) << error;
        EXPECT_TRUE(image->m_modified);
        EXPECT_EQ(image->m_pixels->width, c.w);
        EXPECT_EQ(image->m_pixels->height, c.h);
        if (c.corner != Grey(0)) {
            EXPECT_EQ(At(*image, 1, 1), c.corner);
        }
    }
}

TEST(NamedOperation, RefusesMalformedOrOutOfRangeArgumentsWithoutTouchingThePicture) {
    // Names must match exactly, in case and spacing. Numbers are plain decimals with no plus sign,
    // and several lie just past a limit: 65536, 101, -101 and 256.
    const char* bad[] = {
        "",
        "rotate",
        "ROTATE-CW",
        "rotate-cw=1",
        "sharpen=",
        "blur ",
        "crop",
        "crop=",
        "crop=1,2,3",
        "crop=1,2,3,4,5",
        "crop=1,2,3,",
        "crop=a,b,c,d",
        "crop=1,2,3,4x",
        "crop=1, 2,3,4",
        "crop=99999999999,0,1,1",
        "crop=-,0,1,1",
        "resize-fast=0x10",
        "resize-fast=65536x1",
        "resize-fast=10x",
        "resize-fast=10x10x10",
        "resize-fast=10X10",
        "resize-bicubic=-3x4",
        "resize-bicubic=3.5x4",
        "brightness=101",
        "brightness=-101",
        "brightness=+5",
        "brightness= 5",
        "brightness=5 ",
        "brightness=0x10",
        "contrast=-101",
        "contrast=",
        "channels=256,0,0",
        "channels=1,2",
        "channels=1,2,3,4",
        "channels=1,,3",
    };
    for (const char* op : bad) {
        SCOPED_TRACE(op);
        auto image = MakePicture(5, 4, Unique);
        const auto before = Snapshot(*image);
        std::string error;
        EXPECT_FALSE(ApplyNamedOperation(*image, op, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(Snapshot(*image), before);
        EXPECT_FALSE(image->m_modified);
    }
}

TEST(NamedOperation, ExplainsAnOperationThatCannotRun) {
    std::string error;
    Image empty;
    EXPECT_FALSE(ApplyNamedOperation(empty, "rotate-cw", error));
    EXPECT_NE(error.find("no picture"), std::string::npos) << error;

    auto image = MakePicture(5, 4, Unique);
    // The text is well formed, but the columns end at 4, so a crop from 5 holds nothing. The error
    // must name the picture's size.
    EXPECT_FALSE(ApplyNamedOperation(*image, "crop=5,0,9,4", error));
    EXPECT_NE(error.find("5x4"), std::string::npos) << error;

    RecordingUi ui;
    // The turned 4 × 5 picture needs at least 60 bytes, so a limit of 10 makes its allocation
    // fail. The picture itself was made before the limit dropped.
    AllocationLimit limit(10);
    EXPECT_FALSE(ApplyNamedOperation(*image, "rotate-cw", error));
    EXPECT_NE(error.find("memory"), std::string::npos) << error;
}

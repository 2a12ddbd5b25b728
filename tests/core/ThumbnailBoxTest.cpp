#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <string>

#include "CoreFixtures.h"
#include "core/Image.h"
#include "core/PixelBuffer.h"
#include "core/Reduction.h"
#include "platform/gdi/BitmapImage.h"
#include "support/TestSupport.h"

namespace {

// Every decoder fits its thumbnail to the box it was asked for: the device's 50 pixels as before, and
// a larger cell's box from the file itself, not from a 50-pixel one enlarged.
TEST(ThumbnailBox, EveryFormatFitsTheBoxAskedFor) {
    testsupport::TempDir dir;
    const auto picture = fixtures::Pattern(640, 480);
    const std::string jpeg = dir.file("p.jpg"), tiff = dir.file("p.tif"), png = dir.file("p.png");
    ASSERT_TRUE(fixtures::WriteJpeg(jpeg, *picture));
    ASSERT_TRUE(fixtures::WriteTiff(tiff, *picture, 16));
    ASSERT_TRUE(platform::WrapAsImage(*picture).save(QString::fromStdString(png), "PNG"));
    struct Case {
        int box, width, height;
    } cases[] = {{50, 50, 37}, {192, 192, 144}, {256, 256, 192}, {1000, 640, 480}};
    for (const std::string& path : {jpeg, tiff, png})
        for (const Case& c : cases) {
            SCOPED_TRACE(path + " at " + std::to_string(c.box));
            auto image = fixtures::RecordFor(path);
            ASSERT_TRUE(image->LoadThumbnail(c.box));
            EXPECT_EQ(image->m_pixels->thumbWidth, c.width);
            EXPECT_EQ(image->m_pixels->thumbHeight, c.height);
            EXPECT_EQ(image->m_pixels->sourceWidth, 640);
        }
}

// Saving reads the thumbnail again for the box it was made for, not the device's, in place and
// under a new name alike.
TEST(ThumbnailBox, ASaveKeepsTheBox) {
    testsupport::TempDir dir;
    const std::string path = dir.file("p.jpg");
    ASSERT_TRUE(fixtures::WriteJpeg(path, *fixtures::Pattern(640, 480)));
    auto image = fixtures::RecordFor(path);
    ASSERT_TRUE(image->LoadThumbnail(192));
    ASSERT_TRUE(image->LoadPicture(65535, 65535));
    ASSERT_TRUE(image->SavePicture());
    EXPECT_EQ(image->m_pixels->thumbWidth, 192);
    auto target = fixtures::RecordFor(dir.file("q.tif"));
    ASSERT_TRUE(Image::SaveAs(*image, *target));
    EXPECT_EQ(target->m_pixels->thumbWidth, 192);
}

// A picture decoded for a view takes the smallest scale whose size still covers the picture fitted in
// the view, whichever way up the picture stands; a view as large as the picture, or none, keeps it whole.
TEST(ThumbnailBox, ViewScaleCoversTheFittedPicture) {
    struct Case {
        uint32_t w, h, boxW, boxH, scale;
    } cases[] = {{4000, 3000, 768, 614, 4},  {3000, 4000, 768, 614, 4}, {4000, 3000, 1280, 800, 2},
                 {4000, 3000, 500, 375, 8},  {4000, 3000, 499, 375, 8}, {4000, 3000, 501, 376, 4},
                 {4000, 3000, 4000, 3000, 1}, {640, 480, 1920, 1080, 1}, {4000, 3000, 0, 0, 1},
                 {4001, 3001, 1000, 750, 4}, {6000, 1000, 700, 700, 8},  {6000, 1000, 751, 700, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " in " << c.boxW << "x" << c.boxH);
        EXPECT_EQ(reduction::JpegShownDenom(c.w, c.h, c.boxW, c.boxH), c.scale);
    }
}

// Above the device's box the JPEG decode takes the smallest scale that still covers the box; at 50 it
// keeps the device's reduction.
TEST(ThumbnailBox, JpegScaleIsTheSmallestCoveringTheBox) {
    struct Case {
        uint32_t w, h, box, scale;
    } cases[] = {{640, 480, 50, 7},    {640, 480, 128, 4},   {640, 480, 192, 2},  {480, 640, 192, 2},
                 {4000, 3000, 256, 8}, {1024, 768, 256, 4},  {1019, 768, 256, 2}, {200, 150, 256, 1},
                 {2048, 1536, 256, 8}, {2049, 1536, 256, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.box);
        EXPECT_EQ(reduction::JpegThumbnailDenom(c.w, c.h, c.box), c.scale);
        if (c.box > 50) EXPECT_GE(reduction::JpegScaledSize(std::max(c.w, c.h), c.scale), std::min(c.box, std::max(c.w, c.h)));
    }
    EXPECT_EQ(reduction::TiffThumbnailFactor(640, 480, 50), 4u);
    EXPECT_EQ(reduction::TiffThumbnailFactor(640, 480, 192), 1u);
    EXPECT_EQ(reduction::TiffThumbnailFactor(4000, 3000, 192), 8u);
}

}  // namespace

#include <gtest/gtest.h>

#include "CoreFixtures.h"
#include "core/EditHistory.h"
#include "core/JPGImage.h"
#include "core/meta/ExifBlock.h"
#include "core/ops/NamedOperation.h"
#include "core/ops/QuarterTurns.h"
#include "support/TestSupport.h"

namespace {

using Kind = JPGImage::LosslessSave::Kind;

// The composite of a run of operations must place every pixel where the operations themselves do.
TEST(QuarterTurns, TheCompositeMovesPixelsAsTheOperationsDo) {
    const std::vector<std::vector<std::string>> runs = {
        {"rotate-cw"},
        {"rotate-ccw"},
        {"rotate-180"},
        {"flip-h"},
        {"flip-v"},
        {"rotate-cw", "flip-h"},
        {"flip-v", "rotate-cw"},
        {"crop=2,1,9,6", "rotate-cw"},
        {"rotate-ccw", "crop=1,3,5,9", "flip-h", "crop=-4,1,99,4"},
    };
    for (const auto& run : runs) {
        auto image = fixtures::RecordFor("/nonexistent/p.bmp");
        fixtures::GivePicture(*image, fixtures::Pattern(11, 7));
        std::string error;
        for (const std::string& op : run) ASSERT_TRUE(ApplyNamedOperation(*image, op, error)) << error;
        TurnAndCut change = TurnAndCut::None(11, 7);
        ASSERT_TRUE(change.AddAll(run));
        const PixelBuffer& px = *image->m_pixels;
        ASSERT_EQ(change.cut.Width(), px.width) << run.front();
        ASSERT_EQ(change.cut.Height(), px.height);
        // Blue = x and green = y of the original pixel.
        for (int x = 0; x < 11; ++x)
            for (int y = 0; y < 7; ++y) {
                const PixelRect to = TurnRect(change.turn, {x, y, x + 1, y + 1}, 11, 7);
                const int cx = to.left - change.cut.left, cy = to.top - change.cut.top;
                if (cx < 0 || cy < 0 || cx >= px.width || cy >= px.height) continue;
                const uint8_t* p = px.bits + size_t(cy) * px.stride + 3 * size_t(cx);
                ASSERT_EQ(p[0], x) << run.back() << " at " << x << "," << y;
                ASSERT_EQ(p[1], y) << run.back() << " at " << x << "," << y;
            }
    }
    TurnAndCut change = TurnAndCut::None(4, 4);
    EXPECT_FALSE(change.Add("blur"));
    EXPECT_FALSE(change.Add("crop=5,0,9,4")) << "nothing left";
}

class LosslessTurn : public testing::Test {
protected:
    testsupport::TempDir dir;
    const std::string profile = std::string("ICC_PROFILE\0\x01\x01", 14) + std::string(500, 'p');

    // A 4:2:0 JPEG (16 x 16 MCUs) with an EXIF block, a profile and the program's texts.
    std::string Make(int w, int h, int orientation = 1) {
        const std::string path = dir.file("p.jpg");
        auto writer = fixtures::RecordFor(path);
        fixtures::GivePicture(*writer, fixtures::Pattern(w, h));
        writer->SetAuthor(QStringLiteral("Ann"));
        EXPECT_TRUE(writer->SavePicture());
        std::string bytes = testsupport::ReadFile(path);
        bytes = fixtures::WithMarker(bytes, 0xE2, profile);
        bytes = fixtures::WithMarker(bytes, 0xE1, fixtures::ExifBlock(orientation, false, "\xFF\xD8thumb\xFF\xD9"));
        EXPECT_TRUE(testsupport::WriteFile(path, bytes));
        return path;
    }

    static std::unique_ptr<Image> Load(const std::string& path) {
        auto image = fixtures::RecordFor(path);
        EXPECT_TRUE(image->LoadThumbnail());
        EXPECT_TRUE(image->LoadPicture(65535, 65535));
        return image;
    }

    static JPGImage& Jpeg(Image& image) { return dynamic_cast<JPGImage&>(image); }
};

TEST_F(LosslessTurn, FourTurnsAndSavesGiveTheOriginalPixelsAndSize) {
    const std::string path = Make(320, 240);
    const size_t size = testsupport::ReadFile(path).size();
    auto original = Load(path);
    for (int i = 0; i < 4; ++i) {
        auto image = Load(path);
        ASSERT_TRUE(EditHistory::Apply(*image, 0, {"rotate-cw"}));
        const auto plan = Jpeg(*image).PlanLosslessSave();
        ASSERT_EQ(plan.kind, Kind::Perfect);
        ASSERT_TRUE(Jpeg(*image).SaveLossless(plan, false, 0));
        EXPECT_FALSE(image->HasUnsavedChanges());
        EXPECT_EQ(image->m_pixels->sourceWidth, i % 2 ? 320 : 240);
    }
    auto back = Load(path);
    EXPECT_EQ(fixtures::MaxDifference(*back->m_pixels->bitmap, *original->m_pixels->bitmap), 0);
    const std::string bytes = testsupport::ReadFile(path);
    EXPECT_NEAR(double(bytes.size()), double(size), size * 0.01);
    EXPECT_EQ(fixtures::MarkersOf(bytes, 0xE2), std::vector<std::string>{profile});
    EXPECT_EQ(back->GetAuthor(), QStringLiteral("Ann"));
    EXPECT_EQ(fixtures::App7Markers(bytes).size(), 2u);
}

TEST_F(LosslessTurn, TheStoredOrientationIsDoneTooAndTheExifSaysOne) {
    const std::string path = Make(64, 32, 6);  // shown 32 x 64
    auto image = Load(path);
    ASSERT_TRUE(EditHistory::Apply(*image, 0, {"flip-h"}));
    const auto plan = Jpeg(*image).PlanLosslessSave();
    ASSERT_EQ(plan.kind, Kind::Perfect);
    ASSERT_TRUE(Jpeg(*image).SaveLossless(plan, false, 0));
    const std::string bytes = testsupport::ReadFile(path);
    const auto app1 = fixtures::MarkersOf(bytes, 0xE1);
    ASSERT_EQ(app1.size(), 1u);
    EXPECT_EQ(exif::ReadOrientation(reinterpret_cast<const uint8_t*>(app1[0].data()), app1[0].size()), 1);
    EXPECT_EQ(app1[0].find("thumb"), std::string::npos) << "the thumbnail showed the old turn";
    auto back = Load(path);
    EXPECT_EQ(back->m_pixels->width, 32);
    EXPECT_LE(fixtures::MaxDifference(*back->m_pixels->bitmap, *image->m_pixels->bitmap), 2);
}

TEST_F(LosslessTurn, WhatCanBeDoneWithoutLoss) {
    struct Case {
        int w, h;
        std::vector<std::string> ops;
        Kind kind;
        int trimRight, trimBottom;
    };
    const Case cases[] = {
        {60, 44, {"rotate-cw"}, Kind::NeedsTrim, 0, 12},
        {60, 44, {"flip-h"}, Kind::NeedsTrim, 12, 0},
        {60, 44, {"rotate-180"}, Kind::NeedsTrim, 12, 12},
        {60, 44, {"rotate-cw", "flip-h"}, Kind::Perfect, 0, 0},  // a transpose moves no edge
        {64, 48, {"rotate-ccw", "crop=16,16,40,57"}, Kind::Perfect, 0, 0},
        {64, 48, {"crop=16,0,48,30", "rotate-ccw"}, Kind::Perfect, 0, 0},
        {64, 48, {"crop=16,32,50,47", "rotate-ccw"}, Kind::None, 0, 0},  // its top is row 14 once turned
        {64, 48, {"crop=3,0,50,40"}, Kind::None, 0, 0},  // off the grid
        {64, 48, {"brightness=5"}, Kind::None, 0, 0},
        {60, 44, {"crop=0,0,32,32", "flip-h"}, Kind::None, 12, 0},  // a cut with a trim
    };
    for (const Case& c : cases) {
        auto image = Load(Make(c.w, c.h));
        for (const std::string& op : c.ops) ASSERT_TRUE(EditHistory::Apply(*image, 0, {op}));
        const auto plan = Jpeg(*image).PlanLosslessSave();
        EXPECT_EQ(plan.kind, c.kind) << c.ops.front();
        EXPECT_EQ(plan.trim.right, c.trimRight) << c.ops.front();
        EXPECT_EQ(plan.trim.bottom, c.trimBottom) << c.ops.front();
        if (c.kind == Kind::None) continue;
        const PixelBuffer& px = *image->m_pixels;
        const int w = px.width, h = px.height;
        ASSERT_TRUE(Jpeg(*image).SaveLossless(plan, true, 0));
        auto back = Load(dir.file("p.jpg"));
        // The held picture lost what the file lost: both are the same size, and alike.
        EXPECT_EQ(back->m_pixels->width, image->m_pixels->width);
        EXPECT_EQ(back->m_pixels->height, image->m_pixels->height);
        EXPECT_EQ(image->m_pixels->width, w - (plan.change.turn.Swaps() ? c.trimBottom : c.trimRight));
        EXPECT_EQ(image->m_pixels->height, h - (plan.change.turn.Swaps() ? c.trimRight : c.trimBottom));
        EXPECT_LE(fixtures::MaxDifference(*back->m_pixels->bitmap, *image->m_pixels->bitmap), 2)
            << c.ops.front();
        EXPECT_FALSE(image->HasUnsavedChanges());
    }
}

TEST_F(LosslessTurn, AnUndoPastTheSaveIsTurnedBackWithoutLoss) {
    const std::string path = Make(64, 48);
    auto image = Load(path);
    ASSERT_TRUE(EditHistory::Apply(*image, 0, {"rotate-cw"}));
    ASSERT_TRUE(Jpeg(*image).SaveLossless(Jpeg(*image).PlanLosslessSave(), false, 0));
    ASSERT_TRUE(image->m_history->Undo(*image));
    const auto plan = Jpeg(*image).PlanLosslessSave();
    ASSERT_EQ(plan.kind, Kind::Perfect);
    ASSERT_TRUE(Jpeg(*image).SaveLossless(plan, false, 0));
    auto back = Load(path);
    EXPECT_EQ(back->m_pixels->width, 64);
    EXPECT_EQ(fixtures::MaxDifference(*back->m_pixels->bitmap, *image->m_pixels->bitmap), 0);
}

TEST(ExifPixelSize, FollowsTheSavedPicture) {
    // IFD0 with the EXIF pointer; the EXIF IFD with PixelXDimension (SHORT) and PixelYDimension (LONG).
    const std::string block(
        "Exif\0\0"
        "II*\0\x08\0\0\0"
        "\x01\0"
        "\x69\x87\x04\0\x01\0\0\0\x1A\0\0\0"
        "\0\0\0\0"
        "\x02\0"
        "\x02\xA0\x03\0\x01\0\0\0\x40\0\0\0"
        "\x03\xA0\x04\0\x01\0\0\0\x30\0\0\0"
        "\0\0\0\0",
        6 + 8 + 18 + 30);
    const QByteArray out = exif::WithPixelSize(QByteArray::fromStdString(block), 70000, 48);
    const auto* p = reinterpret_cast<const uint8_t*>(out.constData()) + 6;
    EXPECT_EQ(p[26 + 2 + 2], 4) << "a SHORT that cannot hold the width becomes a LONG";
    EXPECT_EQ(p[26 + 2 + 8] | p[26 + 2 + 9] << 8 | p[26 + 2 + 10] << 16, 70000);
    EXPECT_EQ(p[26 + 14 + 8], 48);
    EXPECT_EQ(exif::WithPixelSize(QByteArray("Exif\0\0II", 8), 1, 1), QByteArray("Exif\0\0II", 8));
}

}  // namespace

#include "core/RecoveryFile.h"

#include <gtest/gtest.h>

#include "OpsTestPictures.h"

namespace {

TEST(RecoveryFile, KeepsPixelsPathsAndTheStepsSinceTheSave) {
    auto image = opstest::MakePicture(5, 3, [](int x, int y) {
        return opstest::Px{uint8_t(x), uint8_t(y), 9};
    });
    image->SetLocation(QStringLiteral("ä b.jpg"), QStringLiteral("\\Trip\\Day 1"));
    ASSERT_TRUE(EditHistory::Apply(*image, 11, {"rotate-cw"}));
    image->m_history->MarkSaved();
    ASSERT_TRUE(EditHistory::Apply(*image, 12, {"brightness=5", "contrast=3"}));
    ASSERT_TRUE(EditHistory::Apply(*image, 13, {"flip-h"}));
    ASSERT_TRUE(image->m_history->Undo(*image));  // a step undone is not written

    const QByteArray bytes = recoveryfile::Write(*image, QStringLiteral("\\Trip.alb"));
    RecoveredPicture r;
    ASSERT_TRUE(recoveryfile::Read(bytes, r));
    EXPECT_EQ(r.album, QStringLiteral("\\Trip.alb"));
    EXPECT_EQ(r.picture, QStringLiteral("\\Trip\\Day 1\\ä b.jpg"));
    EXPECT_EQ(r.width, 3);
    EXPECT_EQ(r.height, 5);
    ASSERT_EQ(r.steps.size(), 1u);
    EXPECT_EQ(r.steps[0].label, 12);
    EXPECT_EQ(r.steps[0].ops, (std::vector<std::string>{"brightness=5", "contrast=3"}));
    const PixelBuffer& px = *image->m_pixels;
    for (int y = 0; y < px.height; ++y)
        EXPECT_EQ(r.pixels.mid(y * 9, 9),
                  QByteArray(reinterpret_cast<const char*>(px.bits + y * px.stride), 9));

    // Anything that is not a whole file is refused: cut short, grown, or with lengths beyond the bytes.
    const QByteArray bad[] = {
        QByteArray(),
        bytes.left(bytes.size() - 1),
        bytes + "x",
        bytes.left(8) + QByteArray("\xff\xff\xff\x7f", 4) + bytes.mid(12),
        QByteArray("OVRECOV2") + bytes.mid(8),
    };
    for (const QByteArray& b : bad) {
        RecoveredPicture ignored;
        EXPECT_FALSE(recoveryfile::Read(b, ignored)) << b.size();
    }
}

}  // namespace

// Animated GIFs made in code play in place of their record's picture, in order, for as many loops as
// the file asks, and stop at an edit.
#include <gtest/gtest.h>

#include <QTest>
#include <fstream>
#include <string>
#include <vector>

#include "album/AnimationPlayer.h"
#include "core/Image.h"
#include "platform/fs/DevicePaths.h"
#include "platform/shell/AnimationReader.h"
#include "support/TestSupport.h"

namespace {

std::unique_ptr<Image> RecordFor(const std::string& path) {
    QString device;
    EXPECT_TRUE(platform::fs::ToDevicePath(path, device));
    auto image = Image::CreateForFile(platform::fs::NameOf(device), platform::fs::FolderOf(device), "gif");
    return image;
}

int RedOf(const Image& image) {
    return image.m_pixels->bitmap->Row(0)[2];
}

class Animation : public ::testing::Test {
protected:
    std::string Write(int frames, int loops, int delayCs) {
        const std::string path = dir_.file("anim" + std::to_string(frames) + "-" + std::to_string(loops) + ".gif");
        std::ofstream(path, std::ios::binary) << testsupport::AnimatedGif(8, 6, frames, loops, delayCs);
        return path;
    }
    testsupport::TempDir dir_;
};

TEST_F(Animation, FramesPlayInOrderForTheLoopsTheFileAsks) {
    // Played twice (loop count 1), each frame 20 ms.
    auto image = RecordFor(Write(3, 1, 2));
    ASSERT_TRUE(image->LoadPicture(800, 600));
    EXPECT_EQ(image->m_pixels->metadata.frameCount, 3);
    EXPECT_EQ(RedOf(*image), 255);
    AnimationPlayer player;
    std::vector<int> shown;
    player.Play(*image, [&] { shown.push_back(int(image->m_pixels->metadata.frame)); });
    ASSERT_TRUE(player.Playing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player.Playing(); }, 5000));
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1, 2}));
    // The last frame stays: blue.
    EXPECT_EQ(image->m_pixels->bitmap->Row(0)[0], 255);
    EXPECT_EQ(RedOf(*image), 0);
    // An ended animation does not start over at the next look; a new decode does.
    player.Play(*image, [] {});
    EXPECT_FALSE(player.Playing());
    ASSERT_TRUE(image->LoadPicture(800, 600));
    player.Play(*image, [] {});
    EXPECT_TRUE(player.Playing());
}

TEST_F(Animation, AnEditStopsItOnTheFrameShown) {
    auto image = RecordFor(Write(3, 0, 2));
    ASSERT_TRUE(image->LoadPicture(800, 600));
    AnimationPlayer player;
    int ticks = 0;
    player.Play(*image, [&] { ++ticks; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 1; }, 5000));
    image->m_modified = true;
    const uint64_t serial = image->m_pixels->bitmap->Serial();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player.Playing(); }, 5000));
    EXPECT_EQ(image->m_pixels->bitmap->Serial(), serial);
}

TEST(AnimationReaderTest, ShortDelaysCountAsATenthOfASecondAndStillPicturesAreNoAnimation) {
    EXPECT_EQ(platform::shell::ShownDelay(0), 100);
    EXPECT_EQ(platform::shell::ShownDelay(19), 100);
    EXPECT_EQ(platform::shell::ShownDelay(20), 20);
    testsupport::TempDir dir;
    const std::string still = dir.file("still.gif");
    std::ofstream(still, std::ios::binary) << testsupport::AnimatedGif(4, 4, 1, 0, 10);
    QString device;
    ASSERT_TRUE(platform::fs::ToDevicePath(still, device));
    platform::shell::AnimationReader reader;
    EXPECT_FALSE(reader.Open(device));
    auto image = RecordFor(still);
    ASSERT_TRUE(image->LoadPicture(800, 600));
    EXPECT_EQ(image->m_pixels->metadata.frameCount, 1);
}

}  // namespace

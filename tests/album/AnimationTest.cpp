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

// A GIF89a of `frames` flat w × h frames, frame i in palette colour i (red, green, blue, white), with
// the NETSCAPE loop extension (0 = for ever) and each frame's delay in hundredths of a second.
std::string AnimatedGif(int w, int h, int frames, int loops, int delayCs) {
    std::string g = "GIF89a";
    auto le16 = [&g](int v) {
        g += char(v & 0xff);
        g += char((v >> 8) & 0xff);
    };
    le16(w);
    le16(h);
    g += char(0xF1);  // global colour table of 4 entries
    g += '\0';
    g += '\0';
    const unsigned char palette[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    g.append(reinterpret_cast<const char*>(palette), 12);
    g += "\x21\xFF\x0BNETSCAPE2.0\x03\x01";
    le16(loops);
    g += '\0';
    for (int f = 0; f < frames; ++f) {
        g += "\x21\xF9\x04";
        g += char(0x04);  // dispose: keep
        le16(delayCs);
        g += '\0';
        g += '\0';
        g += ',';
        le16(0);
        le16(0);
        le16(w);
        le16(h);
        g += '\0';
        g += char(2);  // LZW minimum code size
        // Three-bit codes throughout: a clear code before every pair keeps the table from growing.
        std::vector<int> codes;
        for (int p = 0; p < w * h; p += 2) {
            codes.push_back(4);
            codes.push_back(f);
            if (p + 1 < w * h) codes.push_back(f);
        }
        codes.push_back(5);
        std::string data;
        unsigned bits = 0, have = 0;
        for (int c : codes) {
            bits |= unsigned(c) << have;
            have += 3;
            while (have >= 8) {
                data += char(bits & 0xff);
                bits >>= 8;
                have -= 8;
            }
        }
        if (have) data += char(bits & 0xff);
        for (size_t at = 0; at < data.size(); at += 255) {
            const std::string block = data.substr(at, 255);
            g += char(block.size());
            g += block;
        }
        g += '\0';
    }
    g += ';';
    return g;
}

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
        std::ofstream(path, std::ios::binary) << AnimatedGif(8, 6, frames, loops, delayCs);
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
    std::ofstream(still, std::ios::binary) << AnimatedGif(4, 4, 1, 0, 10);
    QString device;
    ASSERT_TRUE(platform::fs::ToDevicePath(still, device));
    platform::shell::AnimationReader reader;
    EXPECT_FALSE(reader.Open(device));
    auto image = RecordFor(still);
    ASSERT_TRUE(image->LoadPicture(800, 600));
    EXPECT_EQ(image->m_pixels->metadata.frameCount, 1);
}

}  // namespace

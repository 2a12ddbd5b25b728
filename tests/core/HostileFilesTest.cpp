#include <gtest/gtest.h>

#include <filesystem>

#include "CoreFixtures.h"

namespace {

// Every file in data/ once made a decoder crash, hang or work far too long; each must now fail
// quickly and cleanly through both loads.
TEST(HostileFilesTest, EachFailsCleanly) {
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CORE_TEST_DATA)) {
        SCOPED_TRACE(entry.path().filename().string());
        auto image = fixtures::RecordFor(entry.path().string());
        EXPECT_FALSE(image->LoadThumbnail());
        image->m_exists = true;
        EXPECT_FALSE(image->LoadPicture(800, 600));
        image->m_exists = true;
        EXPECT_FALSE(image->LoadPicture(65535, 65535));
        EXPECT_EQ(image->m_pixels->bitmap, nullptr);
        EXPECT_EQ(image->m_pixels->thumbBitmap, nullptr);
        ++seen;
    }
    EXPECT_GT(seen, 0);
}

}  // namespace

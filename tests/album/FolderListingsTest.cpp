#include <algorithm>
#include <filesystem>

#include "AlbumTestSupport.h"
#include "album/FolderListings.h"

using namespace albumtest;

namespace {

class FolderListingsTest : public DeviceRootTest {};

// Listings made ahead, taken out of their order and held back by a small cap still come whole, and a
// tree scan through them (with a link back up) finds every picture once.
TEST_F(FolderListingsTest, ListingsComeWholeInAnyOrderAndUnderAnyCap) {
    for (int a = 0; a < 6; ++a) {
        for (int b = 0; b < 5; ++b) {
            const std::string folder = "T/A" + std::to_string(a) + "/b" + std::to_string(b);
            for (int p = 0; p < 3; ++p) MakeFile(folder + "/p" + std::to_string(p) + ".jpg");
        }
        MakeFile("T/A" + std::to_string(a) + "/top.gif");
    }
    std::filesystem::create_directory_symlink(Host("T"), Host("T/A2/b1/up"));  // a loop
    COvViewDoc reference;
    reference.AddFolder(QStringLiteral("\\T"), true);
    ASSERT_EQ(reference.GetPictureCount(), 6 * 5 * 3 + 6);

    struct Case {
        int threads;
        size_t maxHeld;
    } cases[] = {{1, 1}, {4, 1}, {4, 1000}, {8, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.maxHeld << " held");
        FolderListings listings(c.threads, c.maxHeld);
        std::vector<size_t> tickets;
        std::vector<QString> folders;
        for (int a = 0; a < 6; ++a) {
            for (int b = 0; b < 5; ++b) {
                folders.push_back(QStringLiteral("\\T\\A%1\\b%2").arg(a).arg(b));
                tickets.push_back(listings.Request(folders.back()));
            }
        }
        // Taken last first, so listings made ahead pile up against the cap.
        for (size_t i = tickets.size(); i-- > 0;) {
            const FolderListings::Listing listing = listings.Take(tickets[i]);
            ASSERT_TRUE(listing.listed);
            EXPECT_TRUE(listing.known);
            const bool linked = folders[i] == QStringLiteral("\\T\\A2\\b1");
            ASSERT_EQ(listing.entries.size(), linked ? 4u : 3u);
            EXPECT_EQ(listing.entries[0].name, QStringLiteral("p0.jpg"));
        }
    }
    // Dropping listings nobody took ends without waiting for them.
    {
        FolderListings listings(2, 1);
        for (int i = 0; i < 20; ++i) listings.Request(QStringLiteral("\\T\\A1"));
        EXPECT_EQ(listings.Take(19).entries.size(), 6u);
    }
    EXPECT_FALSE(FolderListings::List(QStringLiteral("\\T\\Missing")).listed);
}

}  // namespace

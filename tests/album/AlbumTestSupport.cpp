#include "AlbumTestSupport.h"

#include <cstdlib>
#include <filesystem>

namespace albumtest {

// The record carries the given class name, with schema 2 for Image and 3 for others. Being a
// NamedRecord, it makes ExpectRoundTrip skip its comparison of the bytes stored again.
std::unique_ptr<Image> Record(const char* className, const QString& name, const QString& folder,
                              const QString& type) {
    const int schema = std::string(className) == "Image" ? 2 : 3;
    auto record = std::make_unique<NamedRecord>(className, schema);
    record->SetLocation(name, folder);
    record->SetType(type);
    return record;
}

// Characters that are not hex digits are skipped, even inside a pair, and an odd last digit is
// dropped: "4 1 7" gives the one byte 41.
std::string Hex(const char* hex) {
    std::string out;
    int nibbles = 0, value = 0;
    for (const char* p = hex; *p; ++p) {
        const char c = *p;
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            continue;
        value = value * 16 + v;
        if (++nibbles == 2) {
            out.push_back(char(value));
            nibbles = value = 0;
        }
    }
    return out;
}

std::vector<uint8_t> ThumbnailPixels(const Image& picture) {
    const PixelBuffer& px = *picture.m_pixels;
    std::vector<uint8_t> bytes;
    for (int y = 0; y < px.thumbHeight; ++y)
        bytes.insert(bytes.end(), px.thumbBits + size_t(y) * px.thumbStride,
                     px.thumbBits + size_t(y) * px.thumbStride + size_t(px.thumbWidth) * 3);
    return bytes;
}

std::string ToHex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a negative char would index before the digit table.
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Marker, one length byte, then two bytes for each character, low byte first: AB becomes FF FE FF
// 02 41 00 42 00. The single length byte limits how long the text can be.
std::string Text(const std::string& ascii) {
    std::string out = Hex("FF FE FF");
    out.push_back(char(ascii.size()));
    for (char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

std::string Store(COvViewDoc& album) {
    std::string bytes;
    AlbumArchive archive(bytes);
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(album.Serialize(archive));
    return bytes;
}

bool Load(COvViewDoc& album, const std::string& bytes, QString* error) {
    AlbumArchive archive(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const bool ok = album.Serialize(archive);
    if (error) *error = archive.Error();
    return ok;
}

QString DeviceRootTest::Device(const std::string& relative) const {
    QString path = QStringLiteral("\\") + QString::fromStdString(relative);
    return path.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

void DeviceRootTest::ExpectRoundTrip(COvViewDoc& album, const std::string& seed) {
    SCOPED_TRACE("round trip of " + seed);
    const QString path = Device("roundtrip.alb");
    ASSERT_TRUE(album.OnSaveDocument(path)) << album.LastErrorMessage().toStdString();
    const std::string written = testsupport::ReadFile(Host("roundtrip.alb"));
    EXPECT_EQ(written, Store(album));

    COvViewDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path)) << again.LastErrorMessage().toStdString();
    EXPECT_EQ(again.m_title, album.m_title);
    EXPECT_EQ(again.m_albumDescription, album.m_albumDescription);
    EXPECT_EQ(again.m_albumAuthor, album.m_albumAuthor);
    ASSERT_EQ(again.GetPictureCount(), album.GetPictureCount());
    for (int i = 0; i < album.GetPictureCount(); ++i) {
        const Image& a = *album.GetPictures()[size_t(i)];
        const Image& b = *again.GetPictures()[size_t(i)];
        EXPECT_EQ(b.m_name, a.m_name);
        EXPECT_EQ(b.m_folder, a.m_folder);
        EXPECT_EQ(b.m_type, a.m_type);
        EXPECT_EQ(b.m_description, a.m_description);
        EXPECT_EQ(b.m_author, a.m_author);
    }
    // Records read back are of the classes this build makes, so compare bytes only when the album was
    // made by this build too.
    bool ownClasses = true;
    for (const auto& picture : album.GetPictures()) {
        ownClasses = ownClasses && dynamic_cast<NamedRecord*>(picture.get()) == nullptr;
    }
    if (ownClasses) {
        EXPECT_EQ(Store(again), written);
    }

    // With the variable set, the saved bytes are also kept in a file named after seed, so callers
    // need different seeds to avoid overwriting.
    if (const char* seeds = std::getenv("ORVANEL_ALBUM_SEEDS"); seeds && *seeds)
        testsupport::WriteFile(std::string(seeds) + "/" + seed + ".alb", written);
}

void MarkLoaded(Image& picture, int width, int height, bool modified) {
    // Bitmap and flag are set together, as the tests check that they agree.
    picture.m_pixels->SetPicture(platform::Bitmap::Create(width, height));
    picture.m_loaded = true;
    picture.m_modified = modified;
}

void DeviceRootTest::SetUp() {
    m_saved = platform::fs::CurrentConfig();
    platform::fs::DeviceConfig config;
    config.deviceRoot = m_root.path();
    config.storageCardsGiven = true;  // none: the test machine's own removable media stay out
    platform::fs::Configure(config);
}

void DeviceRootTest::TearDown() {
    platform::fs::Configure(m_saved);
}

void DeviceRootTest::MakeFile(const std::string& relative, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
    ASSERT_TRUE(testsupport::WriteFile(Host(relative), bytes));
}

void DeviceRootTest::MakeFolder(const std::string& relative) {
    std::filesystem::create_directories(Host(relative));
}

// The order of calls matters: the first card becomes \Storage Card and the next \Storage Card2.
// TearDown drops them with the rest of the test configuration.
void DeviceRootTest::AddCard(const std::string& hostFolder) {
    platform::fs::DeviceConfig config = platform::fs::CurrentConfig();
    std::filesystem::create_directories(hostFolder);
    config.storageCards << QString::fromStdString(hostFolder);
    platform::fs::Configure(config);
}

}  // namespace albumtest

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <vector>

#include "FsFixture.h"
#include "platform/gdi/Bitmap.h"
#include "platform/shell/PictureLoader.h"

using platform::Bitmap;
using platform::shell::LoadImageFile;

namespace {

// Low byte first, the order that BMP, GIF and TGA share.
void Put16(std::string& s, uint32_t v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// The members stand in the order in which a 24-bit BMP stores a pixel.
struct Bgr {
    uint8_t b, g, r;
};

// A 24-bit bottom-up BMP of the given rows (top row first), rows padded to 4 bytes.
std::string Bmp24(int width, const std::vector<std::vector<Bgr>>& rows) {
    const int height = int(rows.size());
    // Rounds up to a multiple of four: a width of 3 gives 9 bytes and a stride of 12, a width of 1
    // gives 3 and 4.
    const uint32_t stride = uint32_t((width * 3 + 3) & ~3);
    std::string s = "BM";
    Put32(s, 54 + stride * uint32_t(height));
    Put32(s, 0);
    Put32(s, 54);
    Put32(s, 40);
    Put32(s, uint32_t(width));
    // A positive height marks the rows as bottom-up, which is why the loop below writes the last
    // row first.
    Put32(s, uint32_t(height));
    Put16(s, 1);
    Put16(s, 24);
    Put32(s, 0);
    Put32(s, stride * uint32_t(height));
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, 0);
    Put32(s, 0);
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            // Pixels missing from a short row become black, so a very wide picture can be asked
            // for with one empty row.
            const Bgr p = x < int(rows[size_t(y)].size()) ? rows[size_t(y)][size_t(x)] : Bgr{0, 0, 0};
            row += char(p.b);
            row += char(p.g);
            row += char(p.r);
        }
        row.resize(stride, '\0');
        s += row;
    }
    return s;
}

// LZW data for 2-bit pixels without ever growing the code width: a clear code before every pair of
// pixels keeps the table from reaching 8 entries.
std::string GifLzw(const std::vector<uint8_t>& pixels) {
    // Every code is 3 bits wide. 0 to 3 are the palette entries, 4 clears the table and 5 ends the
    // data, so the pixels 0, 1, 2 become 4, 0, 1, 4, 2, 5.
    std::vector<int> codes;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (i % 2 == 0) codes.push_back(4);
        codes.push_back(pixels[i]);
    }
    codes.push_back(5);
    std::string bytes;
    uint32_t acc = 0;
    int bits = 0;
    for (int c : codes) {
        // Codes are packed from the lowest bit up. The codes 4, 0, 1 make 4 + (0 << 3) + (1 << 6)
        // = 0x44 as the first byte, and one bit is carried over into the next.
        acc |= uint32_t(c) << bits;
        bits += 3;
        while (bits >= 8) {
            bytes += char(acc & 0xFF);
            acc >>= 8;
            bits -= 8;
        }
    }
    // The last code may end inside a byte, whose unused high bits stay zero.
    if (bits > 0) bytes += char(acc & 0xFF);
    std::string s(1, char(2));  // minimum code size
    // The length of a block is stored in a single byte, so longer data has to be split at 255.
    for (size_t i = 0; i < bytes.size(); i += 255) {
        const std::string block = bytes.substr(i, 255);
        s += char(block.size());
        s += block;
    }
    // A block of length zero ends the image data.
    s += char(0);
    return s;
}

// A GIF with a four-colour global palette and one image per frame, all of the screen's size.
std::string Gif(int width, int height, const std::vector<std::vector<uint8_t>>& frames) {
    // Only the 89a version knows the control block that is written before each frame of an
    // animation.
    std::string s = frames.size() > 1 ? "GIF89a" : "GIF87a";
    Put16(s, uint32_t(width));
    Put16(s, uint32_t(height));
    s += char(0x81);  // global colour table of 4 entries
    s += char(0);
    s += char(0);
    const uint8_t palette[4][3] = {{10, 20, 30}, {200, 100, 50}, {0, 255, 0}, {255, 255, 255}};
    for (const auto& c : palette) s.append(reinterpret_cast<const char*>(c), 3);
    for (const auto& frame : frames) {
        // The length has to be given, because the block contains zero bytes at which a plain C
        // string would end.
        if (frames.size() > 1)
            s += std::string("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);  // 100 ms, no disposal
        s += char(0x2C);
        Put16(s, 0);
        Put16(s, 0);
        Put16(s, uint32_t(width));
        Put16(s, uint32_t(height));
        s += char(0);
        s += GifLzw(frame);
    }
    s += char(0x3B);
    return s;
}

// Gives the bytes in the order they are stored, blue first, so GIF colours appear reversed against
// the palette above.
std::vector<uint8_t> Pixel(const Bitmap& bmp, int x, int y) {
    const uint8_t* p = bmp.Row(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

}  // namespace

using PictureLoader = DeviceRootTest;

TEST_F(PictureLoader, BmpGivesItsPixelsTopRowFirstInBlueGreenRed) {
    Make("a.bmp",
         Bmp24(3, {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{10, 11, 12}, {13, 14, 15}, {250, 251, 252}}}));
    auto bmp = LoadImageFile("\\a.bmp");
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->Width(), 3);
    EXPECT_EQ(bmp->Height(), 2);
    // Three pixels take 9 bytes, padded to 12.
    EXPECT_EQ(bmp->Stride(), 12u);
    EXPECT_EQ(Pixel(*bmp, 0, 0), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(Pixel(*bmp, 2, 0), (std::vector<uint8_t>{7, 8, 9}));
    EXPECT_EQ(Pixel(*bmp, 1, 1), (std::vector<uint8_t>{13, 14, 15}));
    EXPECT_EQ(Pixel(*bmp, 2, 1), (std::vector<uint8_t>{250, 251, 252}));
}

TEST_F(PictureLoader, GifGivesItsFirstFrameThroughThePalette) {
    // The second frame is white throughout, so a loader that returned it or drew it over the first
    // would fail on the first pixel.
    const std::vector<uint8_t> first = {0, 1, 2, 3, 2, 1}, second(6, 3);
    Make("still.gif", Gif(3, 2, {first}));
    Make("anim.gif", Gif(3, 2, {first, second}));
    for (const char* path : {"\\still.gif", "\\anim.gif"}) {
        SCOPED_TRACE(path);
        auto bmp = LoadImageFile(path);
        ASSERT_TRUE(bmp);
        EXPECT_EQ(bmp->Width(), 3);
        EXPECT_EQ(bmp->Height(), 2);
        // Palette entry 0 is red 10, green 20, blue 30.
        EXPECT_EQ(Pixel(*bmp, 0, 0), (std::vector<uint8_t>{30, 20, 10}));
        EXPECT_EQ(Pixel(*bmp, 1, 0), (std::vector<uint8_t>{50, 100, 200}));
        EXPECT_EQ(Pixel(*bmp, 2, 0), (std::vector<uint8_t>{0, 255, 0}));
        EXPECT_EQ(Pixel(*bmp, 0, 1), (std::vector<uint8_t>{255, 255, 255}));
        EXPECT_EQ(Pixel(*bmp, 2, 1), (std::vector<uint8_t>{50, 100, 200}));
    }
}

TEST_F(PictureLoader, FormatFollowsTheContentNotTheName) {
    // Neither name gives a usable hint: one extension is wrong and the other is missing.
    Make("really-a-bmp.gif", Bmp24(1, {{{9, 8, 7}}}));
    Make("no-extension", Bmp24(1, {{{9, 8, 7}}}));
    for (const char* path : {"\\really-a-bmp.gif", "\\no-extension"}) {
        auto bmp = LoadImageFile(path);
        ASSERT_TRUE(bmp) << path;
        EXPECT_EQ(Pixel(*bmp, 0, 0), (std::vector<uint8_t>{9, 8, 7}));
    }
}

TEST_F(PictureLoader, OrientationMetadataIsApplied) {
    // The picture is wider than high and of one colour, so a swap of width and height is what
    // shows the turn.
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "jpeg").write(image));
    // An Exif block right after the start marker: one entry, orientation 6 (turn 90 degrees to show).
    const char exif[] =
        "\xFF\xE1\x00\x22"
        "Exif\0\0"
        "II*\0\x08\0\0\0"
        "\x01\0"
        "\x12\x01\x03\0\x01\0\0\0\x06\0\0\0"
        "\0\0\0\0";
    // Offset 2 is just behind the two-byte start marker. sizeof counts the zero bytes inside the
    // block, where strlen would stop early, and the subtraction drops the terminator.
    bytes.insert(2, exif, sizeof exif - 1);
    Make("rotated.jpg", bytes.toStdString());
    QImageReader check(QString::fromStdString(Host("rotated.jpg")));
    check.setAutoTransform(true);
    ASSERT_EQ(check.read().size(), QSize(2, 4)) << "the file should carry an orientation Qt would apply";
    auto bmp = LoadImageFile("\\rotated.jpg");
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->Width(), 2);
    EXPECT_EQ(bmp->Height(), 4);
}

TEST_F(PictureLoader, SizeLimits) {
    // 65535 pixels wide fits the bitmap; one more does not, although Qt reads it.
    Make("widest.bmp", Bmp24(65535, {{}}));
    // One empty row gives the picture a height of 1; with no row at all the height would be 0.
    Make("too-wide.bmp", Bmp24(65536, {{}}));
    auto widest = LoadImageFile("\\widest.bmp");
    ASSERT_TRUE(widest);
    EXPECT_EQ(widest->Width(), 65535);
    EXPECT_FALSE(LoadImageFile("\\too-wide.bmp"));

    // Above the bitmap allocation limit: refused, and again loadable once the limit allows it.
    Make("square.bmp", Bmp24(100, std::vector<std::vector<Bgr>>(100)));
    const size_t old = Bitmap::AllocationLimit();
    // A row of 100 pixels takes 300 bytes and needs no padding, so the picture needs exactly 30000
    // bytes: one less refuses it, and the exact amount lets it in.
    Bitmap::SetAllocationLimit(100 * 300 - 1);
    EXPECT_FALSE(LoadImageFile("\\square.bmp"));
    Bitmap::SetAllocationLimit(100 * 300);
    EXPECT_TRUE(LoadImageFile("\\square.bmp"));
    // The limit is shared by all bitmaps, so it must not stay lowered for the tests that follow.
    Bitmap::SetAllocationLimit(old);

    // A header that claims a huge picture over a few bytes of data is refused before any allocation.
    std::string huge = Gif(2, 2, {{0, 1, 2, 3}});
    // Bytes 6 to 9 follow the six-byte signature and hold the screen's width and height, which
    // become 65535 each.
    huge[6] = huge[7] = huge[8] = huge[9] = char(0xFF);
    // No earlier byte of this small file has the value 0x2C, so the search finds the start of the
    // frame. Its two position fields take the next four bytes, and its width and height follow at
    // offsets 5 to 8.
    const size_t frame = huge.find(char(0x2C));
    huge[frame + 5] = huge[frame + 6] = huge[frame + 7] = huge[frame + 8] = char(0xFF);
    Make("huge.gif", huge);
    EXPECT_FALSE(LoadImageFile("\\huge.gif"));
}

TEST_F(PictureLoader, AnythingUnreadableGivesNull) {
    // Both start out as complete pictures, so that the shortened files below fail only for what
    // was cut off.
    const std::string bmp = Bmp24(8, std::vector<std::vector<Bgr>>(8, std::vector<Bgr>(8, Bgr{1, 2, 3})));
    const std::string gif = Gif(4, 2, {{0, 1, 2, 3, 3, 2, 1, 0}});
    Make("empty.bmp", "");
    Make("text.gif", "GIF89a is not enough");
    // All of the headers and none of the pixels.
    Make("header-only.bmp", bmp.substr(0, 54));
    // Ends after the screen description, before the palette.
    Make("cut.gif", gif.substr(0, 13));
    Make("noise.jpg", std::string("\xFF\xD8\xFF\xE0 noise noise noise", 22));
    MakeDir("folder.bmp");
    // Opening a pipe for reading normally blocks until someone writes to it, so a loader that
    // simply opened this one would hang the test.
    ASSERT_EQ(::mkfifo(Host("pipe.bmp").c_str(), 0644), 0);
    // The last three name no file below the root: one is missing, one climbs above the root and
    // one lacks the leading backslash.
    for (const char* path : {"\\empty.bmp", "\\text.gif", "\\header-only.bmp", "\\cut.gif", "\\noise.jpg",
                             "\\folder.bmp", "\\pipe.bmp", "\\missing.bmp", "\\..\\a.bmp", "relative.bmp"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(LoadImageFile(path));
    }
}

TEST_F(PictureLoader, TgaIsRecognisedByItsExtension) {
    // Uncompressed true colour, bottom row first: a format without a signature of its own.
    std::string tga("\0\0\x02\0\0\0\0\0\0\0\0\0", 12);
    Put16(tga, 2);
    Put16(tga, 2);
    tga += char(24);
    tga += char(0);
    tga += std::string(
        "\x01\x02\x03\x04\x05\x06"
        "\x07\x08\x09\x0A\x0B\x0C",
        12);
    tga += std::string(8, '\0') + "TRUEVISION-XFILE." + '\0';  // the footer Qt looks for
    Make("a.tga", tga);
    auto bmp = LoadImageFile("\\a.tga");
    ASSERT_TRUE(bmp);
    // The bottom row is stored first, so the top left pixel is the third of the four in the file.
    // The bytes are blue first already and keep their order.
    EXPECT_EQ(Pixel(*bmp, 0, 0), (std::vector<uint8_t>{7, 8, 9}));
    EXPECT_EQ(Pixel(*bmp, 1, 0), (std::vector<uint8_t>{10, 11, 12}));
    EXPECT_EQ(Pixel(*bmp, 0, 1), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(PictureLoaderFiles, RealWorldGifBmpAndTga) {
    const std::string dir = testsupport::TestImagesDir();
    if (dir.empty()) GTEST_SKIP() << testsupport::kTestImagesAbsent;
    // Broken files Qt still makes a picture of, without a complaint: the GIF's frame lies outside its
    // 3 x 23850 screen, which Qt gives filled with the background; the RLE runs that overshoot the
    // BMP are dropped. Any Qt that refuses them instead is as good.
    struct Known {
        const char* file;
        int width, height;
    } const known[] = {{"issue-117-out-of-range.gif", 3, 23850}, {"badrle.bmp", 127, 64}};
    std::ifstream manifest(dir + "/MANIFEST.tsv");
    std::string line;
    std::getline(manifest, line);
    int tried = 0;
    const platform::fs::DeviceConfig saved = platform::fs::CurrentConfig();
    platform::fs::DeviceConfig config;
    config.deviceRoot = dir;
    config.storageCardsGiven = true;
    platform::fs::Configure(config);
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        std::string file, format, features, width, height;
        std::getline(fields, file, '\t');
        std::getline(fields, format, '\t');
        std::getline(fields, features, '\t');
        std::getline(fields, width, '\t');
        std::getline(fields, height, '\t');
        if (format != "GIF" && format != "BMP" && format != "TGA") continue;
        SCOPED_TRACE(file);
        ++tried;
        auto bmp = LoadImageFile(QString::fromStdString("\\" + file));
        int w = width == "-" ? 0 : std::stoi(width), h = height == "-" ? 0 : std::stoi(height);
        for (const Known& k : known)
            if (file == k.file && bmp) w = k.width, h = k.height;
        // Qt's TGA reader knows no run-length compression in every version.
        if (format == "TGA" && features.find("RLE") != std::string::npos && !bmp &&
            QImage(QString::fromStdString(dir + "/" + file)).isNull())
            continue;
        if (w == 0) {
            EXPECT_FALSE(bmp);
            continue;
        }
        ASSERT_TRUE(bmp);
        EXPECT_EQ(bmp->Width(), w);
        EXPECT_EQ(bmp->Height(), h);
    }
    platform::fs::Configure(saved);
    EXPECT_GT(tried, 0);
}

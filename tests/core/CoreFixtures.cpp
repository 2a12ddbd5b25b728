/*
 * Builds the inputs that core tests work on: image records, computed bitmaps, TIFF and JPEG files,
 * and JPEG markers and EXIF blocks assembled byte by byte. Bitmaps hold three bytes a pixel in the
 * order blue, green, red, and are reached row by row, since a row may end in padding. A test
 * typically makes a bitmap, then either attaches it to a record or writes it to a file. For EXIF
 * tests, a block from ExifBlock becomes the data of an APP1 marker inserted by WithMarker, and
 * MarkersOf reads such markers back.
 */
#include "CoreFixtures.h"

#include <jpeglib.h>
#include <tiffio.h>

#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "JpegFixture.h"
#include "platform/fs/DevicePaths.h"

namespace fixtures {

std::unique_ptr<Image> RecordFor(const std::string& hostPath) {
    QString device;
    // A path that has no device form ends the test program here, so callers never have to check
    // for a null record on that account.
    if (!platform::fs::ToDevicePath(hostPath, device)) std::abort();
    const QString name = platform::fs::NameOf(device);
    return Image::CreateForFile(name, platform::fs::FolderOf(device), QFileInfo(name).suffix());
}

std::unique_ptr<platform::Bitmap> Pattern(int w, int h) {
    auto bitmap = platform::Bitmap::Create(w, h);
    for (int y = 0; y < h; ++y) {
        uint8_t* p = bitmap->Row(y);
        for (int x = 0; x < w; ++x, p += 3) {
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            // Red moves by 1 per column and 3 per row: pixel (2, 1) is blue 2, green 1, red 5. The
            // casts wrap larger values at 256.
            p[2] = uint8_t(x + 3 * y);
        }
    }
    return bitmap;
}

std::unique_ptr<platform::Bitmap> Smooth(int w, int h) {
    auto bitmap = platform::Bitmap::Create(w, h);
    for (int y = 0; y < h; ++y) {
        uint8_t* p = bitmap->Row(y);
        for (int x = 0; x < w; ++x, p += 3) {
            // Multiplying before dividing keeps the ramp in integers: for w = 4 the blues are 64,
            // 96, 128, 160. Blue and green stay within 64 to 191 and red within 101 to 200, so
            // nothing wraps.
            p[0] = uint8_t(64 + 128 * x / w);
            p[1] = uint8_t(64 + 128 * y / h);
            p[2] = uint8_t(200 - 100 * (x + y) / (w + h));
        }
    }
    return bitmap;
}

void GivePicture(Image& image, std::unique_ptr<platform::Bitmap> picture) {
    // The sizes must be read before the move below, which leaves `picture` empty.
    image.m_pixels->sourceWidth = picture->Width();
    image.m_pixels->sourceHeight = picture->Height();
    image.m_pixels->SetPicture(std::move(picture));
    image.m_exists = true;
    image.m_loaded = true;
}

bool WriteTiff(const std::string& path, const platform::Bitmap& picture, uint32_t rowsPerStrip,
               uint32_t tileSize, int orientation) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif) return false;
    const uint32_t w = picture.Width(), h = picture.Height();
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    if (orientation != 1) TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(orientation));
    // Swaps blue and red, because the bitmap stores BGR while the file is declared as RGB.
    auto rgb = [&](uint32_t x, uint32_t y, uint8_t* out) {
        const uint8_t* p = picture.Row(int(y)) + 3 * x;
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
    };
    bool ok = true;
    if (tileSize) {
        // The tile tags have to be set before the first tile is written. TIFF wants tile sides
        // that are multiples of 16, so the caller must pass such a size.
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, tileSize);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, tileSize);
        std::vector<uint8_t> tile(size_t(tileSize) * tileSize * 3);
        for (uint32_t ty = 0; ty < h; ty += tileSize) {
            for (uint32_t tx = 0; tx < w; tx += tileSize) {
                // Tiles at the right and bottom edges are only partly covered. With w = 20 and
                // tileSize = 16 the second tile has 4 picture columns, and clearing keeps the
                // other 12 from repeating the previous tile.
                std::fill(tile.begin(), tile.end(), 0);
                for (uint32_t y = 0; y < tileSize && ty + y < h; ++y)
                    for (uint32_t x = 0; x < tileSize && tx + x < w; ++x)
                        rgb(tx + x, ty + y, &tile[(size_t(y) * tileSize + x) * 3]);
                // After one failure `ok` stays false and the short circuit skips the remaining
                // writes, so the file is still closed below.
                ok = ok && TIFFWriteTile(tif, tile.data(), tx, ty, 0, 0) >= 0;
            }
        }
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
        // libtiff takes a scanline without padding, exactly 3 * w bytes, so the bitmap row cannot
        // be passed as it is.
        std::vector<uint8_t> row(size_t(w) * 3);
        for (uint32_t y = 0; y < h; ++y) {
            for (uint32_t x = 0; x < w; ++x) rgb(x, y, &row[size_t(x) * 3]);
            // Rows go out from top to bottom because LZW strips are encoded sequentially.
            ok = ok && TIFFWriteScanline(tif, row.data(), y, 0) >= 0;
        }
    }
    // Closing also flushes the last strip or tile and writes the directory that holds the tags.
    TIFFClose(tif);
    return ok;
}

bool WriteJpeg(const std::string& path, const platform::Bitmap& picture, bool progressive) {
    // The stride lets the writer step over row padding, and the Bgr order spares a channel swap
    // here.
    return fixture::WriteJpegFile(path, picture.Width(), picture.Height(), picture.Row(0), picture.Stride(),
                                  fixture::PixelOrder::Bgr, 90, progressive);
}

std::vector<std::string> App7Markers(const std::string& bytes) {
    return MarkersOf(bytes, 0xE7);
}

std::vector<std::string> MarkersOf(const std::string& bytes, uint8_t wanted) {
    std::vector<std::string> markers;
    size_t i = 2;  // after SOI
    // Four bytes must remain for the 0xFF, the code and the length. Input that is too short, or a
    // position that does not start with 0xFF, ends the walk with what was found so far.
    while (i + 4 <= bytes.size() && uint8_t(bytes[i]) == 0xFF) {
        const uint8_t code = uint8_t(bytes[i + 1]);
        // The big-endian length counts its own two bytes but not the marker. For FF E7 00 05 it is
        // 5: three data bytes start at i + 4 and the next marker is at i + 7.
        const size_t length = (uint8_t(bytes[i + 2]) << 8) | uint8_t(bytes[i + 3]);
        if (code == 0xDA) break;  // start of scan: no more header markers
        if (code == wanted) markers.push_back(bytes.substr(i + 4, length - 2));
        i += 2 + length;
    }
    return markers;
}

std::string WithMarker(const std::string& jpeg, uint8_t code, const std::string& data) {
    // The length field includes itself, and its 16 bits limit `data` to 65533 bytes.
    const size_t length = data.size() + 2;
    std::string segment = {char(0xFF), char(code), char(length >> 8), char(length & 0xFF)};
    // The new segment precedes all existing ones. `jpeg` must have at least its two start bytes,
    // or substr throws.
    return jpeg.substr(0, 2) + segment + data + jpeg.substr(2);
}

// Offsets inside the block count from the byte order mark, so the TIFF part is built on its own in
// `t` and the "Exif" prefix is added last.
std::string ExifBlock(int orientation, bool bigEndian, const std::string& thumbnail) {
    std::string t;
    auto put16 = [&](uint32_t v) {
        if (bigEndian)
            t += {char(v >> 8), char(v)};
        else
            t += {char(v), char(v >> 8)};
    };
    auto put32 = [&](uint32_t v) {
        if (bigEndian) {
            put16(v >> 16);
            put16(v & 0xFFFF);
        } else {
            put16(v & 0xFFFF);
            put16(v >> 16);
        }
    };
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t value) {
        put16(tag);
        put16(type);
        put32(1);
        // A 16-bit value fills the first two bytes of the four-byte value field in both byte
        // orders. Writing it with put32 would put it in the last two when big-endian.
        if (type == 3) {
            put16(value);
            put16(0);
        } else {
            put32(value);
        }
    };
    t += bigEndian ? "MM" : "II";
    put16(42);
    put32(8);
    const int entries = orientation ? 2 : 1;
    put16(entries);
    // Entries must be in ascending tag order, so this one comes before 0x0112.
    entry(0x010F, 4, 0);  // a neighbour the orientation must not disturb (Make, as a number)
    if (orientation) entry(0x0112, 3, uint32_t(orientation));
    // The 8-byte header, a 2-byte count, 12 bytes per entry and the 4-byte link: IFD1 starts at 38
    // with two entries and at 26 with one.
    const uint32_t ifd1 = 8 + 2 + 12 * entries + 4;
    put32(thumbnail.empty() ? 0 : ifd1);
    if (!thumbnail.empty()) {
        put16(2);
        // The thumbnail follows IFD1's count, two entries and closing link: 38 + 2 + 24 + 4 = 68
        // when an orientation is present.
        entry(0x0201, 4, ifd1 + 2 + 24 + 4);
        entry(0x0202, 4, uint32_t(thumbnail.size()));
        put32(0);
        t += thumbnail;
    }
    // The explicit length keeps the two zero bytes, at which a plain C string would end.
    return std::string("Exif\0\0", 6) + t;
}

std::unique_ptr<platform::Bitmap> StoredForOrientation(const platform::Bitmap& upright, int orientation) {
    const int vw = upright.Width(), vh = upright.Height();
    const bool swap = orientation >= 5;
    // Orientations 5 to 8 exchange the axes, so the stored picture has the sides swapped.
    const int sw = swap ? vh : vw, sh = swap ? vw : vh;
    auto stored = platform::Bitmap::Create(sw, sh);
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < sw; ++x) {
            // Where stored pixel (x, y) is shown.
            int vx = x, vy = y;
            // For an upright 3 x 2 picture and orientation 6 the stored size is 2 x 3, and stored
            // (0, 0) takes upright (2, 0), the top right pixel.
            switch (orientation) {
                case 2: vx = sw - 1 - x; break;
                case 3: vx = sw - 1 - x; vy = sh - 1 - y; break;
                case 4: vy = sh - 1 - y; break;
                case 5: vx = y; vy = x; break;
                case 6: vx = sh - 1 - y; vy = x; break;
                case 7: vx = sh - 1 - y; vy = sw - 1 - x; break;
                case 8: vx = y; vy = sw - 1 - x; break;
                default: break;
            }
            std::memcpy(stored->Row(y) + 3 * x, upright.Row(vy) + 3 * vx, 3);
        }
    }
    return stored;
}

std::unique_ptr<platform::Bitmap> Quarters(int w, int h) {
    const uint8_t colours[4][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}};
    auto bitmap = platform::Bitmap::Create(w, h);
    // The lower half adds 2 to the colour index and the right half adds 1. With odd sides the
    // middle row and column belong to the lower and right quarters.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::memcpy(bitmap->Row(y) + 3 * x, colours[(y >= h / 2) * 2 + (x >= w / 2)], 3);
    return bitmap;
}

std::vector<std::vector<int>> QuarterColours(const platform::Bitmap& picture) {
    std::vector<std::vector<int>> colours;
    const int w = picture.Width(), h = picture.Height();
    for (int q = 0; q < 4; ++q) {
        // q / 2 picks the row and q % 2 the column. At width 8 the samples lie in columns 2 and 6,
        // well away from the border at 4 where JPEG blurs the colours.
        const uint8_t* p = picture.Row(q / 2 ? 3 * h / 4 : h / 4) + 3 * (q % 2 ? 3 * w / 4 : w / 4);
        // Rounded to the flat colours, so JPEG's small errors do not count.
        colours.push_back({p[0] > 127 ? 255 : 0, p[1] > 127 ? 255 : 0, p[2] > 127 ? 255 : 0});
    }
    return colours;
}

int MaxDifference(const platform::Bitmap& a, const platform::Bitmap& b) {
    int worst = 0;
    // The bounds come from `a`, so `b` must be at least as large. Row padding is left out, and
    // pictures without pixels give 0.
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < 3 * a.Width(); ++x) worst = std::max(worst, std::abs(a.Row(y)[x] - b.Row(y)[x]));
    return worst;
}

}  // namespace fixtures

#include "CoreFixtures.h"

#include <jpeglib.h>
#include <tiffio.h>

#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/fs/DevicePaths.h"

namespace fixtures {

std::unique_ptr<Image> RecordFor(const std::string& hostPath) {
    QString device;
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
            p[0] = uint8_t(64 + 128 * x / w);
            p[1] = uint8_t(64 + 128 * y / h);
            p[2] = uint8_t(200 - 100 * (x + y) / (w + h));
        }
    }
    return bitmap;
}

void GivePicture(Image& image, std::unique_ptr<platform::Bitmap> picture) {
    image.m_pixels->sourceWidth = picture->Width();
    image.m_pixels->sourceHeight = picture->Height();
    image.m_pixels->SetPicture(std::move(picture));
    image.m_exists = true;
    image.m_loaded = true;
}

bool WriteTiff(const std::string& path, const platform::Bitmap& picture, uint32_t rowsPerStrip,
               uint32_t tileSize) {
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
    auto rgb = [&](uint32_t x, uint32_t y, uint8_t* out) {
        const uint8_t* p = picture.Row(int(y)) + 3 * x;
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
    };
    bool ok = true;
    if (tileSize) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, tileSize);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, tileSize);
        std::vector<uint8_t> tile(size_t(tileSize) * tileSize * 3);
        for (uint32_t ty = 0; ty < h; ty += tileSize) {
            for (uint32_t tx = 0; tx < w; tx += tileSize) {
                std::fill(tile.begin(), tile.end(), 0);
                for (uint32_t y = 0; y < tileSize && ty + y < h; ++y)
                    for (uint32_t x = 0; x < tileSize && tx + x < w; ++x)
                        rgb(tx + x, ty + y, &tile[(size_t(y) * tileSize + x) * 3]);
                ok = ok && TIFFWriteTile(tif, tile.data(), tx, ty, 0, 0) >= 0;
            }
        }
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
        std::vector<uint8_t> row(size_t(w) * 3);
        for (uint32_t y = 0; y < h; ++y) {
            for (uint32_t x = 0; x < w; ++x) rgb(x, y, &row[size_t(x) * 3]);
            ok = ok && TIFFWriteScanline(tif, row.data(), y, 0) >= 0;
        }
    }
    TIFFClose(tif);
    return ok;
}

bool WriteJpeg(const std::string& path, const platform::Bitmap& picture, bool progressive) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = picture.Width();
    cinfo.image_height = picture.Height();
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        auto row = const_cast<JSAMPROW>(picture.Row(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
}

std::vector<std::string> App7Markers(const std::string& bytes) {
    std::vector<std::string> markers;
    size_t i = 2;  // after SOI
    while (i + 4 <= bytes.size() && uint8_t(bytes[i]) == 0xFF) {
        const uint8_t code = uint8_t(bytes[i + 1]);
        const size_t length = (uint8_t(bytes[i + 2]) << 8) | uint8_t(bytes[i + 3]);
        if (code == 0xDA) break;  // start of scan: no more header markers
        if (code == 0xE7) markers.push_back(bytes.substr(i + 4, length - 2));
        i += 2 + length;
    }
    return markers;
}

int MaxDifference(const platform::Bitmap& a, const platform::Bitmap& b) {
    int worst = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < 3 * a.Width(); ++x) worst = std::max(worst, std::abs(a.Row(y)[x] - b.Row(y)[x]));
    return worst;
}

}  // namespace fixtures

#include "core/TIFImage.h"

#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/CodecSettings.h"
#include "core/Reduction.h"
#include "core/meta/TiffExif.h"
#include "core/ops/Orient.h"
#include "platform/Logging.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/HostFiles.h"
#include "platform/gdi/Bitmap.h"

namespace {

// libtiff reports through handlers given per handle; an error anywhere fails the whole decode or
// encode, warnings are dropped. The process-wide handlers stay untouched.
void LogMessage(const char* kind, const char* module, const char* format, va_list args) {
    if (!lcCore().isDebugEnabled()) return;
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    qCDebug(lcCore, "libtiff %s: %s: %s", kind, module ? module : "", text);
}

int OnError(TIFF*, void* user, const char* module, const char* format, va_list args) {
    *static_cast<bool*>(user) = true;
    LogMessage("error", module, format, args);
    return 1;
}

int OnWarning(TIFF*, void*, const char* module, const char* format, va_list args) {
    LogMessage("warning", module, format, args);
    return 1;
}

TIFFOpenOptions* MakeOptions(bool& failed) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &failed);
    TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(platform::Bitmap::AllocationLimit()));
    return options;
}

TIFF* OpenForReading(const char* path, bool& failed) {
    TIFFOpenOptions* options = MakeOptions(failed);
    if (!options) return nullptr;
    // Our own descriptor, opened without waiting and refused unless it is a plain file.
    const int fd = platform::fs::host::OpenPlainFile(path);
    TIFF* tif = fd >= 0 ? TIFFFdOpenExt(fd, path, "r", options) : nullptr;
    if (!tif && fd >= 0) ::close(fd);
    TIFFOpenOptionsFree(options);
    return tif;
}

// Working buffers of 32-bit pixels, sized with overflow checks and held to the bitmap limit.
std::unique_ptr<uint32_t[]> AllocatePixels(uint64_t a, uint64_t b) {
    if (a == 0 || b == 0 || a > UINT32_MAX || b > UINT32_MAX) return nullptr;
    const uint64_t count = a * b;
    if (count > platform::Bitmap::AllocationLimit() / 4) return nullptr;
    return std::unique_ptr<uint32_t[]>(new (std::nothrow) uint32_t[size_t(count)]);
}

inline uint32_t Red(uint32_t p) {
    return p & 0xff;
}
inline uint32_t Green(uint32_t p) {
    return (p >> 8) & 0xff;
}
inline uint32_t Blue(uint32_t p) {
    return (p >> 16) & 0xff;
}

// Box-averages `factor` source rows into one destination row of `width` pixels.
void ReduceRows(const uint32_t* const* rows, uint32_t factor, uint32_t width, uint8_t* out, uint32_t* sums) {
    if (factor == 1) {
        const uint32_t* row = rows[0];
        for (uint32_t k = 0; k < width; ++k) {
            const uint32_t p = row[k];
            out[3 * k] = uint8_t(Blue(p));
            out[3 * k + 1] = uint8_t(Green(p));
            out[3 * k + 2] = uint8_t(Red(p));
        }
        return;
    }
    const int shift = factor == 2 ? 2 : factor == 4 ? 4 : 6;
    std::memset(sums, 0, sizeof(uint32_t) * 3 * width);
    for (uint32_t dy = 0; dy < factor; ++dy) {
        const uint32_t* row = rows[dy];
        uint32_t* s = sums;
        for (uint32_t k = 0; k < width; ++k, s += 3) {
            uint32_t r = 0, g = 0, b = 0;
            for (uint32_t dx = 0; dx < factor; ++dx) {
                const uint32_t p = row[dx];
                r += Red(p);
                g += Green(p);
                b += Blue(p);
            }
            row += factor;
            s[0] += b;
            s[1] += g;
            s[2] += r;
        }
    }
    for (uint32_t i = 0; i < 3 * width; ++i) out[i] = uint8_t(sums[i] >> shift);
}

// The RGBA reader's wanted orientation that makes it deliver every block as stored, bottom row
// first: it then mirrors top-bottom only, and the stored orientation is applied afterwards like a
// JPEG's. Otherwise it would mirror left-right itself and turn rows within each block only.
uint16_t AsStoredBottomFirst(uint16_t stored) {
    switch (stored) {
        case ORIENTATION_TOPRIGHT:
        case ORIENTATION_RIGHTTOP:
            return ORIENTATION_BOTRIGHT;
        case ORIENTATION_BOTRIGHT:
        case ORIENTATION_RIGHTBOT:
            return ORIENTATION_TOPRIGHT;
        case ORIENTATION_BOTLEFT:
        case ORIENTATION_LEFTBOT:
            return ORIENTATION_TOPLEFT;
        default:
            return ORIENTATION_BOTLEFT;
    }
}

void ReadMetadata(TIFF* tif, PictureMetadata& meta) {
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    meta.orientation = orientation >= 1 && orientation <= 8 ? orientation : 1;
    uint32_t length = 0;
    void* profile = nullptr;
    if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &length, &profile) && profile && length)
        meta.icc = QByteArray(static_cast<const char*>(profile), qsizetype(length));
    void* packet = nullptr;
    length = 0;
    if (TIFFGetField(tif, TIFFTAG_XMLPACKET, &length, &packet) && packet && length)
        meta.xmp = QByteArray(static_cast<const char*>(packet), qsizetype(length));
    float x = 0, y = 0;
    uint16_t unit = RESUNIT_INCH;
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y) && x > 0 &&
        y > 0) {
        TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
        meta.hasResolution = true;
        meta.xResolution = x;
        meta.yResolution = y;
        meta.resolutionUnit = unit == RESUNIT_CENTIMETER ? 2 : unit == RESUNIT_NONE ? 0 : 1;
    }
}

void WriteMetadata(TIFF* tif, const PictureMetadata& meta, int width, int height) {
    if (!meta.icc.isEmpty())
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(meta.icc.size()), meta.icc.constData());
    // libtiff copies the field at once.
    if (const QByteArray packet = meta.XmpToSave(width, height); !packet.isEmpty())
        TIFFSetField(tif, TIFFTAG_XMLPACKET, uint32_t(packet.size()), packet.constData());
    if (meta.hasResolution && meta.xResolution > 0 && meta.yResolution > 0) {
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, meta.xResolution);
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, meta.yResolution);
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT,
                     uint16_t(meta.resolutionUnit == 2   ? RESUNIT_CENTIMETER
                              : meta.resolutionUnit == 0 ? RESUNIT_NONE
                                                         : RESUNIT_INCH));
    }
}

}  // namespace

bool TIFImage::ReadTiffReduced(uint32_t w, uint32_t h, uint32_t factor, uint8_t* bits, uint32_t destWidth,
                               uint32_t destHeight, size_t stride) {
    // One RGBA reader for the whole decode, asked for one block (a strip, or a row of tiles) at a
    // time. TIFFReadRGBAStrip and TIFFReadRGBATile would set up a reader per call, which for a
    // picture of small tiles costs seconds, and a tile read always fills a whole tile raster.
    // Stop on error: otherwise libtiff reports a damaged block and carries on over the rest.
    struct Reader {
        TIFFRGBAImage img;
        bool begun = false;
        ~Reader() {
            if (begun) TIFFRGBAImageEnd(&img);
        }
    } reader;
    char message[1024];
    if (!TIFFRGBAImageBegin(&reader.img, m_tiff, 1, message)) return false;
    reader.begun = true;
    reader.img.req_orientation = AsStoredBottomFirst(reader.img.orientation);
    if (reader.img.width != w || reader.img.height != h) return false;
    auto block = AllocatePixels(w, m_rowsPerBlock);
    auto band = AllocatePixels(w, 8);
    auto sums = AllocatePixels(destWidth, 3);
    if (!block || !band || !sums) return false;

    const uint32_t* rows[8];
    uint32_t blockStart = 0, blockRows = 0;  // the source rows the block holds
    uint32_t next = 0;                       // next source row
    uint32_t written = 0;
    while (written < destHeight) {
        uint32_t j = 0;
        while (j < 8 && next < h) {
            if (next >= blockStart + blockRows) {
                // The band's rows still point into the block that is about to be replaced.
                for (uint32_t i = 0; i < j; ++i) {
                    uint32_t* keep = band.get() + size_t(i) * w;
                    if (rows[i] != keep) {
                        std::memcpy(keep, rows[i], size_t(w) * sizeof(uint32_t));
                        rows[i] = keep;
                    }
                }
                blockStart = next;
                blockRows = std::min(h - next, m_rowsPerBlock);
                // Stored bottom row first, as the RGBA interface always gives them.
                reader.img.row_offset = int(blockStart);
                reader.img.col_offset = 0;
                if (!TIFFRGBAImageGet(&reader.img, block.get(), w, blockRows) || m_tiffError) return false;
            }
            rows[j++] = block.get() + size_t(blockRows - 1 - (next - blockStart)) * w;
            ++next;
        }
        for (uint32_t o = 0; o + 1 <= j / factor && written < destHeight; ++o, ++written)
            ReduceRows(rows + o * factor, factor, destWidth, bits + written * stride, sums.get());
        if (j == 0) break;
    }
    return true;
}

std::unique_ptr<platform::Bitmap> TIFImage::Decode(bool thumbnail, uint32_t limitWidth, uint32_t limitHeight,
                                                   uint32_t& sourceWidth, uint32_t& sourceHeight,
                                                   PictureMetadata& meta) {
    std::string host;
    if (!HostPath(host)) return nullptr;
    m_tiffError = false;
    m_tiff = OpenForReading(host.c_str(), m_tiffError);
    if (!m_tiff) return nullptr;
    std::unique_ptr<platform::Bitmap> bitmap;
    uint32_t w = 0, h = 0;
    char message[1024];
    // Sizes beyond 16 bits cannot be held; refuse them before anything is sized from them.
    if (TIFFGetField(m_tiff, TIFFTAG_IMAGEWIDTH, &w) && TIFFGetField(m_tiff, TIFFTAG_IMAGELENGTH, &h) &&
        w > 0 && h > 0 && w <= 65535 && h <= 65535 && TIFFRGBAImageOK(m_tiff, message)) {
        sourceWidth = w;
        sourceHeight = h;
        ReadMetadata(m_tiff, meta);
        const uint32_t factor =
            thumbnail ? reduction::TiffThumbnailFactor(w, h, limitWidth)
                      : reduction::TiffFactor(reduction::Divisor(w, h, limitWidth, limitHeight));
        uint32_t rows = 0;
        if (TIFFIsTiled(m_tiff))
            TIFFGetField(m_tiff, TIFFTAG_TILELENGTH, &rows);
        else
            TIFFGetFieldDefaulted(m_tiff, TIFFTAG_ROWSPERSTRIP, &rows);
        // "One strip" is often written as 2^32 - 1 rows.
        m_rowsPerBlock = std::min(rows, h);
        if (m_rowsPerBlock > 0) bitmap = platform::Bitmap::Create(int(w / factor), int(h / factor));
        if (bitmap && (!ReadTiffReduced(w, h, factor, bitmap->Bits(), bitmap->Width(), bitmap->Height(),
                                        bitmap->Stride()) ||
                       m_tiffError))
            bitmap.reset();
    }
    TIFFClose(m_tiff);
    m_tiff = nullptr;
    return bitmap;
}

bool TIFImage::CanSaveInPlace() const {
    if (m_reduced) return false;
    std::string host;
    if (!HostPath(host)) return false;
    bool failed = false;
    TIFF* tif = OpenForReading(host.c_str(), failed);
    if (!tif) return true;  // nothing there to lose
    const bool severalPages = TIFFReadDirectory(tif) == 1;
    TIFFClose(tif);
    return !severalPages;
}

bool TIFImage::DecodePicture(int limitWidth, int limitHeight) {
    m_pixels->SetPicture(nullptr);
    uint32_t w = 0, h = 0;
    PictureMetadata meta;
    auto bitmap =
        Decode(false, uint32_t(std::max(limitWidth, 1)), uint32_t(std::max(limitHeight, 1)), w, h, meta);
    if (!bitmap) return false;
    m_pixels->SetPicture(std::move(bitmap));
    OrientPicture(*this, meta.orientation);
    // Saved TIFF files carry no orientation tag, so the applied one needs no further note.
    const bool swap = OrientationTransposes(meta.orientation);
    meta.orientation = 1;
    if (std::string host; HostPath(host)) meta.exif = tiffexif::Read(host);
    m_pixels->metadata = std::move(meta);
    m_pixels->sourceWidth = uint16_t(swap ? h : w);
    m_pixels->sourceHeight = uint16_t(swap ? w : h);
    return true;
}

bool TIFImage::DecodeThumbnail(int box) {
    m_pixels->SetThumbnail(nullptr);
    uint32_t w = 0, h = 0;
    PictureMetadata meta;
    // A thumbnail's limits are its box.
    auto bitmap = Decode(true, uint32_t(box), uint32_t(box), w, h, meta);
    if (!bitmap) return false;
    m_pixels->SetThumbnail(std::move(bitmap));
    const bool swap = OrientationTransposes(meta.orientation);
    m_pixels->sourceWidth = uint16_t(swap ? h : w);
    m_pixels->sourceHeight = uint16_t(swap ? w : h);
    FitThumbnail(box);
    OrientThumbnail(*this, meta.orientation);
    ShowThumbnailColours(meta.icc);
    return true;
}

bool TIFImage::EncodePicture() {
    const PixelBuffer& px = *m_pixels;
    if (!px.bitmap) return false;
    const size_t width = px.width, height = px.height;
    const size_t size = 3 * width * height;
    std::unique_ptr<uint8_t[]> strip(new (std::nothrow) uint8_t[size]);
    if (!strip) return false;
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* in = px.bits + y * px.stride;
        uint8_t* out = strip.get() + y * 3 * width;
        for (size_t x = 0; x < width; ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    platform::fs::AtomicSave save;
    if (!save.Begin(GetPath())) return false;
    // libtiff writes through its own descriptor on the temporary file; the save then flushes and
    // renames it as for any other file.
    const int fd = ::dup(::fileno(save.File()));
    if (fd < 0) return false;
    bool failed = false;
    TIFFOpenOptions* options = MakeOptions(failed);
    TIFF* tif = options ? TIFFFdOpenExt(fd, save.TempHostPath().c_str(), "wl", options) : nullptr;
    if (options) TIFFOpenOptionsFree(options);
    if (!tif) {
        ::close(fd);
        return false;
    }
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, g_lzwCompression ? COMPRESSION_LZW : COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    WriteMetadata(tif, px.metadata, int(width), int(height));
    const bool written = TIFFWriteEncodedStrip(tif, 0, strip.get(), tmsize_t(size)) == tmsize_t(size);
    const bool flushed = written && TIFFFlush(tif);
    TIFFClose(tif);
    if (!written || !flushed || failed) return false;
    // The EXIF a JPEG brought goes into the TIFF's own directories, its size and turn as saved.
    if (!tiffexif::Write(::fileno(save.File()), px.metadata.ExifToSave(int(width), int(height)))) return false;
    return save.Commit();
}

/*
 * Encodes images as JPEG, TIFF, BMP or GIF files. Every writer first converts to RGB888, so the
 * pixel loops can count on three bytes in the order red, green, blue. Qt does the JPEG and libtiff
 * the TIFF, while BMP and GIF are built in memory and stored by writeAll. For GIF, medianCut
 * chooses the palette, indexPixels maps each pixel to an entry, and lzw packs the indices through
 * BitWriter. The writers report failure to open or write the file by returning false.
 */
#include "Writers.h"

#include <QFile>

#include <tiffio.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace samples {

bool writeJpeg(const QImage& image, const QString& path, int quality) {
    // The format is named outright, so the extension of path does not decide it.
    return image.convertToFormat(QImage::Format_RGB888).save(path, "JPG", quality);
}

bool writeTiff(const QImage& image, const QString& path, bool lzw, const QString& description) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // The deleter closes the file on every return, including a failed scanline, and is not run for
    // a null handle.
    std::unique_ptr<TIFF, void (*)(TIFF*)> tif(TIFFOpen(path.toLocal8Bit().constData(), "w"), TIFFClose);
    if (!tif) return false;
    const uint32_t w = uint32_t(rgb.width()), h = uint32_t(rgb.height());
    TIFFSetField(tif.get(), TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif.get(), TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif.get(), TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif.get(), TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif.get(), TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif.get(), TIFFTAG_COMPRESSION, lzw ? COMPRESSION_LZW : COMPRESSION_NONE);
    // The predictor belongs to the LZW codec, so it can be set only once the compression is
    // chosen.
    if (lzw) TIFFSetField(tif.get(), TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    // The default strip size is worked out from the bytes per row, so the width and sample tags
    // must be set before this.
    TIFFSetField(tif.get(), TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif.get(), 0));
    TIFFSetField(tif.get(), TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif.get(), TIFFTAG_XRESOLUTION, 72.0);
    TIFFSetField(tif.get(), TIFFTAG_YRESOLUTION, 72.0);
    const QByteArray desc = description.toUtf8();
    if (!desc.isEmpty()) TIFFSetField(tif.get(), TIFFTAG_IMAGEDESCRIPTION, desc.constData());
    // libtiff takes a writable buffer and the predictor may alter it in place, so each row is
    // copied out of the const image. The copy also leaves out any padding at the end of a QImage
    // row.
    std::vector<uint8_t> row(size_t(w) * 3);
    for (uint32_t y = 0; y < h; ++y) {
        std::copy_n(rgb.constScanLine(int(y)), row.size(), row.begin());
        if (TIFFWriteScanline(tif.get(), row.data(), y, 0) < 0) return false;
    }
    // Flushing here turns a late write error into a false result; the close in the deleter reports
    // nothing.
    return TIFFFlush(tif.get()) == 1;
}

namespace {

// Low byte first, as both BMP and GIF require: 0x1234 is stored as 34 12. Higher bits are dropped.
void put16(QByteArray& out, uint32_t v) {
    out.append(char(v & 255));
    out.append(char((v >> 8) & 255));
}
void put32(QByteArray& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

bool writeAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    // The flush makes errors in buffered data count too. An existing file is replaced.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size() && f.flush();
}

}  // namespace

bool writeBmp(const QImage& image, const QString& path) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const uint32_t w = uint32_t(rgb.width()), h = uint32_t(rgb.height());
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets 16.
    const uint32_t stride = (w * 3 + 3) & ~3u;
    const uint32_t dataSize = stride * h;
    QByteArray out;
    out.reserve(int(54 + dataSize));
    out.append("BM");
    put32(out, 54 + dataSize);
    put32(out, 0);
    // Pixels start after a 14-byte file header and a 40-byte info header.
    put32(out, 54);
    put32(out, 40);
    put32(out, w);
    put32(out, h);  // positive height: rows bottom-up
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);  // BI_RGB
    put32(out, dataSize);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // The test comes before the decrement, so the unsigned counter visits row 0 and stops without
    // wrapping.
    for (uint32_t y = h; y-- > 0;) {
        const uchar* s = rgb.constScanLine(int(y));
        for (uint32_t x = 0; x < w; ++x) {
            // BMP stores blue first, hence the reversed order.
            out.append(char(s[3 * x + 2]));
            out.append(char(s[3 * x + 1]));
            out.append(char(s[3 * x]));
        }
        for (uint32_t pad = w * 3; pad < stride; ++pad) out.append('\0');
    }
    return writeAll(path, out);
}

namespace {

struct Rgb {
    int r, g, b;
};

// Median cut over a histogram of 5-bit colours; each palette entry is the mean of the pixels in its box.
std::vector<Rgb> medianCut(const QImage& img, int colours) {
    // The key holds five bits per channel, while r, g and b sum the full 8-bit values, so the
    // palette means keep the detail that the key drops.
    struct Bin {
        uint32_t key;
        uint64_t count, r, g, b;
    };
    std::vector<Bin> bins(32768);
    for (uint32_t i = 0; i < bins.size(); ++i) bins[i] = {i, 0, 0, 0, 0};
    for (int y = 0; y < img.height(); ++y) {
        const uchar* s = img.constScanLine(y);
        for (int x = 0; x < img.width(); ++x) {
            const int r = s[3 * x], g = s[3 * x + 1], b = s[3 * x + 2];
            Bin& bin = bins[uint32_t((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3))];
            ++bin.count;
            bin.r += r;
            bin.g += g;
            bin.b += b;
        }
    }
    // Without empty bins, every box of an image with pixels has a non-zero count to divide by
    // later.
    bins.erase(std::remove_if(bins.begin(), bins.end(), [](const Bin& b) { return b.count == 0; }),
               bins.end());
    auto channel = [](const Bin& b, int c) { return int(b.key >> (10 - 5 * c)) & 31; };

    struct Box {
        size_t begin, end;
    };
    std::vector<Box> boxes{{0, bins.size()}};
    // Picks the widest channel as the axis, red before green before blue on a tie. A box with a
    // single bin scores -1, so it is never split.
    auto score = [&](const Box& box, int* axis) {
        int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
        uint64_t n = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            for (int c = 0; c < 3; ++c) {
                lo[c] = std::min(lo[c], channel(bins[i], c));
                hi[c] = std::max(hi[c], channel(bins[i], c));
            }
            n += bins[i].count;
        }
        int best = 0;
        for (int c = 1; c < 3; ++c)
            if (hi[c] - lo[c] > hi[best] - lo[best]) best = c;
        *axis = best;
        // Weighing the range by the square root of the population keeps smooth gradients from being starved.
        return box.end - box.begin < 2 ? -1.0 : (hi[best] - lo[best]) * std::sqrt(double(n));
    };
    while (int(boxes.size()) < colours) {
        int bestBox = -1, bestAxis = 0;
        double bestScore = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            int axis;
            const double s = score(boxes[i], &axis);
            if (s > bestScore) {
                bestScore = s;
                bestBox = int(i);
                bestAxis = axis;
            }
        }
        // No box can be split further, so the image has fewer distinct bins than the palette has
        // room for.
        if (bestBox < 0) break;
        Box box = boxes[size_t(bestBox)];
        // Sorting touches only this box's range, so the index ranges of the other boxes stay
        // valid.
        std::sort(bins.begin() + long(box.begin), bins.begin() + long(box.end),
                  [&](const Bin& a, const Bin& b) { return channel(a, bestAxis) < channel(b, bestAxis); });
        uint64_t total = 0, half = 0;
        for (size_t i = box.begin; i < box.end; ++i) total += bins[i].count;
        size_t cut = box.begin + 1;
        // Stopping one bin short of the end leaves both halves with at least one bin. Counts of 5,
        // 1, 1, 1 cut after the first, since 5 * 2 >= 8.
        for (size_t i = box.begin; i < box.end - 1; ++i) {
            half += bins[i].count;
            cut = i + 1;
            if (half * 2 >= total) break;
        }
        boxes[size_t(bestBox)] = {box.begin, cut};
        boxes.push_back({cut, box.end});
    }
    std::vector<Rgb> palette;
    for (const Box& box : boxes) {
        uint64_t n = 0, r = 0, g = 0, b = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            n += bins[i].count;
            r += bins[i].r;
            g += bins[i].g;
            b += bins[i].b;
        }
        // Adding n / 2 rounds to the nearest value: a sum of 7 over 2 pixels gives 4.
        palette.push_back({int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n)});
    }
    while (palette.size() < size_t(colours)) palette.push_back({0, 0, 0});
    return palette;
}

// Finds the closest palette entry and remembers it per cell of 4 x 4 x 4 colours. The first colour
// met in a cell decides for the whole cell, so results can depend on scan order. It keeps a
// reference, so the palette must outlive it.
class Indexer {
public:
    explicit Indexer(const std::vector<Rgb>& palette) : palette_(palette), cache_(1 << 18, -1) {}
    int nearest(int r, int g, int b) {
        // Six bits per channel fill the 1 << 18 cache slots exactly, so the inputs must lie within
        // 0 to 255.
        const uint32_t key = uint32_t((r >> 2) << 12 | (g >> 2) << 6 | (b >> 2));
        if (cache_[key] >= 0) return cache_[key];
        int best = 0;
        long bestD = -1;
        for (size_t i = 0; i < palette_.size(); ++i) {
            const long dr = r - palette_[i].r, dg = g - palette_[i].g, db = b - palette_[i].b;
            // Green differences weigh most and blue least, in line with the eye's sensitivity. On
            // a tie the lower index stays.
            const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (bestD < 0 || d < bestD) {
                bestD = d;
                best = int(i);
            }
        }
        return cache_[key] = best;
    }

private:
    const std::vector<Rgb>& palette_;
    std::vector<int> cache_;
};

// Returns one byte per pixel, row by row without padding, so the palette may hold at most 256
// entries.
std::vector<uint8_t> indexPixels(const QImage& img, const std::vector<Rgb>& palette, bool dither) {
    const int w = img.width(), h = img.height();
    std::vector<uint8_t> out(size_t(w) * h);
    Indexer index(palette);
    // Error rows for Floyd-Steinberg, one pixel of margin on each side.
    std::vector<std::array<int, 3>> cur(size_t(w) + 2, {0, 0, 0}), next(size_t(w) + 2, {0, 0, 0});
    for (int y = 0; y < h; ++y) {
        const uchar* s = img.constScanLine(y);
        std::fill(next.begin(), next.end(), std::array<int, 3>{0, 0, 0});
        for (int x = 0; x < w; ++x) {
            int c[3];
            for (int k = 0; k < 3; ++k)
                c[k] = std::clamp(int(s[3 * x + k]) + (dither ? cur[x + 1][k] / 16 : 0), 0, 255);
            const int i = index.nearest(c[0], c[1], c[2]);
            out[size_t(y) * w + x] = uint8_t(i);
            if (!dither) continue;
            // Errors are stored in sixteenths and divided only when used. If 100 is matched to 92,
            // the right neighbour receives 8 * 7 = 56, which adds 3 to its value.
            const int e[3] = {c[0] - palette[i].r, c[1] - palette[i].g, c[2] - palette[i].b};
            for (int k = 0; k < 3; ++k) {
                cur[x + 2][k] += e[k] * 7;
                next[x][k] += e[k] * 3;
                next[x + 1][k] += e[k] * 5;
                next[x + 2][k] += e[k];
            }
        }
        // The errors gathered for the row below become current; the old row is cleared at the top
        // of the loop.
        std::swap(cur, next);
    }
    return out;
}

// Packs codes with the lowest bit first. Fewer than 8 bits wait between calls, and a code must fit
// in its stated width or its extra bits would spill into the next one.
class BitWriter {
public:
    void put(uint32_t code, int bits) {
        acc_ |= uint64_t(code) << fill_;
        fill_ += bits;
        while (fill_ >= 8) {
            bytes_.push_back(uint8_t(acc_ & 255));
            acc_ >>= 8;
            fill_ -= 8;
        }
    }
    std::vector<uint8_t> finish() {
        if (fill_ > 0) bytes_.push_back(uint8_t(acc_ & 255));
        // The buffer is moved out, so finish ends the writer's use.
        return std::move(bytes_);
    }

private:
    uint64_t acc_ = 0;
    int fill_ = 0;
    std::vector<uint8_t> bytes_;
};

// Variable-width LZW as GIF wants it: 8-bit minimum code size, a clear code when the 4096-entry table is
// full.
std::vector<uint8_t> lzw(const std::vector<uint8_t>& pixels) {
    const uint32_t clear = 256, eoi = 257;
    std::vector<uint16_t> code(4096 * 256);
    // An entry counts only if its stamp equals the current generation, so clearing the table is
    // one increment instead of a wipe of a million slots.
    std::vector<uint32_t> stamp(4096 * 256, 0);
    uint32_t generation = 1;
    BitWriter bits;
    int width = 9;
    // Codes 0 to 255 are the pixels themselves, and 256 and 257 are reserved, so new strings start
    // at 258.
    uint32_t next = 258;
    bits.put(clear, width);
    if (pixels.empty()) {
        bits.put(eoi, width);
        return bits.finish();
    }
    uint32_t prefix = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        const uint32_t key = prefix * 256 + pixels[i];
        if (stamp[key] == generation) {
            prefix = code[key];
            continue;
        }
        bits.put(prefix, width);
        if (next < 4096) {
            stamp[key] = generation;
            // Assigning code 512 makes next 513, which exceeds 1 << 9 and moves the width to 10
            // bits.
            code[key] = uint16_t(next++);
            // The decoder learns each entry one code later, so the width grows one code after the table does.
            if (next > (1u << width) && width < 12) ++width;
        } else {
            // The clear code still goes out at the old width, since the decoder resets only after
            // reading it.
            bits.put(clear, width);
            ++generation;
            next = 258;
            width = 9;
        }
        prefix = pixels[i];
    }
    // The loop sends a string only when it breaks off, so the last one is still pending here.
    bits.put(prefix, width);
    bits.put(eoi, width);
    return bits.finish();
}

}  // namespace

bool writeGif(const QImage& image, const QString& path, bool dither) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // The header below declares a table of 256 colours, and medianCut pads with black to fill it.
    const std::vector<Rgb> palette = medianCut(rgb, 256);
    const std::vector<uint8_t> data = lzw(indexPixels(rgb, palette, dither));
    QByteArray out("GIF89a");
    put16(out, uint32_t(rgb.width()));
    put16(out, uint32_t(rgb.height()));
    out.append(char(0xF7));  // global table of 256 colours, 8 bits of colour resolution
    out.append('\0');
    out.append('\0');
    for (const Rgb& c : palette) {
        out.append(char(c.r));
        out.append(char(c.g));
        out.append(char(c.b));
    }
    out.append(',');
    put16(out, 0);
    put16(out, 0);
    put16(out, uint32_t(rgb.width()));
    put16(out, uint32_t(rgb.height()));
    out.append('\0');
    // The minimum code size of 8 must agree with lzw, whose clear code is 1 << 8.
    out.append(char(8));
    // GIF data travels in blocks with a length byte in front: 600 bytes become 255, 255 and 90.
    // The zero length after the loop ends the list.
    for (size_t i = 0; i < data.size(); i += 255) {
        const size_t n = std::min<size_t>(255, data.size() - i);
        out.append(char(n));
        out.append(reinterpret_cast<const char*>(data.data() + i), int(n));
    }
    out.append('\0');
    out.append(';');
    return writeAll(path, out);
}

}  // namespace samples

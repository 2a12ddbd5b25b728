#include "album/ThumbnailPngRead.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "platform/gdi/Bitmap.h"

namespace {

struct Source {
    const std::string* bytes;
    size_t at;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (source->bytes->size() - source->at < length) png_error(png, "entry ends early");
    std::memcpy(out, source->bytes->data() + source->at, length);
    source->at += length;
}

void Quiet(png_structp, png_const_charp) {}

// What outlives a libpng error: kept by the caller, so the jump back skips no destructor.
struct Decoding {
    Source source;
    int maxSide;
    ThumbnailPng* out;
    std::vector<png_bytep> rows;
};

bool Decode(Decoding& d) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Quiet);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &d.source, ReadBytes);
    png_set_user_limits(png, png_uint_32(d.maxSide), png_uint_32(d.maxSide));
    // Texts are a few hundred bytes; a compressed one may not inflate to more than this.
    png_set_chunk_malloc_max(png, 1 << 20);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, type = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &type, &interlace, nullptr, nullptr);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (depth == 16) png_set_scale_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (type & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
    png_set_bgr(png);
    if (interlace != PNG_INTERLACE_NONE) png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Straight into the caller's keeping: an error from here on jumps past this frame's destructors.
    d.out->pixels = platform::Bitmap::Create(int(width), int(height));
    if (!d.out->pixels || png_get_rowbytes(png, info) != size_t(width) * 3) png_error(png, "unexpected rows");
    d.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) d.rows[y] = d.out->pixels->Row(int(y));
    png_read_image(png, d.rows.data());
    png_read_end(png, info);
    png_textp texts = nullptr;
    const int count = png_get_text(png, info, &texts, nullptr);
    for (int i = 0; i < count; ++i) {
        const bool utf8 = texts[i].compression == PNG_ITXT_COMPRESSION_NONE || texts[i].compression == PNG_ITXT_COMPRESSION_zTXt;
        const size_t length = utf8 ? texts[i].itxt_length : texts[i].text_length;
        const QString value = utf8 ? QString::fromUtf8(texts[i].text, qsizetype(length))
                                   : QString::fromLatin1(texts[i].text, qsizetype(length));
        d.out->texts.insert(QString::fromLatin1(texts[i].key), value);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

int ThumbnailPng::Width() const {
    return pixels ? pixels->Width() : 0;
}

int ThumbnailPng::Height() const {
    return pixels ? pixels->Height() : 0;
}

bool DecodeThumbnailPng(const std::string& bytes, int maxSide, ThumbnailPng& out) {
    out = ThumbnailPng();
    Decoding d{{&bytes, 0}, maxSide, &out, {}};
    if (Decode(d)) return true;
    out = ThumbnailPng();
    return false;
}

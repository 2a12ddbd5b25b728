#include "album/ThumbnailPng.h"

#include <png.h>
#include <zlib.h>

#include <QImage>
#include <QStringList>
#include <csetjmp>
#include <vector>

namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}
void Flush(png_structp) {}

// Only plain data lives in this frame: a libpng error jumps back into it.
bool Encode(const QImage& image, std::vector<png_text>& texts, QByteArray& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &out, Append, Flush);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_strategy(png, Z_RLE);
    if (!texts.empty()) png_set_text(png, info, texts.data(), int(texts.size()));
    png_write_info(png, info);
    if (image.format() == QImage::Format_BGR888) png_set_bgr(png);
    for (int y = 0; y < image.height(); ++y) png_write_row(png, image.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

QByteArray EncodeThumbnailPng(const QImage& image) {
    if (image.isNull()) return {};
    const bool direct = image.format() == QImage::Format_BGR888 || image.format() == QImage::Format_RGB888;
    const QImage rows = direct ? image : image.convertToFormat(QImage::Format_RGB888);
    // PNG keys are at most 79 Latin-1 characters; the values are taken as Latin-1.
    const QStringList keys = rows.textKeys();
    std::vector<QByteArray> bytes;
    bytes.reserve(size_t(keys.size()) * 2);
    std::vector<png_text> texts;
    for (const QString& key : keys) {
        bytes.push_back(key.left(79).toLatin1());
        bytes.push_back(rows.text(key).toLatin1());
        png_text text{};
        text.compression = PNG_TEXT_COMPRESSION_NONE;
        text.key = bytes[bytes.size() - 2].data();
        text.text = bytes.back().data();
        text.text_length = size_t(bytes.back().size());
        texts.push_back(text);
    }
    QByteArray out;
    out.reserve(qsizetype(rows.width()) * rows.height() + 1024);
    if (!Encode(rows, texts, out)) return {};
    return out;
}

#include "core/JPGImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/CodecSettings.h"
#include "core/Reduction.h"
#include "core/colour/ColourTransform.h"
#include "core/meta/ExifBlock.h"
#include "core/ops/Orient.h"
#include "platform/LastError.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/HostFiles.h"
#include "platform/gdi/AreaScale.h"
#include "platform/gdi/Bitmap.h"

namespace {

// These three words are part of the file format: ReadJpegTexts finds texts by them, so changing
// one makes the texts in files already saved unreadable.
const QString kMaker = QStringLiteral("BELVARESCO");
const QString kDescriptionTag = QStringLiteral("DESCRIPTION");
const QString kAuthorTag = QStringLiteral("AUTHOR");

struct DecodeContext {
    JPGImage* image = nullptr;
    std::unique_ptr<platform::Bitmap> bitmap;
    PictureMetadata metadata;
    std::unique_ptr<colour::CmykConverter> cmyk;
};

// Made at the first row, once the file's profile is known.
void CmykRow(void* context, bool inverted, const uint8_t* cmyk, uint8_t* bgr, unsigned width) {
    auto* ctx = static_cast<DecodeContext*>(context);
    if (!ctx->cmyk) ctx->cmyk = std::make_unique<colour::CmykConverter>(ctx->metadata.icc, inverted);
    ctx->cmyk->Row(cmyk, bgr, width);
}

// The codec writes directly into the bitmap, using the stride reported here to step from row to
// row. Null tells it that no memory could be had.
uint8_t* AllocateBitmap(void* context, unsigned width, unsigned height, size_t* stride) {
    auto* ctx = static_cast<DecodeContext*>(context);
    ctx->bitmap = platform::Bitmap::Create(int(width), int(height));
    if (!ctx->bitmap) return nullptr;
    *stride = ctx->bitmap->Stride();
    return ctx->bitmap->Bits();
}

void TextMarker(void* context, const uint8_t* data, unsigned length) {
    static_cast<DecodeContext*>(context)->image->ReadJpegTexts(data, length);
}

void ExifMarker(void* context, const uint8_t* data, unsigned length) {
    PictureMetadata& meta = static_cast<DecodeContext*>(context)->metadata;
    // The bytes are copied, so they outlive the codec's buffer. If a file has several such
    // markers, the last one counts.
    meta.exif = QByteArray(reinterpret_cast<const char*>(data), qsizetype(length));
    const int orientation = exif::ReadOrientation(data, length);
    // 0 means no usable orientation was found; 1 stands for a picture stored upright.
    meta.orientation = orientation ? orientation : 1;
}

void XmpPacket(void* context, const uint8_t* data, unsigned length) {
    static_cast<DecodeContext*>(context)->metadata.xmp =
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(length));
}

void IccProfile(void* context, const uint8_t* data, unsigned length) {
    static_cast<DecodeContext*>(context)->metadata.icc =
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(length));
}

void KeepDensity(const jpegcodec::DecodeJob& job, PictureMetadata& meta) {
    meta.hasResolution = job.hasDensity;
    meta.resolutionUnit = job.densityUnit;
    meta.xResolution = float(job.xDensity);
    meta.yResolution = float(job.yDensity);
    meta.jpegQuality = uint8_t(job.quality);
    meta.jpegSampling = uint8_t(job.lumaH * 16 + job.lumaV);
}

// A thumbnail's decode, or with `headerOnly` its header alone: the texts and the orientation read.
jpegcodec::DecodeJob ThumbnailJob(bool headerOnly) {
    jpegcodec::DecodeJob job;
    job.headerOnly = headerOnly;
    job.thumbnail = true;
    job.marker = TextMarker;
    job.exif = ExifMarker;
    return job;
}

// The picture's size as shown, after the stored orientation.
void SetSourceSize(PixelBuffer& px, const jpegcodec::DecodeJob& job, int orientation) {
    // A 4000 x 3000 file whose orientation turns it by a quarter is recorded as 3000 x 4000,
    // matching the turned bitmap.
    const bool swap = OrientationTransposes(orientation);
    px.sourceWidth = uint16_t(swap ? job.imageHeight : job.imageWidth);
    px.sourceHeight = uint16_t(swap ? job.imageWidth : job.imageHeight);
}

// Runs one decode on the record's file; the bitmap is left in ctx on success.
bool RunDecode(const std::string& host, jpegcodec::DecodeJob& job, DecodeContext& ctx, int32_t* fileSize) {
    FILE* file = platform::fs::host::OpenPlainStream(host);
    if (!file) return false;
    if (fileSize && fseeko(file, 0, SEEK_END) == 0) {
        const off_t end = ftello(file);
        if (end >= 0) *fileSize = int32_t(end > INT32_MAX ? INT32_MAX : end);
        fseeko(file, 0, SEEK_SET);
    }
    job.file = file;
    job.allocate = AllocateBitmap;
    job.cmykRow = CmykRow;
    job.context = &ctx;
    job.maxMemory = platform::Bitmap::AllocationLimit();
    const bool ok = jpegcodec::Decode(job);
    std::fclose(file);
    // The pixels are sRGB now: the print profile describes nothing held, and a save writes RGB.
    if (job.cmyk) ctx.metadata.icc.clear();
    if (!ok) {
        ctx.bitmap.reset();
        // A picture too large to hold, whatever the allocator said. Decodes run on worker threads too:
        // the cause goes back with the record, never to the screen.
        if (job.allocationFailed) platform::SetLastError(platform::ErrorCode::NotEnoughMemory);
    }
    return ok;
}

// JFIF holds whole dots per inch or centimetre up to 65535; a TIFF's resolution is rounded into it.
void JpegDensity(const PictureMetadata& meta, jpegcodec::EncodeJob& job) {
    if (!meta.hasResolution || meta.resolutionUnit < 0 || meta.resolutionUnit > 2) return;
    // Adding a half and then cutting rounds to the nearest whole: 299.6 becomes 300, while 0.4
    // stays below 1 and is refused. The range test is written as a negation so that a NaN fails it
    // too. Refused values leave the job without a density.
    const float x = meta.xResolution + 0.5f, y = meta.yResolution + 0.5f;
    if (!(x >= 1.0f && x < 65536.0f && y >= 1.0f && y < 65536.0f)) return;
    job.hasDensity = true;
    job.densityUnit = meta.resolutionUnit;
    job.xDensity = unsigned(x);
    job.yDensity = unsigned(y);
}

// What the library writes when it is given no quality.
constexpr int kLibraryQuality = 75;

int QualityFor(int32_t index) {
    switch (index) {
        case 0:
            return 30;
        case 1:
            return 70;
        case 2:
            return 95;
        default:
            return -1;
    }
}

}  // namespace

void JPGImage::ReadJpegTexts(const uint8_t* data, unsigned length) {
    // Two bytes make a character and an odd last byte is dropped: 7 bytes give 3 characters.
    // Markers of other programs are read the same way and then fail the test for the maker's word.
    QString text(int(length / 2), Qt::Uninitialized);
    for (int i = 0; i < text.size(); ++i) text[i] = QChar(char16_t(data[2 * i] | (data[2 * i + 1] << 8)));
    if (!text.startsWith(kMaker)) return;
    const QString rest = text.mid(kMaker.size());
    if (rest.startsWith(kDescriptionTag) && m_description.isEmpty())
        m_description = rest.mid(kDescriptionTag.size());
    if (rest.startsWith(kAuthorTag) && m_author.isEmpty()) m_author = rest.mid(kAuthorTag.size());
}

QByteArray JPGImage::JpegTextMarker(const QString& tag, const QString& text) {
    // A marker's data holds at most 65533 bytes; longer texts are cut rather than refused.
    const int room = 65533 / 2 - kMaker.size() - tag.size();
    // The room is 32766 characters less the maker's 10 and the tag: 32745 for a description (tag
    // of 11), 32750 for an author (tag of 6). These are the two limits in the header, which must
    // change with the words. An empty text still gives a marker with its maker and tag.
    const QString full = kMaker + tag + text.left(room);
    QByteArray bytes(full.size() * 2, Qt::Uninitialized);
    for (int i = 0; i < full.size(); ++i) {
        const char16_t c = full[i].unicode();
        bytes[2 * i] = char(c & 0xff);
        bytes[2 * i + 1] = char(c >> 8);
    }
    return bytes;
}

QByteArray JPGImage::DescriptionMarker() const {
    return JpegTextMarker(kDescriptionTag, m_description);
}

QByteArray JPGImage::AuthorMarker() const {
    return JpegTextMarker(kAuthorTag, m_author);
}

bool JPGImage::DecodePicture(int limitWidth, int limitHeight) {
    jpegcodec::DecodeJob job;
    return DecodeFor(limitWidth, limitHeight, 0, 0, job);
}

namespace {

// The copy held at the size the view shows it (filtered down from libjpeg's scale), rounded up so it
// still covers the fitted zoom; kept at libjpeg's scale when there is no memory for the smaller one.
void FitShownCopy(PixelBuffer& shown, int boxWidth, int boxHeight) {
    const double fit = std::min({double(std::max(boxWidth, 1)) / shown.width,
                                 double(std::max(boxHeight, 1)) / shown.height, 1.0});
    const int w = std::max(1, int(std::ceil(shown.width * fit))), h = std::max(1, int(std::ceil(shown.height * fit)));
    const uint16_t width = shown.width, height = shown.height;
    if (w >= shown.bitmap->Width() || h >= shown.bitmap->Height()) return;
    auto fitted = platform::AreaScaled(*shown.bitmap, w, h);
    if (!fitted) return;
    shown.SetPicture(std::move(fitted));
    shown.width = width;
    shown.height = height;
}

}  // namespace

bool JPGImage::LoadForView(int maxWidth, int maxHeight, int boxWidth, int boxHeight, PixelBuffer& shown) {
    if (m_loaded || !m_exists) return false;
    BeginPictureLoad();
    jpegcodec::DecodeJob job;
    const bool decoded = DecodeFor(maxWidth + 1, maxHeight + 1, std::max(boxWidth, 1), std::max(boxHeight, 1), job);
    // A view as large as the picture held needs all of it: kept as LoadPicture keeps it.
    if (!decoded || job.denom == job.fullDenom) {
        EndPictureLoad(decoded);
        return false;
    }
    const bool transposes = OrientationTransposes(m_pixels->metadata.orientation);
    const uint32_t w = reduction::JpegScaledSize(job.imageWidth, job.fullDenom);
    const uint32_t h = reduction::JpegScaledSize(job.imageHeight, job.fullDenom);
    shown = PixelBuffer();
    shown.SetPicture(std::move(m_pixels->bitmap));
    shown.metadata = std::move(m_pixels->metadata);
    shown.sourceWidth = m_pixels->sourceWidth;
    shown.sourceHeight = m_pixels->sourceHeight;
    shown.width = uint16_t(transposes ? h : w);
    shown.height = uint16_t(transposes ? w : h);
    shown.metadata.heldWidth = shown.width;
    shown.metadata.heldHeight = shown.height;
    shown.camera = m_pixels->camera;
    FitShownCopy(shown, boxWidth, boxHeight);
    m_pixels->SetPicture(nullptr);
    m_pixels->metadata = PictureMetadata();
    m_loadError = platform::ErrorCode::None;
    return true;
}

bool JPGImage::DecodeFor(int limitWidth, int limitHeight, int shownWidth, int shownHeight,
                         jpegcodec::DecodeJob& job) {
    m_pixels->SetPicture(nullptr);
    std::string host;
    if (!HostPath(host)) return false;
    job.limitWidth = uint32_t(std::max(limitWidth, 1));
    job.limitHeight = uint32_t(std::max(limitHeight, 1));
    job.shownWidth = uint32_t(std::max(shownWidth, 0));
    job.shownHeight = uint32_t(std::max(shownHeight, 0));
    job.exif = ExifMarker;
    job.icc = IccProfile;
    job.xmp = XmpPacket;
    DecodeContext ctx;
    ctx.image = this;
    if (!RunDecode(host, job, ctx, nullptr)) return false;
    KeepDensity(job, ctx.metadata);
    m_pixels->SetPicture(std::move(ctx.bitmap));
    m_pixels->metadata = std::move(ctx.metadata);
    OrientPicture(*this, m_pixels->metadata.orientation);
    SetSourceSize(*m_pixels, job, m_pixels->metadata.orientation);
    return true;
}

bool JPGImage::DecodeThumbnail(int box) {
    m_pixels->SetThumbnail(nullptr);
    std::string host;
    if (!HostPath(host)) return false;
    jpegcodec::DecodeJob job = ThumbnailJob(false);
    job.thumbnailBox = uint32_t(box);
    job.icc = IccProfile;
    job.xmp = XmpPacket;
    DecodeContext ctx;
    ctx.image = this;
    if (!RunDecode(host, job, ctx, &m_fileSize)) return false;
    SetSourceSize(*m_pixels, job, ctx.metadata.orientation);
    m_pixels->SetThumbnail(std::move(ctx.bitmap));
    FitThumbnail(box);
    OrientThumbnail(*this, ctx.metadata.orientation);
    ShowThumbnailColours(ctx.metadata.icc);
    return true;
}

bool JPGImage::ReadHeader() {
    std::string host;
    if (!HostPath(host)) return false;
    jpegcodec::DecodeJob job = ThumbnailJob(true);
    DecodeContext ctx;
    ctx.image = this;
    if (!RunDecode(host, job, ctx, nullptr) || job.imageWidth == 0 || job.imageHeight == 0) return false;
    SetSourceSize(*m_pixels, job, ctx.metadata.orientation);
    return true;
}

bool JPGImage::EncodePicture() {
    const PixelBuffer& px = *m_pixels;
    if (!px.bitmap) return false;
    const QByteArray description = DescriptionMarker();
    const QByteArray author = AuthorMarker();
    platform::fs::AtomicSave save;
    if (!save.Begin(GetPath())) return false;
    jpegcodec::EncodeJob job;
    job.file = save.File();
    job.bits = px.bits;
    job.width = px.width;
    job.height = px.height;
    job.stride = px.stride;
    // Saved over a JPEG, the picture is never coarser than the file was: at least its quality, and its
    // chroma sampling where that is finer than 4:2:0.
    const PictureMetadata& source = px.metadata;
    const int setting = QualityFor(g_jpegQuality);
    job.quality = std::max(setting < 0 ? kLibraryQuality : setting, int(source.jpegQuality));
    const int lumaH = source.jpegSampling >> 4, lumaV = source.jpegSampling & 15;
    if (lumaH >= 1 && lumaV >= 1 && lumaH * lumaV < 4) {
        job.lumaH = lumaH;
        job.lumaV = lumaV;
    }
    job.description = reinterpret_cast<const uint8_t*>(description.constData());
    job.descriptionLength = unsigned(description.size());
    job.author = reinterpret_cast<const uint8_t*>(author.constData());
    job.authorLength = unsigned(author.size());
    const PictureMetadata& meta = px.metadata;
    const QByteArray exifData = meta.ExifToSave(px.width, px.height);
    job.exif = reinterpret_cast<const uint8_t*>(exifData.constData());
    job.exifLength = unsigned(exifData.size());
    job.icc = reinterpret_cast<const uint8_t*>(meta.icc.constData());
    job.iccLength = unsigned(meta.icc.size());
    const QByteArray xmpPacket = meta.XmpToSave(px.width, px.height);
    job.xmp = reinterpret_cast<const uint8_t*>(xmpPacket.constData());
    job.xmpLength = unsigned(xmpPacket.size());
    JpegDensity(meta, job);
    if (!jpegcodec::Encode(job)) return false;
    return save.Commit();
}

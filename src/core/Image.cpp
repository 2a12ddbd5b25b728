#include "core/Image.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include <QImageReader>

#include "core/EditHistory.h"
#include "core/JPGImage.h"
#include "core/RecordPool.h"
#include "core/Reduction.h"
#include "core/TIFImage.h"
#include "core/TextArchive.h"
#include "core/codec/ExtraFormats.h"
#include "core/colour/ColourTransform.h"
#include "core/ops/Orient.h"
#include "platform/LastError.h"
#include "platform/Logging.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DevicePaths.h"
#include "platform/gdi/StretchCopy.h"
#include "platform/shell/PictureLoader.h"

Image::Image() = default;

void* Image::operator new(size_t size) {
    return recordpool::Allocate(size);
}

void Image::operator delete(void* block, size_t size) {
    recordpool::Free(block, size);
}

Image::~Image() = default;

namespace {

// The extension in small letters. Nearly all are already (a folder scan's types are): those are kept
// as they are, shared, without the general lowering, which costs more than the rest of a record.
QString LowerType(const QString& extension) {
    for (const QChar c : extension) {
        if (c.unicode() >= 0x80 || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) return extension.toLower();
    }
    return extension;
}

// `type` in small letters.
std::unique_ptr<Image> RecordForType(const QString& type) {
    if (type == QLatin1String("jpg") || type == QLatin1String("jpeg")) return std::make_unique<JPGImage>();
    if (type == QLatin1String("tif") || type == QLatin1String("tiff")) return std::make_unique<TIFImage>();
    return std::make_unique<Image>();
}

}  // namespace

std::unique_ptr<Image> Image::CreateImageForType(const QString& extension) {
    return RecordForType(LowerType(extension));
}

std::unique_ptr<Image> Image::CreateForFile(const QString& name, const QString& folder,
                                            const QString& extension) {
    const QString type = LowerType(extension);  // once: folder scans make records by the hundred thousand
    std::unique_ptr<Image> image = RecordForType(type);
    image->m_name = name;
    image->m_folder = folder;
    image->m_type = type;
    image->m_exists = true;
    return image;
}

void Image::SetLocation(const QString& name, const QString& folder) {
    m_name = name;
    m_folder = folder;
}

void Image::GetLocation(QString& name, QString& folder) const {
    name = m_name;
    folder = m_folder;
}

void Image::SetType(const QString& extension) {
    m_type = LowerType(extension);
}

QString Image::GetPath() const {
    return m_folder + QLatin1Char('\\') + m_name;
}

bool Image::HostPath(std::string& path) const {
    return platform::fs::ToHostPath(GetPath(), path);
}

bool Image::Serialize(TextArchive& archive) {
    // The order of this list is the order in the album file, for reading and writing alike. A read
    // that fails midway leaves the earlier texts already replaced.
    QString* texts[] = {&m_name, &m_folder, &m_type, &m_description, &m_author};
    for (QString* text : texts) {
        if (archive.IsStoring() ? !archive.WriteText(*text) : !archive.ReadText(*text)) return false;
    }
    return true;
}

bool Image::LoadPicture(int maxWidth, int maxHeight) {
    if (!m_exists) return false;
    BeginPictureLoad();
    return EndPictureLoad(DecodePicture(maxWidth + 1, maxHeight + 1));
}

bool Image::LoadForView(int maxWidth, int maxHeight, int, int, PixelBuffer&) {
    if (!m_loaded) LoadPicture(maxWidth, maxHeight);
    return false;
}

void Image::BeginPictureLoad() {
    m_pixels->metadata = PictureMetadata();
    platform::SetLastError(platform::ErrorCode::None);
    m_history.reset();
}

bool Image::EndPictureLoad(bool decoded) {
    if (!decoded) {
        NoteDecodeFailure("picture");
        m_pixels->SetPicture(nullptr);
        m_exists = false;
        m_loaded = false;
        m_modified = false;
        return false;
    }
    m_loaded = true;
    m_modified = false;
    m_loadError = platform::ErrorCode::None;
    m_reduced = m_pixels->width != m_pixels->sourceWidth || m_pixels->height != m_pixels->sourceHeight;
    m_pixels->metadata.heldWidth = m_pixels->width;
    m_pixels->metadata.heldHeight = m_pixels->height;
    return true;
}

bool Image::LoadThumbnail(int box) {
    if (!m_exists) return false;
    platform::SetLastError(platform::ErrorCode::None);
    box = std::clamp(box, 1, 4096);
    if (!DecodeThumbnail(box)) {
        NoteDecodeFailure("thumbnail");
        m_exists = false;
        return false;
    }
    UpdateFileSize();
    ReadCamera();
    m_thumbnailLoaded = true;
    m_thumbnailEvicted = false;
    m_thumbnailBox = uint16_t(box);
    return true;
}

void Image::ReadCamera() {
    std::string host;
    m_pixels->camera = HostPath(host) ? ReadCameraData(host) : nullptr;
}

void Image::AdoptThumbnail(Image& made) {
    ShareThumbnail(made);
    made.m_pixels->SetThumbnail(nullptr);
}

void Image::ShareThumbnail(const Image& made) {
    m_fileSize = made.m_fileSize;
    if (!made.m_thumbnailLoaded) {
        if (!made.m_exists) {
            m_exists = false;
            m_loadError = made.m_loadError;
        }
        return;
    }
    m_pixels->SetThumbnail(made.m_pixels->thumbBitmap);
    m_pixels->sourceWidth = made.m_pixels->sourceWidth;
    m_pixels->sourceHeight = made.m_pixels->sourceHeight;
    m_pixels->camera = made.m_pixels->camera;
    // As the decoder itself fills them: only texts the record does not have yet.
    if (m_description.isEmpty()) m_description = made.m_description;
    if (m_author.isEmpty()) m_author = made.m_author;
    m_thumbnailLoaded = true;
    m_thumbnailEvicted = false;
    m_thumbnailBox = made.m_thumbnailBox;
}

// The file is written once the encoding succeeds: that is what the save reports. A thumbnail that
// cannot be read back afterwards shows on the record, not as a failed save.
void Image::AdoptPicture(Image& made) {
    PixelBuffer& from = *made.m_pixels;
    PixelBuffer& to = *m_pixels;
    to.SetPicture(std::move(from.bitmap));
    from.SetPicture(nullptr);
    to.sourceWidth = from.sourceWidth;
    to.sourceHeight = from.sourceHeight;
    to.metadata = std::move(from.metadata);
    if (made.m_fileSize > 0) m_fileSize = made.m_fileSize;
    if (m_description.isEmpty()) m_description = made.m_description;
    if (m_author.isEmpty()) m_author = made.m_author;
    m_loaded = made.m_loaded;
    m_modified = false;
    m_reduced = made.m_reduced;
    m_history.reset();
}

// The file now holds the picture as it is: it has no unsaved changes, and its steps stay undoable.
bool Image::SavePicture() {
    if (!EncodePicture()) return false;
    NoteSaved();
    return true;
}

void Image::NoteSaved() {
    m_modified = false;
    if (m_history) m_history->MarkSaved();
    LoadThumbnail(m_thumbnailBox);
}

size_t Image::HeldBytes() const {
    const size_t picture = m_pixels->bitmap ? m_pixels->bitmap->ByteSize() : 0;
    return picture + (m_history ? m_history->Bytes() : 0);
}

void Image::ReleasePicture() {
    m_history.reset();
    if (!m_pixels->bitmap) return;
    m_pixels->SetPicture(nullptr);
    m_loaded = false;
    m_modified = false;
    m_reduced = false;
}

bool Image::CanSaveInPlace() const {
    return m_type == QLatin1String("bmp") && !m_reduced;
}

// The album only marks the picture missing; the record keeps the cause for the view, and the log says
// which file and what failed. A decoder that rejects the data sets no cause of its own.
void Image::NoteDecodeFailure(const char* what) {
    m_loadError = platform::LastError();
    if (m_loadError == platform::ErrorCode::None) m_loadError = platform::ErrorCode::InvalidParameter;
    std::string host;
    if (!HostPath(host)) host = (m_folder + QLatin1Char('\\') + m_name).toStdString();
    if (m_loadError == platform::ErrorCode::InvalidParameter)
        qCInfo(lcCore, "cannot decode the %s of %s", what, host.c_str());
    else
        qCInfo(lcCore, "cannot decode the %s of %s: %s", what, host.c_str(),
               qUtf8Printable(platform::LastErrorText()));
}

void Image::UpdateFileSize() {
    std::string host;
    if (!HostPath(host)) return;
    // Asked of the folder, not the file: opening a pipe named like a picture would wait for a writer.
    struct stat st;
    if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    // The field is 32 bits and signed, so a 3 GB file is recorded as 2147483647 bytes instead of a
    // negative size. When the file cannot be examined, the former size stays.
    m_fileSize = int32_t(st.st_size > INT32_MAX ? INT32_MAX : st.st_size);
}

void Image::FitThumbnail(int box) {
    PixelBuffer& px = *m_pixels;
    if (!px.thumbBitmap) return;
    // Single precision and truncation, as the thumbnails were always sized.
    const float a = float(box) / float(px.thumbHeight);
    const float b = float(box) / float(px.thumbWidth);
    float scale = a < b ? a : b;
    if (scale >= 1.0f) scale = 1.0f;
    int newHeight = int(float(px.thumbHeight) * scale);
    int newWidth = int(float(px.thumbWidth) * scale);
    if (newHeight == 0) newHeight = 1;
    if (newWidth == 0) newWidth = 1;
    if (newWidth == px.thumbWidth && newHeight == px.thumbHeight) return;
    // Thumbnails are made on worker threads: a failure here is logged, never shown.
    auto fitted = platform::Bitmap::Create(newWidth, newHeight);
    if (!fitted) {
        qCWarning(lcCore, "cannot fit a thumbnail of %s: %s", qUtf8Printable(GetPath()),
                  qUtf8Printable(platform::LastErrorText()));
        return;
    }
    platform::StretchCopy(*fitted, 0, 0, newWidth, newHeight, *px.thumbBitmap, 0, 0, px.thumbWidth,
                          px.thumbHeight);
    px.SetThumbnail(std::move(fitted));
}

void Image::HandPixelsTo(Image& to) {
    // Contents are swapped because m_pixels points into the record itself and cannot change. What
    // `to` held comes here and is let go by the reset. The flags do not travel, so m_loaded and
    // the others are the caller's to set on both records.
    std::swap(*to.m_pixels, *m_pixels);
    *m_pixels = PixelBuffer();
}

bool Image::SaveAs(Image& old, Image& target) {
    target.m_description = old.m_description;
    target.m_author = old.m_author;
    target.m_fileSize = old.m_fileSize;
    target.m_exists = old.m_exists;
    target.m_loaded = old.m_loaded;
    target.m_thumbnailLoaded = old.m_thumbnailLoaded;
    target.m_modified = false;  // and not reduced: the new file holds exactly this picture
    // Only the full picture moves: saving replaces the target's thumbnail, and on failure the old
    // record must still have its own.
    PixelBuffer& from = *old.m_pixels;
    PixelBuffer& to = *target.m_pixels;
    target.m_thumbnailBox = old.m_thumbnailBox;
    to.sourceWidth = from.sourceWidth;
    to.sourceHeight = from.sourceHeight;
    to.metadata = from.metadata;
    // A new file is written as the settings say, whatever the old one held.
    to.metadata.jpegQuality = 0;
    to.metadata.jpegSampling = 0;
    to.SetPicture(std::move(from.bitmap));
    from.SetPicture(nullptr);
    target.m_history = std::move(old.m_history);
    // A message box while the file is written lets the windows repaint: the old record must not
    // claim a picture it has lent.
    const bool wasLoaded = old.m_loaded;
    old.m_loaded = false;
    if (target.SavePicture()) return true;
    old.m_history = std::move(target.m_history);
    from.SetPicture(std::move(to.bitmap));
    to.SetPicture(nullptr);
    old.m_loaded = wasLoaded;
    target.m_loaded = false;
    return false;
}

namespace {

// Reduced by the full-picture divisor of the limits, as the loader's pictures always were.
std::unique_ptr<platform::Bitmap> ReduceToLimits(std::unique_ptr<platform::Bitmap> loaded, int limitWidth,
                                                 int limitHeight) {
    const uint32_t w = loaded->Width();
    const uint32_t h = loaded->Height();
    const uint32_t d =
        reduction::Divisor(w, h, uint32_t(std::max(limitWidth, 1)), uint32_t(std::max(limitHeight, 1)));
    if (d <= 1) return loaded;
    auto reduced = platform::Bitmap::Create(int(w / d), int(h / d));
    if (!reduced) return nullptr;
    platform::StretchCopy(*reduced, 0, 0, reduced->Width(), reduced->Height(), *loaded, 0, 0, int(w), int(h));
    return reduced;
}

}  // namespace

extraformats::Kind Image::ExtraKind(bool byContent) const {
    if (!byContent && !extraformats::IsExtraType(m_type)) return extraformats::Kind::None;
    std::string host;
    if (!HostPath(host)) return extraformats::Kind::None;
    return extraformats::KindOfFile(host, m_type);
}

bool Image::DecodeExtra(extraformats::Kind kind, bool thumbnail, extraformats::Decoded& out,
                        int thumbnailBox) const {
    std::string host;
    if (!HostPath(host)) return false;
    extraformats::Request request;
    request.thumbnail = thumbnail;
    request.thumbnailSide = thumbnailBox;
    if (extraformats::DecodeFile(host, kind, request, out)) return true;
    std::string shown = host;
    qCInfo(lcCore, "cannot decode %s: %s", shown.c_str(), out.reason.c_str());
    return false;
}

void Image::ShowThumbnailColours(const QByteArray& icc) {
    if (!m_pixels->thumbBitmap) return;
    if (auto transform = m_thumbnailInSrgb ? colour::ToSrgb(icc) : colour::ToDisplay(icc))
        transform->Apply(*m_pixels->thumbBitmap);
}

bool Image::ReadHeader() {
    std::string host;
    if (!HostPath(host)) return false;
    // Qt's readers tell the size from the header; formats it has no reader for give none.
    QImageReader reader(QString::fromStdString(host));
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!size.isValid() || size.width() > 65535 || size.height() > 65535) return false;
    if (reader.transformation() & QImageIOHandler::TransformationRotate90) size.transpose();
    m_pixels->sourceWidth = uint16_t(size.width());
    m_pixels->sourceHeight = uint16_t(size.height());
    return true;
}

bool Image::DecodePicture(int limitWidth, int limitHeight) {
    m_pixels->SetPicture(nullptr);
    extraformats::Kind kind = ExtraKind(false);
    std::unique_ptr<platform::Bitmap> loaded;
    if (kind == extraformats::Kind::None) {
        int frames = 1;
        loaded = platform::shell::LoadImageFile(GetPath(), &m_pixels->metadata.icc, &frames);
        m_pixels->metadata.frameCount = uint16_t(std::clamp(frames, 1, 65535));
        // A HEIF or JPEG XL file under another name is still what its first bytes say.
        if (!loaded && platform::LastError() != platform::ErrorCode::NotEnoughMemory) kind = ExtraKind(true);
    }
    extraformats::Decoded extra;
    if (kind != extraformats::Kind::None) {
        if (!DecodeExtra(kind, false, extra)) return false;
        loaded = std::move(extra.bitmap);
        m_pixels->metadata.icc = extra.icc;
        m_pixels->metadata.sensorWidth = uint16_t(std::min<uint32_t>(extra.sensorWidth, 65535));
        m_pixels->metadata.sensorHeight = uint16_t(std::min<uint32_t>(extra.sensorHeight, 65535));
    }
    if (!loaded) return false;
    const bool transposes = OrientationTransposes(extra.orientation);
    const uint32_t w = transposes ? loaded->Height() : loaded->Width();
    const uint32_t h = transposes ? loaded->Width() : loaded->Height();
    loaded = ReduceToLimits(std::move(loaded), transposes ? limitHeight : limitWidth,
                            transposes ? limitWidth : limitHeight);
    if (!loaded) return false;
    m_pixels->SetPicture(std::move(loaded));
    OrientPicture(*this, extra.orientation);
    m_pixels->sourceWidth = uint16_t(w);
    m_pixels->sourceHeight = uint16_t(h);
    return true;
}

bool Image::DecodeThumbnail(int box) {
    m_pixels->SetThumbnail(nullptr);
    extraformats::Kind kind = ExtraKind(false);
    std::unique_ptr<platform::Bitmap> loaded;
    QByteArray icc;
    if (kind == extraformats::Kind::None) {
        loaded = platform::shell::LoadImageFile(GetPath(), &icc);
        if (!loaded && platform::LastError() != platform::ErrorCode::NotEnoughMemory) kind = ExtraKind(true);
        if (loaded) {
            m_pixels->sourceWidth = loaded->Width();
            m_pixels->sourceHeight = loaded->Height();
        }
    }
    extraformats::Decoded extra;
    if (kind != extraformats::Kind::None) {
        if (!DecodeExtra(kind, true, extra, box)) return false;
        loaded = std::move(extra.bitmap);
        icc = extra.icc;
        m_pixels->sourceWidth = uint16_t(std::min<uint32_t>(extra.sourceWidth, 65535));
        m_pixels->sourceHeight = uint16_t(std::min<uint32_t>(extra.sourceHeight, 65535));
    }
    if (!loaded) return false;
    m_pixels->SetThumbnail(std::move(loaded));
    FitThumbnail(box);
    OrientThumbnail(*this, extra.orientation);
    ShowThumbnailColours(icc);
    return true;
}

namespace {

// Low byte first whatever the host's byte order, as BMP headers require: 24 is stored as 18 00 in
// hexadecimal.
void Put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

bool Image::EncodePicture() {
    const PixelBuffer& px = *m_pixels;
    if (!m_loaded || !px.bitmap || m_type != QLatin1String("bmp")) return false;
    // Rows are written as they lie in memory, padding included, so the stride must be BMP's own
    // row length: three bytes a pixel rounded up to a multiple of 4, or 16 bytes for a width of 5.
    // The sum is made in 64 bits because the header's size fields hold 32 and would wrap
    // unnoticed.
    const uint64_t imageSize = uint64_t(px.stride) * px.height;
    if (54 + imageSize > UINT32_MAX) {
        platform::SetLastError(platform::ErrorCode::InvalidParameter);
        return false;
    }
    uint8_t header[54] = {};
    header[0] = 'B';
    header[1] = 'M';
    Put32(header + 2, uint32_t(54 + imageSize));
    Put32(header + 10, 54);
    Put32(header + 14, 40);
    Put32(header + 18, px.width);
    // A negative height marks the rows as running from top to bottom, so they need no flipping:
    // 600 rows are stored as -600.
    Put32(header + 22, uint32_t(-int32_t(px.height)));
    Put16(header + 26, 1);
    Put16(header + 28, 24);
    Put32(header + 34, uint32_t(imageSize));
    platform::fs::AtomicSave save;
    if (!save.Begin(GetPath())) return false;
    if (std::fwrite(header, 1, sizeof header, save.File()) != sizeof header) return false;
    if (std::fwrite(px.bits, 1, size_t(imageSize), save.File()) != size_t(imageSize)) return false;
    return save.Commit();
}

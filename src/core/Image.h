#pragma once

#include <QString>
#include <memory>
#include <string>

#include "core/LazyPixels.h"
#include "core/PixelBuffer.h"
#include "platform/LastError.h"

class EditHistory;
class TextArchive;

namespace extraformats {
enum class Kind;
struct Decoded;
}  // namespace extraformats

// One picture of an album: where its file is, the two texts the user attaches to it, and its decoded
// pixels. The subclasses differ only in the three format operations.
class Image {
public:
    Image();
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    // Records come from a pool of their own (see RecordPool.h); the destructor is virtual, so every
    // class of record is given back with its own size.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);

    // "Image", "TIFImage" or "JPGImage": the class name stored in album files.
    virtual const char* ClassName() const { return "Image"; }
    virtual int Schema() const { return 2; }

    // Reads or writes the five texts; false when reading runs out of data.
    virtual bool Serialize(TextArchive& archive);

    // The record a file of this extension gets: jpg/jpeg JPGImage, tif/tiff TIFImage, else Image.
    static std::unique_ptr<Image> CreateImageForType(const QString& extension);
    // The record a picture file gets when it joins an album: class and type from the extension,
    // located, and marked present.
    static std::unique_ptr<Image> CreateForFile(const QString& name, const QString& folder,
                                                const QString& extension);

    void SetLocation(const QString& name, const QString& folder);
    void GetLocation(QString& name, QString& folder) const;
    const QString& GetName() const { return m_name; }
    const QString& GetFolder() const { return m_folder; }
    const QString& GetType() const { return m_type; }
    const QString& GetDescription() const { return m_description; }
    const QString& GetAuthor() const { return m_author; }
    void SetType(const QString& extension);
    void SetDescription(const QString& text) { m_description = text; }
    void SetAuthor(const QString& text) { m_author = text; }
    // m_folder + "\" + m_name
    QString GetPath() const;
    // The characters of the five texts together: what sizes a record's stored and listed forms.
    size_t TextLength() const {
        return size_t(m_name.size() + m_folder.size() + m_type.size() + m_description.size() +
                      m_author.size());
    }

    bool LoadPicture(int maxWidth, int maxHeight);
    // LoadPicture for a view of boxWidth x boxHeight pixels that shows the whole picture: a format
    // that decodes reduced (JPEG) gives a picture larger than the view to `shown` instead, decoded as
    // reduced as it can be while still covering the fitted picture and then filtered to the fitted
    // size (rounded up), and the record holds no picture. Its
    // width and height in `shown` stay those of the picture LoadPicture would hold, only the bitmap
    // is smaller, so sizes, zoom and pan are the real picture's. True for that; false when the record
    // decoded as LoadPicture does (the whole picture held, or the failure noted), or already holds
    // its picture.
    virtual bool LoadForView(int maxWidth, int maxHeight, int boxWidth, int boxHeight, PixelBuffer& shown);
    // A thumbnail fits in a square of this many pixels: the device's; a larger grid asks for more.
    static constexpr int kThumbnailBox = 50;
    bool LoadThumbnail(int box = kThumbnailBox);
    // Reads the file's camera data (EXIF, XMP) into m_pixels->camera; LoadThumbnail does it too.
    void ReadCamera();
    bool SavePicture();
    void ReleasePicture();
    void UpdateFileSize();
    void FitThumbnail(int box = kThumbnailBox);
    // The picture's size as shown and the file's texts, from its header alone (no pixel decoded);
    // false where the format's header cannot tell the size.
    virtual bool ReadHeader();

    // Whether "Save Image" may write the picture back over its own file: there is a writer for the
    // file's format and the picture held is all the file holds (not reduced while it was decoded,
    // not one page of several). Otherwise saving goes through "Save Image As...".
    virtual bool CanSaveInPlace() const;
    // Takes what LoadThumbnail made on `made`, a fresh record of the same file (a worker's or the
    // cache's): the thumbnail, the source size, the file size, the file's texts where this record has
    // none, or the mark that the file cannot be decoded.
    void AdoptThumbnail(Image& made);
    // The same, `made` keeping its thumbnail: both records then hold the one bitmap.
    void ShareThumbnail(const Image& made);
    // The same for what LoadPicture made on `made`: the full picture with its size and metadata, and the
    // file's texts where this record has none. The record's thumbnail stays.
    void AdoptPicture(Image& made);

    // A decoded picture whose changes are not in its file yet.
    bool HasUnsavedChanges() const { return m_loaded && m_modified; }
    // Memory the picture holds beyond its record: the full picture and its edit history.
    size_t HeldBytes() const;

    // Moves both bitmaps and all size fields to `to`, leaving this buffer empty.
    void HandPixelsTo(Image& to);

    // "Save Image As...": `target` is a fresh record located at the new file, of the class of the
    // chosen format. It takes the picture and the record's values (texts, size, flags; not
    // modified) and saves itself. On success it owns the pixels and shows the new file's
    // thumbnail; on failure the picture goes back and `old` is exactly as before. The two records
    // never hold the same pixel memory once it returns.
    static bool SaveAs(Image& old, Image& target);

    LazyPixels m_pixels;
    QString m_name;
    QString m_folder;
    QString m_type;
    QString m_description;
    QString m_author;
    int32_t m_fileSize = 0;
    bool m_exists = false;
    bool m_loaded = false;
    bool m_thumbnailLoaded = false;
    bool m_modified = false;
    // The full picture held was made smaller than the file's while it was decoded.
    bool m_reduced = false;
    // The box the thumbnail held was made for: a save makes it again for the same one.
    uint16_t m_thumbnailBox = kThumbnailBox;
    // The thumbnail's pixels go to sRGB rather than the screen's colours: they are kept for other
    // programs, and turned for the screen afterwards.
    bool m_thumbnailInSrgb = false;
    // The thumbnail was let go to keep the album's thumbnails within their memory: it was made once,
    // so a view that shows the record again takes it back from the cache at once.
    bool m_thumbnailEvicted = false;
    // Why the last decode failed: None while the file decodes, FileNotFound, AccessDenied,
    // NotEnoughMemory, NotPlainFile, ... and InvalidParameter for data that is no such picture. Set on
    // whichever thread decoded; only the interface thread tells the user.
    platform::ErrorCode m_loadError = platform::ErrorCode::None;
    // The steps of the edits since the picture was decoded; null before the first.
    std::unique_ptr<EditHistory> m_history;

protected:
    // LoadPicture's steps around the decode: the record made ready for it, then the record as the
    // decode left it (the whole picture held, or the failure noted); returns `decoded`.
    void BeginPictureLoad();
    bool EndPictureLoad(bool decoded);
    // The bookkeeping of a save that wrote the picture held: unmodified, and the thumbnail read again.
    void NoteSaved();
    // The file's host path; false when the device path cannot be mapped.
    bool HostPath(std::string& path) const;
    void NoteDecodeFailure(const char* what);

    // The format read through its own library (HEIF, JPEG XL, RAW) this record's file is, by its
    // extension or, with `byContent`, by its first bytes whatever its name; Kind::None otherwise.
    extraformats::Kind ExtraKind(bool byContent) const;
    bool DecodeExtra(extraformats::Kind kind, bool thumbnail, extraformats::Decoded& out,
                     int thumbnailBox = kThumbnailBox) const;
    // Thumbnails are only ever shown: their pixels go to the screen's colours once they are made.
    void ShowThumbnailColours(const QByteArray& icc);

    virtual bool DecodePicture(int limitWidth, int limitHeight);
    virtual bool DecodeThumbnail(int box);
    virtual bool EncodePicture();
};

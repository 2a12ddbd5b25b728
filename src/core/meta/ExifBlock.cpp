#include "core/meta/ExifBlock.h"

#include <cstring>

namespace exif {

namespace {

constexpr size_t kHeader = 6;  // "Exif\0\0"
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kThumbnailOffsetTag = 0x0201;
constexpr uint16_t kThumbnailLengthTag = 0x0202;
constexpr uint16_t kImageWidthTag = 0x0100;
constexpr uint16_t kImageLengthTag = 0x0101;
constexpr uint16_t kExifIfdTag = 0x8769;
constexpr uint16_t kPixelXTag = 0xA002;
constexpr uint16_t kPixelYTag = 0xA003;
constexpr uint16_t kDateTimeOriginalTag = 0x9003;
constexpr uint16_t kDateTimeTag = 0x0132;  // IFD0: when the file was last written
constexpr uint16_t kAscii = 2;
constexpr uint32_t kDateLength = 20;  // "YYYY:MM:DD HH:MM:SS" and its NUL
constexpr uint16_t kShort = 3;
constexpr uint16_t kLong = 4;

// The TIFF structure after the header; offsets are relative to its start, as in the format.
class Tiff {
public:
    Tiff(const uint8_t* data, size_t size) {
        // Fourteen bytes are the least that hold the header, the byte order mark and the first
        // IFD's offset. Each early return leaves ok_ false.
        if (size < kHeader + 8 || std::memcmp(data, "Exif\0\0", kHeader) != 0) return;
        p_ = data + kHeader;
        n_ = size - kHeader;
        if (p_[0] == 'I' && p_[1] == 'I')
            little_ = true;
        else if (!(p_[0] == 'M' && p_[1] == 'M'))
            return;
        uint32_t first = 0;
        if (U16(2) != 42 || !U32(4, first)) return;
        ifd0_ = first;
        ok_ = EntryCount(ifd0_) >= 0;
    }

    bool ok() const { return ok_; }
    bool little() const { return little_; }
    uint32_t ifd0() const { return ifd0_; }

    uint16_t U16(size_t at) const {
        if (at > n_ || n_ - at < 2) return 0;
        return little_ ? uint16_t(p_[at] | p_[at + 1] << 8) : uint16_t(p_[at] << 8 | p_[at + 1]);
    }
    bool U32(size_t at, uint32_t& v) const {
        if (at > n_ || n_ - at < 4) return false;
        v = little_ ? uint32_t(p_[at]) | uint32_t(p_[at + 1]) << 8 | uint32_t(p_[at + 2]) << 16 |
                          uint32_t(p_[at + 3]) << 24
                    : uint32_t(p_[at]) << 24 | uint32_t(p_[at + 1]) << 16 | uint32_t(p_[at + 2]) << 8 |
                          uint32_t(p_[at + 3]);
        return true;
    }
    // Entries of the IFD at `at`, -1 when its table and next-IFD link do not fit the block.
    int EntryCount(uint32_t at) const {
        if (at < 8 || at > n_ || n_ - at < 2) return -1;
        const int count = U16(at);
        if ((n_ - at - 2) / 12 < size_t(count) || n_ - at - 2 - 12 * size_t(count) < 4) return -1;
        return count;
    }
    // Offset of the entry with `tag` in the IFD at `at`, 0 when there is none.
    size_t Find(uint32_t at, uint16_t tag) const {
        const int count = EntryCount(at);
        for (int i = 0; i < count; ++i) {
            const size_t entry = at + 2 + 12 * size_t(i);
            if (U16(entry) == tag) return entry;
        }
        return 0;
    }
    // A SHORT or LONG entry's single value.
    bool Value(size_t entry, uint32_t& v) const {
        uint32_t count = 0;
        if (!entry || !U32(entry + 4, count) || count != 1) return false;
        const uint16_t type = U16(entry + 2);
        if (type == kShort) {
            v = U16(entry + 8);
            return true;
        }
        return type == kLong && U32(entry + 8, v);
    }
    size_t NextLink(uint32_t at) const { return at + 2 + 12 * size_t(EntryCount(at)); }
    // `length` bytes at `at`, null when they do not lie inside the block.
    const uint8_t* Bytes(size_t at, size_t length) const {
        return at <= n_ && n_ - at >= length ? p_ + at : nullptr;
    }

private:
    const uint8_t* p_ = nullptr;
    size_t n_ = 0;
    bool little_ = false;
    bool ok_ = false;
    uint32_t ifd0_ = 0;
};

void Put16(uint8_t* p, uint16_t v, bool little) {
    p[little ? 0 : 1] = uint8_t(v);
    p[little ? 1 : 0] = uint8_t(v >> 8);
}

void Put32(uint8_t* p, uint32_t v, bool little) {
    for (int i = 0; i < 4; ++i) p[little ? i : 3 - i] = uint8_t(v >> (8 * i));
}

// A single SHORT or LONG value rewritten in place; a SHORT becomes a LONG (same room) to hold more.
void PutValue(const Tiff& tiff, uint8_t* tiffData, size_t entry, uint32_t value) {
    uint32_t old = 0;
    if (!entry || !tiff.Value(entry, old)) return;
    Put16(tiffData + entry + 2, kLong, tiff.little());
    Put32(tiffData + entry + 8, value, tiff.little());
}

}  // namespace

int ReadOrientation(const uint8_t* data, size_t size) {
    const Tiff tiff(data, size);
    if (!tiff.ok()) return 0;
    const size_t entry = tiff.Find(tiff.ifd0(), kOrientationTag);
    uint32_t v = 0;
    if (!entry || tiff.U16(entry + 2) != kShort || !tiff.Value(entry, v)) return 0;
    return v >= 1 && v <= 8 ? int(v) : 0;
}

QString DateText(const char* text, size_t length) {
    if (!text || length < kDateLength - 1) return {};
    // Digits where the format has them: a camera whose clock was never set writes spaces or zeros.
    static const char kShape[] = "dddd:dd:dd dd:dd:dd";
    for (size_t i = 0; i + 1 < kDateLength; ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return {};
    }
    if (std::memcmp(text, "0000", 4) == 0) return {};
    return QString::fromLatin1(text, int(kDateLength - 1));
}

namespace {

// The date of an ASCII entry, empty when the entry is none.
QString DateAt(const Tiff& tiff, size_t entry) {
    uint32_t count = 0, offset = 0;
    if (!entry || tiff.U16(entry + 2) != kAscii || !tiff.U32(entry + 4, count) || count < kDateLength - 1 ||
        !tiff.U32(entry + 8, offset))
        return {};
    const uint8_t* text = tiff.Bytes(offset, kDateLength - 1);
    return DateText(reinterpret_cast<const char*>(text), text ? kDateLength - 1 : 0);
}

}  // namespace

QString ReadDateTaken(const uint8_t* data, size_t size) {
    const Tiff tiff(data, size);
    if (!tiff.ok()) return {};
    uint32_t exifIfd = 0;
    const size_t pointer = tiff.Find(tiff.ifd0(), kExifIfdTag);
    if (pointer && tiff.Value(pointer, exifIfd) && tiff.EntryCount(exifIfd) >= 0) {
        const QString original = DateAt(tiff, tiff.Find(exifIfd, kDateTimeOriginalTag));
        if (!original.isEmpty()) return original;
    }
    return DateAt(tiff, tiff.Find(tiff.ifd0(), kDateTimeTag));
}

QByteArray WithPixelSize(const QByteArray& block, int width, int height) {
    const auto* data = reinterpret_cast<const uint8_t*>(block.constData());
    const Tiff tiff(data, size_t(block.size()));
    if (!tiff.ok() || width <= 0 || height <= 0) return block;
    QByteArray out = block;
    auto* tiffData = reinterpret_cast<uint8_t*>(out.data()) + kHeader;
    PutValue(tiff, tiffData, tiff.Find(tiff.ifd0(), kImageWidthTag), uint32_t(width));
    PutValue(tiff, tiffData, tiff.Find(tiff.ifd0(), kImageLengthTag), uint32_t(height));
    uint32_t exifIfd = 0;
    const size_t pointer = tiff.Find(tiff.ifd0(), kExifIfdTag);
    if (pointer && tiff.Value(pointer, exifIfd) && tiff.EntryCount(exifIfd) >= 0) {
        PutValue(tiff, tiffData, tiff.Find(exifIfd, kPixelXTag), uint32_t(width));
        PutValue(tiff, tiffData, tiff.Find(exifIfd, kPixelYTag), uint32_t(height));
    }
    return out;
}

QByteArray Upright(const QByteArray& block) {
    const auto* data = reinterpret_cast<const uint8_t*>(block.constData());
    const Tiff tiff(data, size_t(block.size()));
    if (!tiff.ok()) return block;
    QByteArray out = block;
    // data() detaches the copy, so tiff goes on reading the unchanged block while the writes below
    // go to out.
    auto* tiffData = reinterpret_cast<uint8_t*>(out.data()) + kHeader;
    const size_t entry = tiff.Find(tiff.ifd0(), kOrientationTag);
    if (entry && tiff.U16(entry + 2) == kShort) {
        Put16(tiffData + entry + 8, 1, tiff.little());
        Put16(tiffData + entry + 10, 0, tiff.little());
    }
    const size_t link = tiff.NextLink(tiff.ifd0());
    uint32_t ifd1 = 0;
    if (!tiff.U32(link, ifd1) || ifd1 == 0) return out;
    std::memset(tiffData + link, 0, 4);
    // The thumbnail's bytes usually end the block; only then can they go without moving anything.
    uint32_t offset = 0, length = 0;
    // The cut needs a thumbnail that lies behind both IFD tables and ends exactly with the block;
    // otherwise it is just unlinked. In a TIFF part of 1000 bytes, offset 400 and length 600 leave
    // 406 bytes with the header. The sum is 64-bit so that it cannot wrap into a false match.
    if (tiff.EntryCount(ifd1) >= 0 && tiff.Value(tiff.Find(ifd1, kThumbnailOffsetTag), offset) &&
        tiff.Value(tiff.Find(ifd1, kThumbnailLengthTag), length) &&
        offset >= tiff.NextLink(tiff.ifd0()) + 4 && offset >= tiff.NextLink(ifd1) + 4 &&
        uint64_t(offset) + length == uint64_t(block.size()) - kHeader)
        out.truncate(qsizetype(kHeader + offset));
    return out;
}

}  // namespace exif

#include "core/codec/ExtraFormats.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "OrvanelFormats.h"
#include "core/codec/HeifDecoder.h"
#include "core/codec/JxlDecoder.h"
#include "core/codec/RawPreview.h"
#include "platform/LastError.h"
#include "platform/fs/HostFiles.h"

namespace extraformats {

namespace {

// Phones and cameras write these brands; "mif1"/"msf1" are the generic still and sequence brands.
bool IsHeifBrand(const uint8_t* b) {
    static const char* const kBrands[] = {"heic", "heix", "hevc", "hevx", "heim", "heis",
                                          "mif1", "msf1", "avif", "avis", "mif2"};
    for (const char* brand : kBrands)
        if (std::memcmp(b, brand, 4) == 0) return true;
    return false;
}

bool IsHeif(const uint8_t* head, size_t length) {
    if (length < 12 || std::memcmp(head + 4, "ftyp", 4) != 0) return false;
    if (IsHeifBrand(head + 8)) return true;
    // The major brand may be another one with a HEIF brand among the compatible ones.
    const uint32_t boxSize = uint32_t(head[0]) << 24 | uint32_t(head[1]) << 16 | uint32_t(head[2]) << 8 | head[3];
    for (size_t at = 16; at + 4 <= length && at + 4 <= boxSize; at += 4)
        if (IsHeifBrand(head + at)) return true;
    return false;
}

bool IsJxl(const uint8_t* head, size_t length) {
    static const uint8_t kContainer[] = {0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    if (length >= 2 && head[0] == 0xFF && head[1] == 0x0A) return true;
    return length >= sizeof kContainer && std::memcmp(head, kContainer, sizeof kContainer) == 0;
}

const char* const kHeifTypes[] = {"heic", "heif", "hif", "avif"};
const char* const kJxlTypes[] = {"jxl"};
// What LibRaw reads and cameras name their files; DNG is Adobe's and many phones' own.
const char* const kRawTypes[] = {"dng", "cr2", "cr3", "crw", "nef", "nrw", "arw", "srf", "sr2", "raf",
                                 "rw2", "orf", "pef", "srw", "x3f", "3fr", "iiq", "mrw", "rwl", "erf"};

bool Among(const QString& type, const char* const* list, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (type == QLatin1String(list[i])) return true;
    return false;
}

template <size_t N>
bool Among(const QString& type, const char* const (&list)[N]) {
    return Among(type, list, N);
}

// The files a RAW decode may read whole: the largest camera files are a few hundred megabytes.
constexpr size_t kMaxFileBytes = size_t(1) << 30;

}  // namespace

bool Available(Kind kind) {
    switch (kind) {
        case Kind::Heif:
            return ORVANEL_HAVE_HEIF;
        case Kind::Jxl:
            return ORVANEL_HAVE_JXL;
        case Kind::Raw:
            return ORVANEL_HAVE_RAW;
        case Kind::None:
            break;
    }
    return false;
}

Kind KindOf(const uint8_t* head, size_t length, const QString& extension) {
    const QString type = extension.toLower();
    Kind kind = Kind::None;
    if (IsHeif(head, length))
        kind = Kind::Heif;
    else if (IsJxl(head, length))
        kind = Kind::Jxl;
    else if (Among(type, kRawTypes))
        kind = Kind::Raw;
    return Available(kind) ? kind : Kind::None;
}

Kind KindOfFile(const std::string& host, const QString& extension) {
    const int fd = platform::fs::host::OpenPlainFile(host);
    if (fd < 0) return Kind::None;
    uint8_t head[64];
    ssize_t n;
    do {
        n = ::read(fd, head, sizeof head);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    return KindOf(head, n > 0 ? size_t(n) : 0, extension);
}

bool IsExtraType(const QString& extension) {
    const QString type = extension.toLower();
    return (Available(Kind::Heif) && Among(type, kHeifTypes)) || (Available(Kind::Jxl) && Among(type, kJxlTypes)) ||
           (Available(Kind::Raw) && Among(type, kRawTypes));
}

const char* const* Extensions(size_t& count) {
    static const char* list[std::size(kHeifTypes) + std::size(kJxlTypes) + std::size(kRawTypes)];
    static size_t n = [] {
        size_t k = 0;
        if (Available(Kind::Heif))
            for (const char* t : kHeifTypes) list[k++] = t;
        if (Available(Kind::Jxl))
            for (const char* t : kJxlTypes) list[k++] = t;
        if (Available(Kind::Raw))
            for (const char* t : kRawTypes) list[k++] = t;
        return k;
    }();
    count = n;
    return list;
}

bool FitsBitmap(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && width <= 65535 && height <= 65535 &&
           platform::Bitmap::StrideFor(size_t(width)) * height <= platform::Bitmap::AllocationLimit();
}

std::unique_ptr<platform::Bitmap> BitmapFromRgb(const uint8_t* rgb, int width, int height, size_t stride,
                                                int channels) {
    auto bitmap = platform::Bitmap::Create(width, height);
    if (!bitmap) return nullptr;
    for (int y = 0; y < height; ++y) {
        const uint8_t* s = rgb + size_t(y) * stride;
        uint8_t* d = bitmap->Row(y);
        for (int x = 0; x < width; ++x, s += channels, d += 3) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
    return bitmap;
}

bool DecodeBytes(const uint8_t* data, size_t size, Kind kind, const Request& request, Decoded& out) {
    out = Decoded();
    bool ok = false;
    switch (kind) {
        case Kind::Heif:
            ok = heif::Decode(data, size, request, out);
            break;
        case Kind::Jxl:
            ok = jxl::Decode(data, size, request, out);
            break;
        case Kind::Raw:
            ok = raw::Decode(data, size, request, out);
            break;
        case Kind::None:
            out.reason = "not a picture";
            break;
    }
    if (!ok) {
        out.bitmap.reset();
        if (out.reason.empty()) out.reason = "damaged or unsupported picture data";
        if (platform::LastError() != platform::ErrorCode::NotEnoughMemory)
            platform::SetLastError(platform::ErrorCode::InvalidParameter);
    }
    return ok;
}

bool DecodeFile(const std::string& host, Kind kind, const Request& request, Decoded& out) {
    out = Decoded();
    const int fd = platform::fs::host::OpenPlainFile(host);
    if (fd < 0) {
        out.reason = "cannot open the file";
        return false;
    }
    // A camera file's thumbnail comes from its small embedded JPEG, read alone, where it has one.
    struct stat st;
    if (kind == Kind::Raw && request.thumbnail && ::fstat(fd, &st) == 0 &&
        raw::DecodeSmallPreview(fd, uint64_t(st.st_size), request, out)) {
        ::close(fd);
        return true;
    }
    std::string bytes;
    const bool read = platform::fs::host::ReadAll(fd, kMaxFileBytes, bytes);
    ::close(fd);
    if (!read) {
        out.reason = "cannot read the file";
        platform::SetLastError(platform::ErrorCode::InvalidParameter);
        return false;
    }
    return DecodeBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), kind, request, out);
}

}  // namespace extraformats

#include "core/codec/JpegTransform.h"

#include <turbojpeg.h>

#include <cstring>

namespace jpegtransform {

namespace {

int OperationFor(const QuarterTurn& t) {
    if (t == QuarterTurn()) return TJXOP_NONE;
    if (t == QuarterTurn::Mirror()) return TJXOP_HFLIP;
    if (t == QuarterTurn::TopBottom()) return TJXOP_VFLIP;
    if (t == QuarterTurn{0, 1, 1, 0}) return TJXOP_TRANSPOSE;
    if (t == QuarterTurn{0, -1, -1, 0}) return TJXOP_TRANSVERSE;
    if (t == QuarterTurn::ClockwiseQuarter()) return TJXOP_ROT90;
    if (t == QuarterTurn::Half()) return TJXOP_ROT180;
    return TJXOP_ROT270;
}

// Frees the library's handle and buffer whatever way the transform ends.
struct Library {
    tjhandle handle = tjInitTransform();
    unsigned char* buffer = nullptr;
    ~Library() {
        if (buffer) tjFree(buffer);
        if (handle) tjDestroy(handle);
    }
};

const auto* Bytes(const QByteArray& a) {
    return reinterpret_cast<const unsigned char*>(a.constData());
}

constexpr uint8_t kApp1 = 0xE1, kApp7 = 0xE7, kStartOfScan = 0xDA;

bool IsExif(const char* data, size_t length) {
    return length >= 6 && std::memcmp(data, "Exif\0\0", 6) == 0;
}

void AppendSegment(QByteArray& out, uint8_t marker, const QByteArray& data) {
    const size_t length = size_t(data.size()) + 2;
    const char head[4] = {char(0xFF), char(marker), char(length >> 8), char(length & 0xFF)};
    out.append(head, 4);
    out.append(data);
}

}  // namespace

bool ReadHeader(const QByteArray& jpeg, Header& header) {
    Library lib;
    if (!lib.handle) return false;
    int width = 0, height = 0, subsampling = -1, colourspace = 0;
    if (tjDecompressHeader3(lib.handle, Bytes(jpeg), static_cast<unsigned long>(jpeg.size()), &width, &height,
                            &subsampling, &colourspace) != 0)
        return false;
    if (subsampling < 0 || subsampling >= TJ_NUMSAMP || width <= 0 || height <= 0) return false;
    header.width = width;
    header.height = height;
    header.mcuWidth = tjMCUWidth[subsampling];
    header.mcuHeight = tjMCUHeight[subsampling];
    return true;
}

Trim TrimFor(const QuarterTurn& turn, const Header& header) {
    const int op = OperationFor(turn);
    const bool right = op == TJXOP_HFLIP || op == TJXOP_TRANSVERSE || op == TJXOP_ROT180 || op == TJXOP_ROT270;
    const bool bottom = op == TJXOP_VFLIP || op == TJXOP_TRANSVERSE || op == TJXOP_ROT180 || op == TJXOP_ROT90;
    return {right ? header.width % header.mcuWidth : 0, bottom ? header.height % header.mcuHeight : 0};
}

bool CutOnGrid(const TurnAndCut& change, const Header& header) {
    const bool swaps = change.turn.Swaps();
    const int mcuWidth = swaps ? header.mcuHeight : header.mcuWidth;
    const int mcuHeight = swaps ? header.mcuWidth : header.mcuHeight;
    return change.cut.left % mcuWidth == 0 && change.cut.top % mcuHeight == 0;
}

Result Transform(const QByteArray& jpeg, const TurnAndCut& change, bool trim, QByteArray& out) {
    Header header;
    if (!ReadHeader(jpeg, header) || header.width != change.width || header.height != change.height)
        return Result::NotPossible;
    const bool trims = TrimFor(change.turn, header).Needed();
    if (trims && !trim) return Result::NeedsTrim;
    if (change.Cuts() && (trims || !CutOnGrid(change, header))) return Result::NotPossible;
    tjtransform t;
    std::memset(&t, 0, sizeof t);
    t.op = OperationFor(change.turn);
    // The library judges perfection before trimming: a trimmed turn is asked for as such alone.
    t.options = trims ? TJXOPT_TRIM : TJXOPT_PERFECT;
    if (change.Cuts()) {
        t.options |= TJXOPT_CROP;
        t.r = {change.cut.left, change.cut.top, change.cut.Width(), change.cut.Height()};
    }
    Library lib;
    if (!lib.handle) return Result::NotPossible;
    unsigned long size = 0;
    if (tjTransform(lib.handle, Bytes(jpeg), static_cast<unsigned long>(jpeg.size()), 1, &lib.buffer, &size, &t,
                    0) != 0)
        return Result::NotPossible;
    out = QByteArray(reinterpret_cast<const char*>(lib.buffer), qsizetype(size));
    return Result::Done;
}

QByteArray ReplaceMarkers(const QByteArray& jpeg, const QByteArray& exif, const QByteArray& app7Prefix,
                          const std::vector<QByteArray>& app7) {
    const char* p = jpeg.constData();
    const size_t n = size_t(jpeg.size());
    if (n < 4 || uint8_t(p[0]) != 0xFF || uint8_t(p[1]) != 0xD8) return {};
    QByteArray out(p, 2);
    out.reserve(jpeg.size() + exif.size() + 1024);
    bool exifPlaced = false, textsPlaced = false;
    auto placeTexts = [&] {
        for (const QByteArray& marker : app7) AppendSegment(out, kApp7, marker);
        textsPlaced = true;
    };
    size_t at = 2;
    for (;;) {
        if (at + 4 > n || uint8_t(p[at]) != 0xFF) return {};
        const uint8_t marker = uint8_t(p[at + 1]);
        const bool application = marker >= 0xE0 && marker <= 0xEF;
        if (!application && !textsPlaced) {
            if (!exifPlaced && !exif.isEmpty()) AppendSegment(out, kApp1, exif);
            exifPlaced = true;
            placeTexts();
        }
        if (marker == kStartOfScan) break;
        const size_t length = size_t(uint8_t(p[at + 2])) << 8 | uint8_t(p[at + 3]);
        if (length < 2 || at + 2 + length > n) return {};
        const char* data = p + at + 4;
        const size_t dataLength = length - 2;
        const bool isExif = marker == kApp1 && IsExif(data, dataLength);
        const bool isText = marker == kApp7 && dataLength >= size_t(app7Prefix.size()) &&
                            std::memcmp(data, app7Prefix.constData(), size_t(app7Prefix.size())) == 0;
        if (isExif) {
            if (!exifPlaced && !exif.isEmpty()) AppendSegment(out, kApp1, exif);
            exifPlaced = true;
        } else if (!isText) {
            out.append(p + at, qsizetype(length + 2));
        }
        at += 2 + length;
    }
    out.append(p + at, qsizetype(n - at));
    return out;
}

}  // namespace jpegtransform

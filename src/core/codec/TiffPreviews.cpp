#include "core/codec/TiffPreviews.h"

#include <algorithm>
#include <set>

namespace extraformats::tiffpreviews {

namespace {

constexpr int kMaxIfds = 64;
constexpr int kMaxEntries = 512;
// A frame header lies within the first markers: EXIF and tables come before it.
constexpr size_t kHeadBytes = 128 * 1024;

struct Walker {
    const Reader& read;
    uint64_t fileSize;
    bool big;  // Motorola byte order
    Layout& out;
    std::set<uint64_t> seen;
    std::vector<std::pair<uint64_t, uint64_t>> candidates;  // offset, length

    uint32_t U16(const uint8_t* p) const { return big ? uint32_t(p[0]) << 8 | p[1] : uint32_t(p[1]) << 8 | p[0]; }
    uint32_t U32(const uint8_t* p) const {
        return big ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                   : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }

    // The first value of an entry (SHORT or LONG), and for offset arrays all of them.
    std::vector<uint32_t> Values(const uint8_t* entry) const {
        const uint32_t type = U16(entry + 2), count = U32(entry + 4);
        std::vector<uint32_t> values;
        const size_t unit = type == 3 ? 2 : (type == 4 || type == 13) ? 4 : 0;
        if (!unit || count == 0 || count > 64) return values;
        std::vector<uint8_t> bytes(unit * count);
        if (unit * count <= 4) {
            std::copy_n(entry + 8, unit * count, bytes.begin());
        } else if (!read(U32(entry + 8), bytes.size(), bytes.data())) {
            return values;
        }
        for (uint32_t i = 0; i < count; ++i)
            values.push_back(unit == 2 ? U16(&bytes[i * 2]) : U32(&bytes[i * 4]));
        return values;
    }

    void Ifd(uint64_t offset, bool first) {
        for (int chain = 0; offset && chain < kMaxIfds; ++chain) {
            if (seen.size() >= size_t(kMaxIfds) || !seen.insert(offset).second) return;
            uint8_t countBytes[2];
            if (!read(offset, 2, countBytes)) return;
            const uint32_t count = std::min<uint32_t>(U16(countBytes), kMaxEntries);
            std::vector<uint8_t> entries(size_t(count) * 12 + 4);
            if (!read(offset + 2, entries.size(), entries.data())) return;
            uint32_t jpegOffset = 0, jpegLength = 0, compression = 0;
            std::vector<uint32_t> stripOffsets, stripCounts, subIfds;
            for (uint32_t i = 0; i < count; ++i) {
                const uint8_t* e = &entries[size_t(i) * 12];
                const uint32_t tag = U16(e);
                const std::vector<uint32_t> v = Values(e);
                if (v.empty()) continue;
                switch (tag) {
                    case 0x0103:
                        compression = v[0];
                        break;
                    case 0x0111:
                        stripOffsets = v;
                        break;
                    case 0x0117:
                        stripCounts = v;
                        break;
                    case 0x0112:
                        if (first && chain == 0 && v[0] >= 1 && v[0] <= 8) out.orientation = int(v[0]);
                        break;
                    case 0x0201:
                        jpegOffset = v[0];
                        break;
                    case 0x0202:
                        jpegLength = v[0];
                        break;
                    case 0x014A:  // SubIFDs
                    case 0x8769:  // the EXIF IFD
                        subIfds.insert(subIfds.end(), v.begin(), v.end());
                        break;
                    default:
                        break;
                }
            }
            if (jpegOffset && jpegLength) candidates.push_back({jpegOffset, jpegLength});
            // A preview stored as one JPEG strip (old- or new-style JPEG compression).
            if ((compression == 6 || compression == 7) && stripOffsets.size() == 1 && stripCounts.size() == 1)
                candidates.push_back({stripOffsets[0], stripCounts[0]});
            for (uint32_t sub : subIfds) Ifd(sub, false);
            offset = U32(&entries[size_t(count) * 12]);
        }
    }
};

}  // namespace

bool JpegSize(const uint8_t* data, size_t size, int& width, int& height) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) return false;
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const size_t length = size_t(data[at + 2]) << 8 | data[at + 3];
        // Frame headers: SOF0 ... SOF15 but DHT (C4), JPG (C8) and DAC (CC).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // Lossless frames (C3, C7, CB, CF) are a camera's sensor data, not a picture to show.
            if ((marker & 3) == 3 || at + 9 > size) return false;
            height = int(data[at + 5]) << 8 | data[at + 6];
            width = int(data[at + 7]) << 8 | data[at + 8];
            return width > 0 && height > 0;
        }
        if (marker == 0xDA || length < 2) return false;
        at += 2 + length;
    }
    return false;
}

bool Find(const Reader& read, uint64_t fileSize, Layout& out) {
    out = Layout();
    uint8_t header[8];
    if (fileSize < 8 || !read(0, 8, header)) return false;
    const bool big = header[0] == 'M' && header[1] == 'M';
    if (!big && !(header[0] == 'I' && header[1] == 'I')) return false;
    Walker walker{read, fileSize, big, out, {}, {}};
    // 42 for TIFF; Olympus (0x4F52, 0x5352) and Panasonic (0x55) use their own numbers.
    const uint32_t magic = walker.U16(header + 2);
    if (magic != 42 && magic != 0x4F52 && magic != 0x5352 && magic != 0x55) return false;
    walker.Ifd(walker.U32(header + 4), true);
    std::vector<uint8_t> head;
    for (const auto& [offset, length] : walker.candidates) {
        if (length < 4 || offset >= fileSize || length > fileSize - offset) continue;
        head.resize(size_t(std::min<uint64_t>(length, kHeadBytes)));
        if (!read(offset, head.size(), head.data())) continue;
        Preview p{offset, length, 0, 0};
        if (JpegSize(head.data(), head.size(), p.width, p.height)) out.jpegs.push_back(p);
    }
    return true;
}

}  // namespace extraformats::tiffpreviews

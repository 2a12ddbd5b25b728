#include "album/AlbumArchive.h"

#include <cstring>

#include "album/AlbumTexts.h"
#include "core/Image.h"

namespace {

// Tag words that open an object: null, a new class, or a class number with the top bit set. 0x7FFF
// announces a 32-bit tag, whose own top bit then tells a class from an object.
constexpr uint16_t kNullTag = 0x0000;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000u;

// Maps a class name in the file to a factory. Entries store the index into this table, so a
// reference can create the same class again.
struct AlbumClass {
    const char* name;
    std::unique_ptr<Image> (*create)();
};

// The only classes an album may hold. A stored schema is not checked: older files read the same way.
const AlbumClass kClasses[] = {
    {"Image", [] { return std::make_unique<Image>(); }},
    {"TIFImage", [] { return Image::CreateImageForType(QStringLiteral("tif")); }},
    {"JPGImage", [] { return Image::CreateImageForType(QStringLiteral("jpg")); }},
};
constexpr int kClassCount = int(sizeof kClasses / sizeof kClasses[0]);

// The name points into the file data and has no terminator, so lengths are compared before the
// bytes. Returns -1 for an unknown class.
int FindClass(const char* name, size_t length) {
    for (int i = 0; i < kClassCount; ++i) {
        if (std::strlen(kClasses[i].name) == length && std::memcmp(kClasses[i].name, name, length) == 0)
            return i;
    }
    return -1;
}

// Windows-1252 where it differs from Latin-1; the five unassigned bytes keep their own code points.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Whether the little-endian code units at `p` are those of `text`.
bool SameUnits(const QString& text, const uint8_t* p) {
    // The caller must have checked that twice text.size() bytes are available at p.
    const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (s[i] != char16_t(p[2 * i] | p[2 * i + 1] << 8)) return false;
    }
    return true;
}

}  // namespace

AlbumArchive::AlbumArchive(const uint8_t* data, size_t size) : data_(data), size_(size) {}

AlbumArchive::AlbumArchive(std::string& out) : out_(&out) {}

bool AlbumArchive::Fail(const QString& reason) {
    // The first reason wins, so callers further up can add a general one without hiding the
    // precise cause.
    if (error_.isEmpty()) error_ = reason;
    return false;
}

bool AlbumArchive::Need(size_t bytes) {
    // Comparing with what remains, instead of adding to the position, cannot overflow for a huge
    // request.
    if (bytes <= Remaining()) return true;
    return Fail(albumtext::Text(albumtext::kEndsEarly));
}

bool AlbumArchive::ReadByte(uint8_t& v) {
    if (!Need(1)) return false;
    v = data_[pos_++];
    return true;
}

bool AlbumArchive::ReadWord(uint16_t& v) {
    if (!Need(2)) return false;
    // Low byte first: 34 12 reads as 0x1234, whatever the byte order of the machine.
    v = uint16_t(data_[pos_] | data_[pos_ + 1] << 8);
    pos_ += 2;
    return true;
}

bool AlbumArchive::ReadDword(uint32_t& v) {
    if (!Need(4)) return false;
    v = uint32_t(data_[pos_]) | uint32_t(data_[pos_ + 1]) << 8 | uint32_t(data_[pos_ + 2]) << 16 |
        uint32_t(data_[pos_ + 3]) << 24;
    pos_ += 4;
    return true;
}

void AlbumArchive::PutWord(uint16_t v) {
    out_->push_back(char(v & 0xFF));
    out_->push_back(char(v >> 8));
}

void AlbumArchive::PutDword(uint32_t v) {
    // Low word first, to match ReadDword.
    PutWord(uint16_t(v & 0xFFFF));
    PutWord(uint16_t(v >> 16));
}

// The three length forms; the first 0xFFFE word is the wide-character marker, after which the length
// starts over in the same forms.
bool AlbumArchive::ReadTextLength(uint32_t& length, bool& wide) {
    wide = false;
    for (;;) {
        uint8_t b;
        if (!ReadByte(b)) return false;
        if (b < 0xFF) {
            length = b;
            return true;
        }
        uint16_t w;
        if (!ReadWord(w)) return false;
        // Only the first 0xFFFE is a marker. Once wide is set, the same word is an ordinary length
        // of 65534.
        if (w == 0xFFFE && !wide) {
            wide = true;
            continue;
        }
        if (w < 0xFFFF) {
            length = w;
            return true;
        }
        return ReadDword(length);
    }
}

bool AlbumArchive::ReadText(QString& text) {
    if (IsStoring()) return false;
    bool wide = false;
    uint32_t length = 0;
    if (!ReadTextLength(length, wide)) return false;
    // Widened before doubling, so that with a 64-bit size_t a length of 0x80000000 does not wrap
    // to 0 and slip past the check below.
    const size_t bytes = wide ? size_t(length) * 2 : size_t(length);
    if (bytes > Remaining()) return Fail(albumtext::Text(albumtext::kTextTooLong));
    const uint8_t* p = data_ + pos_;
    // Moved on before the text is decoded, so the early returns below also leave the position
    // behind it.
    pos_ += bytes;
    if (length == 0) {
        text.clear();
        return true;
    }
    // Folders and types repeat from picture to picture: share the text instead of holding it again.
    if (wide) {
        for (const QString& recent : recent_) {
            if (recent.size() == qsizetype(length) && SameUnits(recent, p)) {
                text = recent;
                return true;
            }
        }
    }
    // Left uninitialized because one of the two loops below fills every unit.
    text = QString(qsizetype(length), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(text.data());
    if (wide) {
        for (uint32_t i = 0; i < length; ++i) d[i] = char16_t(p[2 * i] | p[2 * i + 1] << 8);
        // A ring of the last kRecent wide texts; after slot 3 the next one replaces slot 0.
        // QString shares its data, so keeping a text here does not copy its characters.
        recent_[recentNext_] = text;
        recentNext_ = (recentNext_ + 1) % kRecent;
    } else {
        // Only 0x80 to 0x9F go through the table, so 0x80 becomes 0x20AC; other bytes are their
        // own code points.
        for (uint32_t i = 0; i < length; ++i)
            d[i] = p[i] >= 0x80 && p[i] < 0xA0 ? kCp1252High[p[i] - 0x80] : p[i];
    }
    return true;
}

bool AlbumArchive::WriteText(const QString& text) {
    if (!IsStoring()) return false;
    const uint32_t length = uint32_t(text.size());
    // The marker and the shortest length form, then the UTF-16 units little-endian: one growth of the
    // buffer per text, since an album writes five texts a picture.
    char head[12] = {'\xFF', '\xFE', '\xFF'};
    size_t n = 3;
    auto put = [&](uint32_t v, int bytes) {
        for (int b = 0; b < bytes; ++b) head[n++] = char(v >> (8 * b) & 0xFF);
    };
    if (length < 0xFF) {
        put(length, 1);
    } else if (length < 0xFFFE) {
        put(0xFF, 1);
        put(length, 2);
    } else {
        put(0xFF, 1);
        put(0xFFFF, 2);
        put(length, 4);
    }
    // constData, not utf16: utf16 would give a literal text a block of its own first.
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        // A short text (a name, a type) goes out with its head in one append.
        constexpr uint32_t kShort = 64;
        if (length <= kShort) {
            char line[sizeof head + 2 * kShort];
            std::memcpy(line, head, n);
            std::memcpy(line + n, s, size_t(length) * 2);
            out_->append(line, n + size_t(length) * 2);
            return true;
        }
        out_->append(head, n);
        out_->append(reinterpret_cast<const char*>(s), size_t(length) * 2);
    } else {
        out_->append(head, n);
        if (length == 0) return true;
        for (uint32_t i = 0; i < length; ++i) {
            out_->push_back(char(s[i] & 0xFF));
            out_->push_back(char(s[i] >> 8));
        }
    }
    return true;
}

bool AlbumArchive::ReadCount(uint32_t& count) {
    uint16_t w;
    if (!ReadWord(w)) return false;
    // 0xFFFF is an escape, so a count of 65535 itself takes the 32-bit form.
    if (w != 0xFFFF) {
        count = w;
        return true;
    }
    return ReadDword(count);
}

void AlbumArchive::WriteCount(uint32_t count) {
    if (count < 0xFFFF) {
        PutWord(uint16_t(count));
    } else {
        PutWord(0xFFFF);
        PutDword(count);
    }
}

bool AlbumArchive::WriteObject(Image& image) {
    if (!IsStoring()) return false;
    if (spill_ && out_->size() >= spillEvery_) {
        if (!spill_(*out_)) return false;
        out_->clear();
    }
    const char* const name = image.ClassName();
    uint32_t number = 0;
    for (const auto& [known, n] : written_) {
        if (known == name) number = n;
    }
    if (number == 0) {
        PutWord(kNewClassTag);
        PutWord(uint16_t(image.Schema()));
        const size_t length = std::strlen(name);
        PutWord(uint16_t(length));
        out_->append(name, length);
        written_.emplace_back(name, nextNumber_++);
    } else if (number < kBigObjectTag) {
        PutWord(uint16_t(kClassTag | number));
    } else {
        PutWord(kBigObjectTag);
        PutDword(kBigClassTag | number);
    }
    ++nextNumber_;  // the object's own number
    return image.Serialize(*this);
}

// A null tag succeeds with an empty image, so callers must check the pointer as well as the
// result.
bool AlbumArchive::ReadObject(std::unique_ptr<Image>& image) {
    image.reset();
    if (IsStoring()) return false;
    uint16_t tag;
    if (!ReadWord(tag)) return false;
    if (tag == kNullTag) return true;
    if (tag == kNewClassTag) return ReadNewClass(image);
    uint32_t big = tag;
    if (tag == kBigObjectTag) {
        if (!ReadDword(big)) return false;
        if (big & kBigClassTag) return ReadClassTag(big & ~kBigClassTag, image);
    } else if (tag & kClassTag) {
        return ReadClassTag(tag & ~kClassTag, image);
    }
    // A reference to an object already read.
    if (big == 0 || big > entries_.size() || entries_[big - 1].isClass || !entries_[big - 1].object)
        return Fail(albumtext::Text(albumtext::kObjectBeforeRead).arg(big));
    const Image* original = entries_[big - 1].object;
    // The copy has the original's class and its five texts. It gets no entry, since a reference
    // does not take a number.
    image = kClasses[entries_[big - 1].classIndex].create();
    image->m_name = original->m_name;
    image->m_folder = original->m_folder;
    image->m_type = original->m_type;
    image->m_description = original->m_description;
    image->m_author = original->m_author;
    return true;
}

bool AlbumArchive::ReadNewClass(std::unique_ptr<Image>& image) {
    uint16_t schema, length;
    // The name's bytes are checked before a pointer to them is formed.
    if (!ReadWord(schema) || !ReadWord(length) || !Need(length)) return false;
    const char* name = reinterpret_cast<const char*>(data_ + pos_);
    pos_ += length;
    const int index = FindClass(name, length);
    if (index < 0) {
        QString shown = QString::fromLatin1(name, qMin<int>(length, 40));
        return Fail(albumtext::Text(albumtext::kUnknownClass).arg(shown));
    }
    // Must precede CreateObject, so that the class gets the number just before its first object.
    entries_.push_back({true, index, nullptr});
    return CreateObject(index, image);
}

// The number comes from the file, so it is checked for range and for naming a class, not an
// object, before it is used as an index.
bool AlbumArchive::ReadClassTag(uint32_t number, std::unique_ptr<Image>& image) {
    if (number == 0 || number > entries_.size() || !entries_[number - 1].isClass)
        return Fail(albumtext::Text(albumtext::kClassBeforeDefined).arg(number));
    return CreateObject(entries_[number - 1].classIndex, image);
}

bool AlbumArchive::CreateObject(int classIndex, std::unique_ptr<Image>& image) {
    image = kClasses[classIndex].create();
    // Entered before Serialize runs, as the writer also numbers an object before its fields.
    entries_.push_back({false, classIndex, image.get()});
    if (image->Serialize(*this)) return true;
    // Keep the entry table free of a record that is about to be destroyed.
    entries_.back().object = nullptr;
    image.reset();
    // Takes effect only if Serialize failed without leaving a reason.
    return Fail(albumtext::Text(albumtext::kEndsEarly));
}

#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/TextArchive.h"

class Image;

// The byte encoding of album files: length-prefixed texts, counts, and picture objects tagged with
// their class. Classes and objects are numbered from 1 in the order they first appear. A reading
// archive works on a byte range that must outlive it; a storing archive appends to a string.
//
// Reading never trusts a length or count further than the bytes that are left, so a damaged or
// hostile file fails at once instead of making the reader allocate for data that is not there.
// Bytes after the last picture are ignored, as the album files other writers made always were.
class AlbumArchive : public TextArchive {
public:
    AlbumArchive(const uint8_t* data, size_t size);  // loading
    explicit AlbumArchive(std::string& out);         // storing
    AlbumArchive(const AlbumArchive&) = delete;
    AlbumArchive& operator=(const AlbumArchive&) = delete;

    bool IsStoring() const override { return out_ != nullptr; }

    // Wide texts are written; 8-bit texts (Windows-1252) are accepted on reading.
    bool ReadText(QString& text) override;
    bool WriteText(const QString& text) override;

    bool ReadCount(uint32_t& count);
    void WriteCount(uint32_t count);
    // Makes room at once for about `bytes` more, so that a big album is not copied as it grows.
    void Reserve(size_t bytes) {
        if (out_) out_->reserve(out_->size() + bytes);
    }
    // Storing: hands what is stored to `spill` and forgets it whenever it reaches `every` bytes, so a
    // big album's file is written while its later records are still being stored. When `spill`
    // fails, so does the next WriteObject.
    void SpillEvery(size_t every, std::function<bool(const std::string&)> spill) {
        spillEvery_ = every;
        spill_ = std::move(spill);
        Reserve(every + kSpillSlack);
    }
    bool Spills() const { return bool(spill_); }

    // Writes the class tag (a new-class entry the first time a class appears) and the record.
    bool WriteObject(Image& image);
    // Reads one object: `image` is null for a null entry; a reference to an object already read gives
    // a copy of it, so that no record is owned twice.
    bool ReadObject(std::unique_ptr<Image>& image);

    size_t Remaining() const { return size_ - pos_; }
    bool AtEnd() const { return pos_ == size_; }
    size_t Position() const { return pos_; }

    // Why reading failed, for the message that reports it; empty while nothing failed.
    const QString& Error() const { return error_; }
    // Sets the reason unless one is already known; returns false for use in return statements.
    bool Fail(const QString& reason);

private:
    bool Need(size_t bytes);
    bool ReadByte(uint8_t& v);
    bool ReadWord(uint16_t& v);
    bool ReadDword(uint32_t& v);
    void PutWord(uint16_t v);
    void PutDword(uint32_t v);
    bool ReadTextLength(uint32_t& length, bool& wide);
    bool ReadClassTag(uint32_t tag, std::unique_ptr<Image>& image);
    bool ReadNewClass(std::unique_ptr<Image>& image);
    bool CreateObject(int classIndex, std::unique_ptr<Image>& image);

    // One numbered entry of the file: a class, or an object of a class. The objects belong to the
    // caller, who keeps them alive while reading goes on.
    struct Entry {
        bool isClass = false;
        int classIndex = 0;  // into the known classes
        Image* object = nullptr;
    };

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    std::string* out_ = nullptr;
    static constexpr size_t kSpillSlack = size_t(1) << 16;
    size_t spillEvery_ = 0;
    std::function<bool(const std::string&)> spill_;
    std::vector<Entry> entries_;                             // entries_[k] has number k + 1, when reading
    uint32_t nextNumber_ = 1;                                // when writing
    std::vector<std::pair<std::string, uint32_t>> written_;  // class name -> number, when writing
    QString error_;
    static constexpr int kRecent = 4;
    QString recent_[kRecent];  // wide texts read last, when reading
    int recentNext_ = 0;
};

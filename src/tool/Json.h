#pragma once

#include <QString>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

// Just enough JSON for the tool's results: nested objects and arrays of texts, numbers and booleans,
// written as UTF-8 in the order they are given.
class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    // Goes on with an array another writer began (without writing its "["): what follows are its
    // items, after earlier ones when `hasItems`. A long array can so be written in parts at once.
    JsonWriter& ResumeArray(bool hasItems);
    // A literal's length is known where it is called.
    JsonWriter& Key(std::string_view key) { return Key(key.data(), key.size()); }
    JsonWriter& Value(const QString& text);
    JsonWriter& Value(const char* text);
    JsonWriter& Value(bool value);
    JsonWriter& Value(long long value);
    JsonWriter& Value(double value);

    // The pieces of an item whose shape is known where it is written (many alike, as a listing's
    // entries): NextItem separates it from the one before, Raw adds bytes that are JSON already, Quoted
    // a text as Value writes it. What they make together must be one well-formed value.
    JsonWriter& NextItem() {
        Separate();
        return *this;
    }
    JsonWriter& Raw(std::string_view json) {
        Put(json.data(), json.size());
        return *this;
    }
    JsonWriter& Quoted(const QString& text) {
        Quote(text);
        return *this;
    }

    // Makes room for about `bytes` more at once: a long text whose size is known roughly is then not
    // copied and faulted in again at every doubling.
    void Reserve(size_t bytes);

    // The text written so far (since the last FlushTo).
    std::string_view Text() const { return std::string_view(m_buffer.get(), m_used); }
    // Writes the text so far to `stream` and forgets it: a long listing goes out in pieces instead of
    // being held whole.
    void FlushTo(std::FILE* stream);

private:
    JsonWriter& Key(const char* key, size_t n);
    void Separate();
    void Quote(const QString& text);
    void QuoteUtf8(const char* text, size_t size);
    // Room for `n` more bytes at the end of the text; Put and Used move the end past what was written.
    char* Room(size_t n) { return m_used + n <= m_capacity ? m_buffer.get() + m_used : Grow(n); }
    char* Grow(size_t n);
    void Used(size_t n) { m_used += n; }
    void Put(const char* bytes, size_t n) {
        std::memcpy(Room(n), bytes, n);
        Used(n);
    }
    void Put(char c) { *Room(1) = c, Used(1); }

    // The text is the first m_used bytes; the rest is room, grown by doubling and never filled in
    // beforehand (a listing of many pictures runs to tens of megabytes).
    std::unique_ptr<char[]> m_buffer;
    size_t m_capacity = 0;
    size_t m_used = 0;
    std::vector<char> m_hasItems;  // one per open object or array (bytes: read and set per item)
    bool m_afterKey = false;
};

}  // namespace tool

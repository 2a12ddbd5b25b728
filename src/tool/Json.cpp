#include "tool/Json.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tool {

void JsonWriter::Reserve(size_t bytes) {
    if (m_used + bytes <= m_capacity) return;
    std::unique_ptr<char[]> grown(new char[m_used + bytes]);
    if (m_used) std::memcpy(grown.get(), m_buffer.get(), m_used);
    m_buffer = std::move(grown);
    m_capacity = m_used + bytes;
}

char* JsonWriter::Grow(size_t n) {
    Reserve(std::max(m_capacity * 2, m_used + n + 4096) - m_used);
    return m_buffer.get() + m_used;
}

void JsonWriter::Separate() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_hasItems.empty()) {
        if (m_hasItems.back()) Put(", ", 2);
        m_hasItems.back() = true;
    }
}

// Album listings print hundreds of thousands of names and folders, nearly all printable ASCII: those
// are copied straight from UTF-16 in one step, their backslashes and quotes escaped on the way.
void JsonWriter::Quote(const QString& text) {
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    const size_t n = size_t(text.size());
    if (n == 0) {  // most descriptions and authors
        Put("\"\"", 2);
        return;
    }
    // One pass into room for the worst case; what is written counts only once the text is all plain.
    char* const start = Room(2 * n + 2);
    char* d = start;
    *d++ = '"';
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x20 || c >= 0x80) {
            const QByteArray utf8 = text.toUtf8();
            QuoteUtf8(utf8.constData(), size_t(utf8.size()));
            return;
        }
        if (c == '"' || c == '\\') *d++ = '\\';
        *d++ = char(c);
    }
    *d++ = '"';
    Used(size_t(d - start));
}

// Plain runs go out in one append; only the characters JSON must escape are handled one by one.
void JsonWriter::QuoteUtf8(const char* text, size_t size) {
    Put('"');
    size_t run = 0;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        Put(text + run, i - run);
        run = i + 1;
        switch (c) {
            case '"':
                Put("\\\"", 2);
                break;
            case '\\':
                Put("\\\\", 2);
                break;
            case '\n':
                Put("\\n", 2);
                break;
            case '\r':
                Put("\\r", 2);
                break;
            case '\t':
                Put("\\t", 2);
                break;
            default: {
                char buffer[8];
                const int n = std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                Put(buffer, size_t(n));
            }
        }
    }
    Put(text + run, size - run);
    Put('"');
}

void JsonWriter::FlushTo(std::FILE* stream) {
    std::fwrite(m_buffer.get(), 1, m_used, stream);
    m_used = 0;
}

JsonWriter& JsonWriter::BeginObject() {
    Separate();
    Put('{');
    m_hasItems.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    Put('}');
    m_hasItems.pop_back();
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    Separate();
    Put('[');
    m_hasItems.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::ResumeArray(bool hasItems) {
    m_hasItems.push_back(hasItems);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    Put(']');
    m_hasItems.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(const char* key, size_t n) {
    Separate();
    if (std::any_of(key, key + n, [](char c) { return uint8_t(c) < 0x20 || c == '"' || c == '\\'; })) {
        QuoteUtf8(key, n);
        Put(": ", 2);
    } else {  // the usual key, a plain word: one step
        char* d = Room(n + 4);
        *d = '"';
        std::memcpy(d + 1, key, n);
        std::memcpy(d + 1 + n, "\": ", 3);
        Used(n + 4);
    }
    m_afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::Value(const QString& text) {
    Separate();
    Quote(text);
    return *this;
}

// Bytes that are not ASCII go through QString, which replaces what is not UTF-8 (a host path in a
// reason may hold anything).
JsonWriter& JsonWriter::Value(const char* text) {
    const size_t n = std::strlen(text);
    for (size_t i = 0; i < n; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) return Value(QString::fromUtf8(text, qsizetype(n)));
    }
    Separate();
    QuoteUtf8(text, n);
    return *this;
}

JsonWriter& JsonWriter::Value(bool value) {
    Separate();
    if (value)
        Put("true", 4);
    else
        Put("false", 5);
    return *this;
}

JsonWriter& JsonWriter::Value(long long value) {
    Separate();
    const std::string digits = std::to_string(value);
    Put(digits.data(), digits.size());
    return *this;
}

JsonWriter& JsonWriter::Value(double value) {
    Separate();
    if (!std::isfinite(value)) {
        Put("null", 4);  // JSON has no infinities
        return *this;
    }
    // The shortest of the usual precisions that reads back as the same number.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    if (std::strtod(buffer, nullptr) != value) std::snprintf(buffer, sizeof buffer, "%.17g", value);
    Put(buffer, std::strlen(buffer));
    return *this;
}

}  // namespace tool

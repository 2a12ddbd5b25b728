/*
 * Builds JSON text by appending to one string, with a stack of flags that tells whether each open
 * object or array already has an item. Every key, value and opening bracket first passes through
 * Separate, which decides on the comma. Calls must therefore come in document order: inside an
 * object a Key before each value, and one End call for each Begin.
 */
#include "tool/Json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tool {

void JsonWriter::Separate() {
    // A value right after its key takes no comma, since Key has already placed one if needed. For
    // a: 1, b: 2 the first Key marks the object as filled, its value clears m_afterKey, and the
    // second Key writes the comma.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    // With nothing open, this is the outermost value and has no neighbour to be parted from.
    if (!m_hasItems.empty()) {
        if (m_hasItems.back()) m_out += ", ";
        m_hasItems.back() = true;
    }
}

void JsonWriter::Quote(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QuoteUtf8(utf8.constData(), size_t(utf8.size()));
}

// Plain runs go out in one append; only the characters JSON must escape are handled one by one.
void JsonWriter::QuoteUtf8(const char* text, size_t size) {
    m_out += '"';
    // Start of the plain text not yet written. For a"b the quote at index 1 sends out a, then its
    // escape, and moves run to 2; the append after the loop sends b.
    size_t run = 0;
    for (size_t i = 0; i < size; ++i) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and pass for control
        // characters.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        m_out.append(text + run, i - run);
        run = i + 1;
        switch (c) {
            case '"':
                m_out += "\\\"";
                break;
            case '\\':
                m_out += "\\\\";
                break;
            case '\n':
                m_out += "\\n";
                break;
            case '\r':
                m_out += "\\r";
                break;
            case '\t':
                m_out += "\\t";
                break;
            default: {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                m_out += buffer;
            }
        }
    }
    m_out.append(text + run, size - run);
    m_out += '"';
}

JsonWriter& JsonWriter::BeginObject() {
    Separate();
    m_out += '{';
    // The new level starts empty; Separate has already marked the enclosing level as filled, so
    // nothing is left to update there when this one ends.
    m_hasItems.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    m_out += '}';
    // Needs an open level: pop_back on an empty vector is undefined.
    m_hasItems.pop_back();
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    Separate();
    m_out += '[';
    m_hasItems.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    m_out += ']';
    m_hasItems.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(const char* key) {
    Separate();
    // The key's bytes go out without conversion, so they must be valid UTF-8.
    QuoteUtf8(key, std::strlen(key));
    m_out += ": ";
    m_afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::Value(const QString& text) {
    Separate();
    Quote(text);
    return *this;
}

// Without this overload a plain C string would convert to bool, which C++ prefers to the QString
// constructor, and be written as true.
JsonWriter& JsonWriter::Value(const char* text) {
    return Value(QString::fromUtf8(text));
}

JsonWriter& JsonWriter::Value(bool value) {
    Separate();
    m_out += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Value(long long value) {
    Separate();
    m_out += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Value(double value) {
    Separate();
    if (!std::isfinite(value)) {
        m_out += "null";  // JSON has no infinities
        return *this;
    }
    // The shortest of the usual precisions that reads back as the same number.
    char buffer[32];
    // 0.1 reads back from 15 digits and stays 0.1; the sum 0.1 + 0.2 does not, and becomes
    // 0.30000000000000004.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    if (std::strtod(buffer, nullptr) != value) std::snprintf(buffer, sizeof buffer, "%.17g", value);
    m_out += buffer;
    return *this;
}

}  // namespace tool

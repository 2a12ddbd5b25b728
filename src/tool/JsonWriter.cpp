/*
 * Builds a flat run of JSON members in body_, to which Text adds the braces. Each Add writes its
 * key through Key, which also places the comma, and then exactly one value. Nesting works by
 * passing another object's finished Text to AddRaw.
 */
#include "tool/JsonWriter.h"

#include <QByteArray>
#include <cmath>
#include <cstdio>

namespace tool {

std::string JsonString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::string out = "\"";
    for (const char ch : utf8) {
        // Unsigned, so that the bytes of multi-byte UTF-8 characters fall outside the control
        // range below and are copied unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += char(c);
                }
        }
    }
    return out + "\"";
}

void JsonObject::Key(const char* key) {
    // An empty body means the first member. Keys are not compared, so adding one twice writes it
    // twice.
    if (!body_.empty()) body_ += ", ";
    body_ += JsonString(QString::fromUtf8(key)) + ": ";
}

JsonObject& JsonObject::Add(const char* key, const QString& value) {
    Key(key);
    body_ += JsonString(value);
    return *this;
}

// Keeps C strings from choosing the bool overload, the conversion C++ would otherwise prefer.
JsonObject& JsonObject::Add(const char* key, const char* value) {
    return Add(key, QString::fromUtf8(value));
}

JsonObject& JsonObject::Add(const char* key, bool value) {
    Key(key);
    body_ += value ? "true" : "false";
    return *this;
}

// A plain int fits bool, int64_t and double equally well and does not compile, so callers convert
// it to int64_t first.
JsonObject& JsonObject::Add(const char* key, int64_t value) {
    Key(key);
    body_ += std::to_string(value);
    return *this;
}

JsonObject& JsonObject::Add(const char* key, double value) {
    Key(key);
    if (!std::isfinite(value)) {
        // JSON has no form for infinities or NaN.
        body_ += "null";
        return *this;
    }
    char text[32];
    // 17 significant digits bring back the same double, at the price of longer text: 0.1 is
    // written as 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", value);
    body_ += text;
    return *this;
}

JsonObject& JsonObject::AddRaw(const char* key, const std::string& json) {
    Key(key);
    // Inserted without quoting or checking, so faulty text here spoils the whole object.
    body_ += json;
    return *this;
}

}  // namespace tool

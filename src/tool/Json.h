#pragma once

#include <QString>
#include <string>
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
    JsonWriter& Key(const char* key);
    JsonWriter& Value(const QString& text);
    JsonWriter& Value(const char* text);
    JsonWriter& Value(bool value);
    JsonWriter& Value(long long value);
    JsonWriter& Value(double value);

    // The text written so far.
    const std::string& Text() const { return m_out; }

private:
    void Separate();
    void Quote(const QString& text);
    void QuoteUtf8(const char* text, size_t size);

    std::string m_out;
    std::vector<bool> m_hasItems;  // one per open object or array
    bool m_afterKey = false;
};

}  // namespace tool

#pragma once

#include <QString>
#include <cstdint>
#include <string>

namespace tool {

// The JSON text of a string: quoted, with quotes, backslashes and control characters escaped;
// unpaired surrogates become U+FFFD.
std::string JsonString(const QString& text);

// One JSON object built key by key, in the order the keys are added.
class JsonObject {
public:
    JsonObject& Add(const char* key, const QString& value);
    JsonObject& Add(const char* key, const char* value);
    JsonObject& Add(const char* key, bool value);
    JsonObject& Add(const char* key, int64_t value);
    JsonObject& Add(const char* key, double value);
    // `json` must already be JSON text (a nested object or array).
    JsonObject& AddRaw(const char* key, const std::string& json);
    std::string Text() const { return "{" + body_ + "}"; }

private:
    void Key(const char* key);
    std::string body_;
};

}  // namespace tool

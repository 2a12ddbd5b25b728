#include "tool/PictureListing.h"

#include <cstring>

#include "core/Image.h"

namespace tool {

namespace {

// The text JsonWriter writes for `text` as a value.
std::string QuotedText(const QString& text) {
    JsonWriter json;
    json.Quoted(text);
    return std::string(json.Text());
}

}  // namespace

const std::string& PictureListing::Middle(const Image& picture) {
    if (m_middleKnown && picture.m_folder == m_folder && picture.m_type == m_type) return m_middle;
    m_folder = picture.m_folder;
    m_type = picture.m_type;
    m_middle = ", \"folder\": " + QuotedText(m_folder) + ", \"type\": " + QuotedText(m_type) + ", \"description\": ";
    m_middleKnown = true;
    return m_middle;
}

void PictureListing::Write(const Image& picture, JsonWriter& json) {
    const char* className = picture.ClassName();
    if (className != m_class) {
        m_class = className;
        JsonWriter quoted;
        quoted.Value(className);
        m_head = "{\"class\": " + std::string(quoted.Text()) + ", \"name\": ";
    }
    json.NextItem().Raw(m_head).Quoted(picture.m_name).Raw(Middle(picture));
    json.Quoted(picture.m_description).Raw(", \"author\": ").Quoted(picture.m_author);
    json.Raw(picture.m_exists ? ", \"exists\": true}" : ", \"exists\": false}");
}

}  // namespace tool

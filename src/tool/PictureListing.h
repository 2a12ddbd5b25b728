#pragma once

#include <QString>
#include <string>

#include "tool/Json.h"

class Image;

namespace tool {

// Writes the entries of an album listing: {"class", "name", "folder", "type", "description", "author",
// "exists"}, as JsonWriter's keys and values would. A listing's pictures come folder by folder, so
// the quoted folder and type are kept from one entry to the next and only the name is quoted anew.
class PictureListing {
public:
    void Write(const Image& picture, JsonWriter& json);

private:
    // What follows the name: the folder and type, up to the description's value.
    const std::string& Middle(const Image& picture);

    const char* m_class = nullptr;
    std::string m_head;  // up to the name's value
    QString m_folder, m_type;
    std::string m_middle;
    bool m_middleKnown = false;
};

}  // namespace tool

#pragma once

#include <QString>
#include <cstdint>
#include <string>

// What a list of albums tells of each: the title and the number of pictures, read from the head of
// the file alone, without a word to the user.
struct AlbumSummary {
    QString title;
    uint32_t pictureCount = 0;
};

// False when the file cannot be read or does not start as an album does.
bool ReadAlbumSummary(const std::string& hostPath, AlbumSummary& summary);

#pragma once

#include <QString>

// What a picture record needs of the album archive to store and read its texts.
class TextArchive {
public:
    virtual ~TextArchive() = default;
    virtual bool IsStoring() const = 0;
    // False when the text cannot be read (the archive ends early or is malformed).
    virtual bool ReadText(QString& text) = 0;
    virtual bool WriteText(const QString& text) = 0;
};

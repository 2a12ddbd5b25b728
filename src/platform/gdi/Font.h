#pragma once

#include <QFont>
#include <QString>
#include <cstdint>
#include <memory>

namespace platform {

// A font chosen by face, height and weight, as the device's logical fonts are. Copies share one
// resolved Qt font. A face the system does not have falls back to its sans-serif face.
class Font {
public:
    // Height > 0 is the character cell height (ascent + descent) in pixels; height < 0 is the character
    // height without internal leading, i.e. the em size (the device's "requested height -9" is a 9-pixel
    // em); 0 is the default height. Weight 100 ... 900, 400 normal, 700 bold; 0 means normal.
    Font(const QString& face, int height, int weight = 400);
    // The surface's default font: sans-serif, cells of at most 12 pixels, normal weight.
    Font();

    int Height() const;  // cell height in pixels, the line height of DrawText
    int Ascent() const;
    int Descent() const;
    int TextWidth(const QString& text) const;  // advance of the text, as the device's text extent

    QString RequestedFace() const;
    QString Face() const;  // the family actually used
    const QFont& QtFont() const;
    // Distinguishes resolved fonts; copies share it.
    uint64_t Serial() const;

private:
    struct Impl;
    std::shared_ptr<const Impl> impl_;
};

}  // namespace platform

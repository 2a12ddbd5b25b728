#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {
class Bitmap;
}

// The one step that turns a picture's colours, as its embedded profile describes them, into the
// screen's. Records keep the file's own pixels and profile (saving writes the original colours);
// what is shown — thumbnails and the views' copies — goes through here. One transform is built per
// (profile, display) pair and kept.
namespace colour {

// "Colour Management" (on by default). Off, every picture is shown as its numbers are.
void SetEnabled(bool on);
bool Enabled();
// The screen's profile; empty for sRGB (the default, and what a screen that names none is taken for).
void SetDisplayProfile(const QByteArray& icc);

class Transform {
public:
    virtual ~Transform() = default;
    // Converts `height` rows of blue-green-red pixels in place; large pictures on a few threads.
    virtual void Apply(uint8_t* bgr, int width, int height, size_t stride) const = 0;
    void Apply(platform::Bitmap& bitmap) const;
    // Tells transforms apart for caches of converted copies.
    uint64_t Id() const { return id_; }

protected:
    explicit Transform(uint64_t id) : id_(id) {}

private:
    uint64_t id_;
};

// The transform from `icc` to the display; null when nothing is to be done: no profile, an sRGB one
// shown on an sRGB screen, a profile that cannot be read or is not an RGB or grey one, or colour
// management off.
std::shared_ptr<const Transform> ToDisplay(const QByteArray& icc);
// The same to sRGB whatever the screen (the tool's --to-srgb).
std::shared_ptr<const Transform> ToSrgb(const QByteArray& icc);
// From sRGB pixels to the display; null on an sRGB screen or with colour management off.
std::shared_ptr<const Transform> SrgbToDisplay();

// Converts a JPEG's CMYK rows (Adobe's files store them inverted) to blue-green-red: through the
// embedded profile to sRGB where there is a usable one, else by the plain formula.
class CmykConverter {
public:
    CmykConverter(const QByteArray& icc, bool inverted);
    ~CmykConverter();
    CmykConverter(const CmykConverter&) = delete;
    CmykConverter& operator=(const CmykConverter&) = delete;
    void Row(const uint8_t* cmyk, uint8_t* bgr, unsigned width) const;
    // Whether the embedded profile did the conversion.
    bool Managed() const { return transform_ != nullptr; }

private:
    void* transform_ = nullptr;
    bool inverted_;
};

}  // namespace colour

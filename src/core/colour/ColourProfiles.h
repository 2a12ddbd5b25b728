#pragma once

#include <QByteArray>

// Colour profiles made rather than read: what a file says of its colours in coded form (HEIF's
// nclx: primaries and transfer by number, H.273) turned into an ICC profile, so that one transform
// step handles every picture.
namespace colour {

struct Chromaticities {
    float redX, redY, greenX, greenY, blueX, blueY, whiteX, whiteY;
};

// Empty where the coded colours are sRGB's own (BT.709 primaries) or cannot be expressed: such
// pictures are shown as they are, as untagged ones.
QByteArray ProfileFromCodedColours(int primaries, int transfer, const Chromaticities& c);

// An sRGB profile, for tests and for the display when the screen names none.
QByteArray SrgbProfile();

}  // namespace colour

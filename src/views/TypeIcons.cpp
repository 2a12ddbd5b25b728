/*
 * Paints 16 x 16 icons from character maps, first the paper sheet and then a motif over it, and
 * collects them in an image list. PaletteColor turns each letter into a colour and Put writes it
 * into the bitmap. The order of kMotifs decides each icon's place in the list, and TypeIconIndex
 * answers with those same places, so the two have to change together.
 */
#include "views/TypeIcons.h"

#include "platform/gdi/Bitmap.h"

using platform::Bitmap;
using platform::Color;
using platform::RGB;

namespace {

constexpr int kSize = 16;

// The sheet with its folded corner; '.' is left out, 'k' outline, 'w' paper.
const char* const kSheet[kSize] = {
    "..kkkkkkkkk.....",  //
    "..kwwwwwwwkk....",  //
    "..kwwwwwwwkwk...",  //
    "..kwwwwwwwkkkk..",  //
    "..kwwwwwwwwwwk..",  //
    "..kwwwwwwwwwwk..",  //
    "..kwwwwwwwwwwk..",  //
    "..kwwwwwwwwwwk..",  //
    "..kwwwwwwwwwwk..",  //
    "..kwwwwwwwwwwk..",  //
    "..kwwwwwwwwwwk..",  //
    "..kwwwwwwwwwwk..",  //
    "..kwwwwwwwwwwk..",  //
    "..kwwwwwwwwwwk..",  //
    "..kwwwwwwwwwwk..",  //
    "..kkkkkkkkkkkk..",  //
};

// Motifs of 8 x 8 placed on the sheet at (4, 5); ' ' keeps the paper.
struct Motif {
    const char* rows[8];
};
// The painting loop reads columns 0 to 7 of each row without looking for its end, so a row needs
// all eight characters, blanks included.
const Motif kMotifs[4] = {
    // JPEG: a photograph, sky, sun and hill.
    {{"kkkkkkkk", "kssssaak", "kssssaak", "ksssssak", "ksggssgk", "kggggggk", "kggggggk", "kkkkkkkk"}},
    // BMP: a grid of pixels.
    {{"kkkkkkkk", "krrbbggk", "krrbbggk", "kbbggrrk", "kbbggrrk", "kggrrbbk", "kggrrbbk", "kkkkkkkk"}},
    // GIF: frames of a short animation.
    {{"        ", "kkkkkkkk", "krkakbkk", "krkakbkk", "kkkkkkkk", "        ", "        ", "        "}},
    // TIFF: pages stacked.
    {{"  kkkkkk", "  kyyyyk", "kkkkkkyk", "kssssk k", "ksggskkk", "kggggk  ", "kkkkkk  ", "        "}},
};

Color PaletteColor(char c) {
    switch (c) {
        case 'k':
            return RGB(0x26, 0x26, 0x33);
        case 'w':
            return RGB(0xf7, 0xf7, 0xfa);
        case 's':
            return RGB(0x9c, 0xcd, 0xf5);
        case 'a':
            return RGB(0xf2, 0xa6, 0x2c);
        case 'g':
            return RGB(0x3f, 0xae, 0x55);
        case 'r':
            return RGB(0xe0, 0x48, 0x3d);
        case 'b':
            return RGB(0x3d, 0x8b, 0xe0);
        case 'y':
            return RGB(0xbc, 0xc1, 0xcc);
        default:
            // The sheet's '.' lands here: the pixels outside the paper get the list's mask colour.
            return platform::ImageList::kMaskColor;
    }
}

// A pixel is three bytes, blue first, so x = 5 starts at byte 15 of its row. x and y must lie
// inside the bitmap.
void Put(Bitmap& b, int x, int y, Color c) {
    uint8_t* p = b.Row(y) + 3 * x;
    p[0] = platform::BlueOf(c);
    p[1] = platform::GreenOf(c);
    p[2] = platform::RedOf(c);
}

}  // namespace

std::unique_ptr<platform::ImageList> MakeTypeIcons() {
    auto list = std::make_unique<platform::ImageList>(kSize, kSize);
    for (const Motif& motif : kMotifs) {
        auto icon = Bitmap::Create(kSize, kSize);
        // One failed bitmap gives up the whole list, so the caller gets either all the icons or
        // null.
        if (!icon) return nullptr;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) Put(*icon, x, y, PaletteColor(kSheet[y][x]));
        // The motif covers columns 4 to 11 and rows 5 to 12, inside the paper's own 3 to 12 and 1
        // to 14, so the outline and the folded corner stay whole.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (motif.rows[y][x] != ' ') Put(*icon, 4 + x, 5 + y, PaletteColor(motif.rows[y][x]));
        list->Add(std::move(icon));
    }
    return list;
}

// The comparison is exact, so only lower-case types are recognised: "BMP" falls through to 0.
int TypeIconIndex(const QString& type) {
    if (type == QLatin1String("jpg") || type == QLatin1String("jpeg")) return 0;
    if (type == QLatin1String("bmp")) return 1;
    if (type == QLatin1String("gif")) return 2;
    if (type == QLatin1String("tif") || type == QLatin1String("tiff")) return 3;
    if (type == QLatin1String("png")) return 4;
    if (type == QLatin1String("tga")) return 5;
    return 0;
}

#include "views/StripParams.h"

#include "platform/Presentation.h"
#include "platform/gdi/TextFormat.h"

namespace {

constexpr platform::Color kCantLoadColor = platform::RGB(255, 125, 125);
constexpr platform::Color kLoadingColor = platform::RGB(255, 255, 255);
constexpr unsigned kCantLoadFormat = platform::TextCenter | platform::TextWordBreak;
constexpr unsigned kLoadingFormat = platform::TextCenter | platform::TextVCenter;

StripParams MakeFilmStrip() {
    StripParams p;
    p.bandHeight = 60;
    p.halfThumbnails = false;
    p.thumbnailGap = 10;
    p.placeholderPitch = 60;
    p.placeholderWidth = 50;
    p.endDistance = 10;
    // The box is 50 wide and spans rows 15 to 45 of the 60-row band.
    p.missing = {50, 15, 45, 65110, kCantLoadFormat, kCantLoadColor};
    p.loading = {50, 5, 55, 65111, kLoadingFormat, kLoadingColor};
    p.smallPlaceholderFont = false;
    p.tapSpeed = 15;
    p.skipSpeed = 50;
    p.jumpSpeed = 50;
    return p;
}

StripParams MakeMiniStrip() {
    StripParams p;
    p.bandHeight = 31;
    // A thumbnail 80 wide is drawn 40 wide, giving a cell pitch of 40 + 7 = 47.
    p.halfThumbnails = true;
    p.thumbnailGap = 7;
    p.placeholderPitch = 32;
    p.placeholderWidth = 25;
    p.endDistance = 7;
    p.missing = {25, 3, 28, 65112, kCantLoadFormat, kCantLoadColor};
    p.loading = {25, 3, 28, 65111, kLoadingFormat, kLoadingColor};
    p.smallPlaceholderFont = true;
    p.tapSpeed = 15;
    p.skipSpeed = 30;
    p.jumpSpeed = 50;
    return p;
}

namespace {
// The copy a 12-megapixel photo is decoded at for a full-HD window, about 5 ms to filter.
constexpr int64_t kPromptFilterPixels = 2000 * 1500;
}  // namespace

StripParams MakeDesktopFilmStrip() {
    StripParams p = MakeFilmStrip();
    p.pictureAboveBand = true;
    p.current = DesktopCurrentCellMark();
    p.infoZoom = true;
    p.infoSecondLine = 0;
    p.infoNameFits = true;
    p.promptFilterPixels = kPromptFilterPixels;
    return p;
}

// Whole thumbnails, closer together than the film strip's.
StripParams MakeDesktopMiniStrip() {
    StripParams p = MakeDesktopFilmStrip();
    p.thumbnailGap = 6;
    p.placeholderPitch = 56;
    p.endDistance = 6;
    p.skipSpeed = 30;
    return p;
}

bool Desktop() {
    return platform::Presentation::Current().IsDesktop();
}

}  // namespace

const StripParams& DesktopFilmStripParams() {
    static const StripParams params = MakeDesktopFilmStrip();
    return params;
}

const StripParams& DesktopMiniStripParams() {
    static const StripParams params = MakeDesktopMiniStrip();
    return params;
}

const StripParams& CurrentFilmStripParams() {
    return Desktop() ? DesktopFilmStripParams() : FilmStripParams();
}

const StripParams& CurrentMiniStripParams() {
    return Desktop() ? DesktopMiniStripParams() : MiniStripParams();
}

const StripParams& FilmStripParams() {
    static const StripParams params = MakeFilmStrip();
    return params;
}

const StripParams& MiniStripParams() {
    static const StripParams params = MakeMiniStrip();
    return params;
}

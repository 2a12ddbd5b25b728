#pragma once

#include "platform/gdi/Color.h"
#include "views/CurrentCellMark.h"

// What tells the film strip and the mini strip apart. Everything else of the two views is one code.
struct StripParams {
    // A cell that shows a text instead of a thumbnail: its box within the band, relative to the cell's
    // left edge, and the text number.
    struct Placeholder {
        int width = 0;
        int top = 0;
        int bottom = 0;
        int textId = 0;
        unsigned format = 0;  // DrawText flags
        platform::Color color = 0;
    };

    int bandHeight = 0;                 // rows of the band over the bottom of the view
    bool pictureAboveBand = false;      // the picture has the rows above the band, else the whole view
    bool halfThumbnails = false;        // thumbnails drawn at half size, stretched
    int thumbnailGap = 0;               // pitch of a thumbnail cell = drawn width + gap
    int placeholderPitch = 0;           // pitch of a cell without thumbnail
    int placeholderWidth = 0;           // width that centres the current cell when it has no thumbnail
    int endDistance = 0;                // distance of the strip's ends from the view's edges
    Placeholder missing;                // the file cannot be decoded
    Placeholder loading;                // the thumbnail is not made yet
    bool smallPlaceholderFont = false;  // placeholders in the view's small font, else the surface's
    // The current cell's mark round its thumbnail; without one the device's thin orange line.
    CurrentCellMark current;
    bool infoZoom = false;  // the on-screen size tells the zoom the picture is drawn at
    // Top of the on-screen info's second line; 0 puts it below the first line and its outline, so that
    // an underscore of the name does not run into the size.
    int infoSecondLine = 15;
    bool infoNameFits = false;  // a name wider than the view is elided in its middle, else cut at the edge
    // Pictures of at most this many pixels show filtered in their first frame; larger ones (and all on
    // the device) show unfiltered first and filtered in the next repaint.
    int64_t promptFilterPixels = 0;

    int tapSpeed = 0;   // pixels per animation tick for a tap on a cell
    int skipSpeed = 0;  // for the frame's Skip Back and Skip Forward
    int jumpSpeed = 0;  // for the frame's Move First and Move Last

    // Drawn size of a thumbnail side.
    int Drawn(int side) const { return halfThumbnails ? side / 2 : side; }
};

// The device's strips, and the desktop's: the picture above the band, the mini strip's thumbnails whole.
const StripParams& FilmStripParams();
const StripParams& MiniStripParams();
const StripParams& DesktopFilmStripParams();
const StripParams& DesktopMiniStripParams();
// Those of the presentation chosen for this run.
const StripParams& CurrentFilmStripParams();
const StripParams& CurrentMiniStripParams();

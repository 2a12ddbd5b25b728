#pragma once

class COvViewDoc;
class Image;

namespace app {

// Gives `picture` of `album` 0 to 5 stars: kept where other programs read them, shown at once, and
// the filter of View > Show Only Rated applied unless `duringShow` (a slide show ends when the album
// changes under it; the frame applies the filter as the show ends). A failure is told in a box.
// Image > Rate and the digit keys come here with the current picture, the desktop slide show with
// the slide it shows.
void RatePicture(COvViewDoc& album, Image& picture, int stars, bool duringShow = false);

}  // namespace app

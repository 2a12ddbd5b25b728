#pragma once

class COvViewDoc;
class Image;

namespace app {

// Gives `picture` of `album` 0 to 5 stars: kept where other programs read them, shown at once, and
// the filter of View > Show Only Rated applied. A failure is told in a box. Image > Rate and the digit
// keys come here with the current picture, the desktop slide show with the slide it shows.
void RatePicture(COvViewDoc& album, Image& picture, int stars);

}  // namespace app

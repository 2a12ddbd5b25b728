#pragma once

#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"

class Image;

// Where a picture that could not be decoded would be: its file's name and why, centred in `area` in
// white over the view's background, so the user is not left with an empty view. False, and nothing
// drawn, for a picture that is held or not known to fail.
bool DrawLoadFailure(platform::DC& dc, const platform::Font& font, const Image& picture,
                     const platform::Rect& area);

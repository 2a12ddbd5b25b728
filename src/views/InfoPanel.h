#pragma once

#include <QString>
#include <cstdint>

class COvViewDoc;
class AlbumSelection;

namespace platform {
class Bitmap;
class Font;
}  // namespace platform

// The organizer's panel under the list: the current picture's thumbnail, name, folder and size, and
// what the selected files add up to.
struct InfoPanelLines {
    bool shown = false;  // false without a current picture: the panel is empty
    QString name;
    QString folder;
    QString size;
    QString selection;
};

constexpr int kInfoPanelHeight = 60;

// "640x480  600K  24BPP"; sizes under 1000 bytes in bytes.
QString InfoSizeLine(int width, int height, int64_t fileSize);
// "600K in 1 selected file", from 1 MiB on "1.17M in 2 selected files".
QString InfoSelectionLine(uint64_t totalBytes, int count);

InfoPanelLines InfoPanelFor(const COvViewDoc& album, const AlbumSelection& selection);

// Draws the panel into `panel` (as wide as the view, kInfoPanelHeight rows).
void DrawInfoPanel(platform::Bitmap& panel, const COvViewDoc& album, const AlbumSelection& selection,
                   const platform::Font& font);

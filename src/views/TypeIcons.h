#pragma once

#include <QString>
#include <memory>

#include "platform/gdi/ImageList.h"

// The organizer's small icons for the picture types, drawn for this program: a sheet of paper with
// a motif per type group. Index by TypeIconIndex.
std::unique_ptr<platform::ImageList> MakeTypeIcons();

// 0 JPEG, 1 BMP, 2 GIF, 3 TIFF; 4 PNG and 5 TGA, which the list holds no icon for; 0 for any other.
int TypeIconIndex(const QString& type);

#pragma once

#include <QString>

struct PixelBuffer;

// The picture size of the on-screen information: "1600x1200" as held, or "1600x1200 shown at
// 800x600" when the decode limit holds it smaller than its file.
QString PictureSizeText(const PixelBuffer& pixels);

// The file's picture size: the held pixels', or the file's where a decode limit held fewer.
int FileWidth(const PixelBuffer& pixels);
int FileHeight(const PixelBuffer& pixels);
// The zoom the picture is drawn at against its file's size, in whole percent: the album's zoom scales
// the held pixels, which a decode limit may have made fewer than the file's.
int DrawnZoomPercent(const PixelBuffer& pixels, float zoomFactor);
// The desktop's on-screen size: "1600x1200 at 50 %", the file's size and the zoom it is drawn at.
QString PictureSizeAtZoomText(const PixelBuffer& pixels, float zoomFactor);

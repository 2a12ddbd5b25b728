#include "views/InfoPanel.h"

#include <algorithm>

#include "album/AlbumSelection.h"
#include "album/LoadFailure.h"
#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "core/PixelBuffer.h"
#include "platform/fs/DevicePaths.h"
#include "platform/gdi/DC.h"
#include "res/Strings.h"
#include "views/ShownThumbnail.h"

using platform::RGB;

namespace {

constexpr int kSelectionKText = 61350;  // "%1K in %2 selected files"
constexpr int kSelectionMText = 61351;
constexpr int kOneSelectedKText = 62124;  // "%1K in %2 selected file"
constexpr int kOneSelectedMText = 62125;
constexpr int kSizeBytesText = 61352;
constexpr int kSizeKText = 61353;
constexpr int kBitsPerPixel = 24;
constexpr int kTextLeft = 70;
constexpr platform::Color kBackground = RGB(70, 70, 100);
constexpr platform::Color kTextColor = RGB(220, 220, 220);
constexpr platform::Color kSelectionColor = RGB(220, 100, 100);
constexpr platform::Color kCurrentFrame = RGB(255, 130, 70);

}  // namespace

QString InfoSizeLine(int width, int height, int64_t fileSize) {
    if (fileSize < 1000)
        return res::LoadString(kSizeBytesText).arg(width).arg(height).arg(fileSize).arg(kBitsPerPixel);
    // Integer division drops the remainder: 2047 bytes reads as 1K.
    return res::LoadString(kSizeKText).arg(width).arg(height).arg(fileSize / 1024).arg(kBitsPerPixel);
}

QString InfoSelectionLine(uint64_t totalBytes, int count) {
    const bool one = count == 1;
    if (totalBytes < 1048576)
        return res::LoadString(one ? kOneSelectedKText : kSelectionKText).arg(totalBytes / 1024).arg(count);
    const float megabytes = float(totalBytes) * (1.0f / 1048576.0f);
    return res::LoadString(one ? kOneSelectedMText : kSelectionMText)
        .arg(QString::asprintf("%.2f", double(megabytes)))
        .arg(count);
}

InfoPanelLines InfoPanelFor(const COvViewDoc& album, const AlbumSelection& selection) {
    InfoPanelLines lines;
    const Image* current = album.GetCurrentPicture();
    if (!current) return lines;
    lines.shown = true;
    lines.name = current->m_name;
    lines.folder = platform::fs::ShownPath(current->m_folder);
    // A picture that cannot be shown has no size to give: the line says why instead of "0x0".
    const QString failure = current->m_exists ? QString() : LoadFailureShortText(*current);
    lines.size = !failure.isEmpty() ? failure
                                    : InfoSizeLine(current->m_pixels->sourceWidth, current->m_pixels->sourceHeight,
                                                   current->m_fileSize);
    // Rows and pictures can differ for a moment (between a change and the list's update); only rows
    // that stand for a picture count. 64 bits: selections of several GiB must not wrap.
    const int rows = std::min(selection.GetItemCount(), album.GetPictureCount());
    uint64_t total = 0;
    int count = 0;
    for (int i = 0; i < rows; ++i) {
        if (!selection.IsSelected(i)) continue;
        total += uint32_t(album.m_pictures[size_t(i)]->m_fileSize);
        ++count;
    }
    lines.selection = InfoSelectionLine(total, count);
    return lines;
}

void DrawInfoPanel(platform::Bitmap& panel, const COvViewDoc& album, const AlbumSelection& selection,
                   const platform::Font& font) {
    platform::DC dc(panel);
    dc.FillRect({0, 0, dc.Width(), kInfoPanelHeight}, kBackground);
    const InfoPanelLines lines = InfoPanelFor(album, selection);
    if (!lines.shown) return;
    const Image& current = *album.GetCurrentPicture();
    const PixelBuffer& px = *current.m_pixels;
    const bool thumbnail = current.m_thumbnailLoaded && px.thumbBitmap;
    // One made for a larger grid cell shows in the panel's own size.
    const platform::Size shown = views::ShownThumbnail(px, Image::kThumbnailBox);
    const int w = shown.width, h = shown.height;
    const int x = (kInfoPanelHeight - w) / 2, y = (kInfoPanelHeight - h) / 2;
    if (thumbnail) views::DrawThumbnail(dc, x, y, shown, px);
    dc.SetPen({platform::PenStyle::Solid, RGB(0, 0, 0)});
    dc.OutlineRect({x - 1, y - 1, x + w + 1, y + h + 1});
    dc.SetPen({platform::PenStyle::Solid, kCurrentFrame});
    dc.OutlineRect({x - 2, y - 2, x + w + 2, y + h + 2});

    dc.SetFont(font);
    dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    dc.SetTextColor(kTextColor);
    dc.TextOut(kTextLeft, 1, lines.name);
    dc.TextOut(kTextLeft, 16, lines.folder);
    dc.TextOut(kTextLeft, 31, lines.size);
    dc.SetTextColor(kSelectionColor);
    dc.TextOut(kTextLeft, 46, lines.selection);
}

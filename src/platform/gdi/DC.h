#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/TextFormat.h"

namespace platform {

// How pens and fills combine with the pixels under them, as the device's binary raster modes.
enum class RasterMode {
    CopyPen,     // the pen's colour
    XorPen,      // pixel XOR pen colour; drawing twice restores the pixels
    NotCopyPen,  // the pen's colour inverted
    Not,         // the pixel inverted, whatever the pen
};

// Operations of BitBlt.
enum class BlitOp {
    SourceCopy,    // destination = source
    SourceInvert,  // destination XOR source
    DestInvert,    // destination inverted; the source is not read
};

enum class BackgroundMode {
    Transparent,  // text and dash gaps leave the pixels under them
    Opaque,       // text cells and dash gaps are painted in the background colour
};

// A drawing surface on a Bitmap, which must outlive it. Everything drawn is clipped to the clip box
// and to the bitmap. A fresh surface has a black solid pen at (0, 0), copy mode, black text, an opaque
// white background, the default font and the whole bitmap as clip box, as the device's surfaces do.
//
// Coordinates are the bitmap's Width() x Height() whatever its scale. On a bitmap of scale k each point
// is k x k pixels: fills and lines cover them all, bitmaps of another scale are stretched to this one's
// pixels (so a picture shows one picture pixel per pixel at k times the zoom), and text is rasterised
// at k times the font's size where the layout places it, so it stays sharp.
class DC {
public:
    explicit DC(Bitmap& target);

    Bitmap& Target() { return *target_; }
    const Bitmap& Target() const { return *target_; }
    int Width() const { return target_->Width(); }
    int Height() const { return target_->Height(); }
    int Scale() const { return target_->Scale(); }

    void SetPen(const Pen& pen) { pen_ = pen; }
    const Pen& GetPen() const { return pen_; }
    void SetRasterMode(RasterMode mode) { mode_ = mode; }
    RasterMode GetRasterMode() const { return mode_; }
    void SetBackgroundMode(BackgroundMode mode) { backgroundMode_ = mode; }
    BackgroundMode GetBackgroundMode() const { return backgroundMode_; }
    void SetBackgroundColor(Color color) { backgroundColor_ = color; }
    Color GetBackgroundColor() const { return backgroundColor_; }
    void SetTextColor(Color color) { textColor_ = color; }
    Color GetTextColor() const { return textColor_; }
    void SetFont(const Font& font) { font_ = font; }
    // The selected font, or the default font when none was selected.
    const Font& GetFont() const;

    // The clip box is kept inside the bitmap; an empty box clips everything away.
    void SetClipBox(const Rect& box);
    void ResetClipBox();
    Rect GetClipBox() const { return clip_; }

    // Outside the bitmap GetPixel answers kInvalidColor; SetPixel ignores the raster mode, like the device.
    // On a scaled bitmap GetPixel reads the point's top-left pixel and SetPixel sets all of its pixels.
    static constexpr Color kInvalidColor = 0xFFFFFFFF;
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);

    // Fills [left, right) x [top, bottom) with a solid brush of `color`, in the raster mode.
    void FillRect(const Rect& rect, Color color);

    // Lines with the current pen in the raster mode. The end point of each line is not drawn, so joined
    // lines draw every pixel once. A dash pattern runs on across LineTo calls and restarts at MoveTo.
    void MoveTo(int x, int y);
    Point CurrentPosition() const { return position_; }
    void LineTo(int x, int y);
    // Lines through the points; the current position is neither used nor changed.
    void Polyline(const Point* points, size_t count);
    void Polyline(std::initializer_list<Point> points) { Polyline(points.begin(), points.size()); }
    // The outline of the pixels of `rect`: (left, top) to (right - 1, top) to (right - 1, bottom - 1) to
    // (left, bottom - 1) and back, as one polyline.
    void OutlineRect(const Rect& rect);

    // Copies w x h points from (sx, sy) of `source` to (dx, dy). Pixels whose source lies outside the
    // source bitmap are left as they are. The source may be this surface's own bitmap, overlapping.
    void BitBlt(int dx, int dy, int w, int h, const Bitmap& source, int sx, int sy,
                BlitOp op = BlitOp::SourceCopy);
    void BitBlt(int dx, int dy, int w, int h, const DC& source, int sx, int sy,
                BlitOp op = BlitOp::SourceCopy) {
        BitBlt(dx, dy, w, h, source.Target(), sx, sy, op);
    }
    // Nearest-pixel stretching copy (StretchCopy.h), clipped without shifting the mapping.
    void StretchBlt(int dx, int dy, int dw, int dh, const Bitmap& source, int sx, int sy, int sw, int sh);
    void StretchBlt(int dx, int dy, int dw, int dh, const DC& source, int sx, int sy, int sw, int sh) {
        StretchBlt(dx, dy, dw, dh, source.Target(), sx, sy, sw, sh);
    }

    // Text in the selected font and the text colour, antialiased. (x, y) is the top-left corner of the
    // text's cell. An opaque background paints the cell first; a transparent one blends the glyphs onto
    // whatever is there. Line breaks are not interpreted.
    void TextOut(int x, int y, const QString& text);
    // Text laid out in `rect` by `format` (TextFormat.h), clipped to `rect` unless TextNoClip. Returns
    // the height of the text drawn.
    int DrawText(const QString& text, const Rect& rect, unsigned format);
    // The rectangle DrawText would cover: `rect`'s top-left corner, the widest line's width and the
    // lines' height (vertical centring ignored).
    Rect CalcTextRect(const QString& text, const Rect& rect, unsigned format) const;
    // Width of the text and height of the font's cell.
    Size GetTextExtent(const QString& text) const;

private:
    Rect ClipPixels() const;
    // BitBlt in pixels, between bitmaps of one scale.
    void BlitPixels(int64_t dx, int64_t dy, int64_t w, int64_t h, const Bitmap& source, int64_t sx, int64_t sy,
                    BlitOp op);
    void PlotLine(int x0, int y0, int x1, int y1);
    void DrawTextLine(int x, int y, const QString& text, const Rect& clip);

    Bitmap* target_;
    Pen pen_;
    RasterMode mode_ = RasterMode::CopyPen;
    BackgroundMode backgroundMode_ = BackgroundMode::Opaque;
    Color backgroundColor_ = RGB(255, 255, 255);
    Color textColor_ = RGB(0, 0, 0);
    std::optional<Font> font_;  // resolved only when text is drawn, so surfaces work without a GUI
    Rect clip_;
    Point position_;
    int dashPhase_ = 0;
};

}  // namespace platform

#include "platform/gdi/TextMask.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <list>

namespace platform {

namespace {

// Lines up to this width are rasterised whole and kept for reuse.
constexpr int kWholeLineLimit = 4096;
constexpr size_t kCacheEntries = 32;

struct CacheEntry {
    uint64_t fontSerial;
    int scale;
    QString text;
    std::shared_ptr<const TextMask> mask;
};

// Text is drawn from the user-interface thread; a cache per thread keeps any other thread safe.
thread_local std::list<CacheEntry> t_cache;

// `area` is in pixels of `scale`.
std::shared_ptr<const TextMask> Rasterise(const Font& font, const QString& text, const QRect& area, int scale) {
    auto mask = std::make_shared<TextMask>();
    if (area.isEmpty()) return mask;
    // Premultiplied ARGB32 is the raster engine's fast path; the alpha of white ink on a transparent
    // image is the coverage, and without an opaque background Qt uses greyscale antialiasing.
    QImage scratch(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (scratch.isNull()) return mask;
    scratch.fill(Qt::transparent);
    {
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(font.QtFont());
        painter.setPen(Qt::white);
        if (scale == 1) {
            painter.drawText(QPoint(-area.left(), font.Ascent() - area.top()), text);
        } else {
            // Laid out in points as at scale 1, rasterised in pixels: the glyphs are drawn at full size.
            painter.translate(-area.left(), -area.top());
            painter.scale(scale, scale);
            painter.drawText(QPoint(0, font.Ascent()), text);
        }
    }
    // Keep only the rows and columns that were inked.
    int x0 = area.width(), x1 = -1, y0 = area.height(), y1 = -1;
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x) {
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) return mask;
    mask->left = area.left() + x0;
    mask->top = area.top() + y0;
    mask->width = x1 - x0 + 1;
    mask->height = y1 - y0 + 1;
    mask->coverage.resize(size_t(mask->width) * mask->height);
    for (int y = 0; y < mask->height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(scratch.constScanLine(y0 + y)) + x0;
        uint8_t* out = mask->coverage.data() + size_t(y) * mask->width;
        for (int x = 0; x < mask->width; ++x) out[x] = uint8_t(row[x] >> 24);
    }
    return mask;
}

}  // namespace

std::shared_ptr<const TextMask> RenderTextMask(const Font& font, const QString& text, const Rect& visible,
                                               int scale) {
    if (text.isEmpty()) return std::make_shared<TextMask>();
    scale = std::clamp(scale, 1, Bitmap::kMaxScale);
    const QFontMetrics metrics(font.QtFont());
    // Ink may overhang the cell (italic tails, antialiasing, accents above the ascent): rasterise a margin.
    const int margin = font.Height() / 2 + 2;
    const QRect ink = metrics.boundingRect(text).translated(0, font.Ascent());
    const QRect cell(0, 0, std::max(1, font.TextWidth(text)), font.Height());
    const QRect whole = ink.united(cell).adjusted(-margin, -margin, margin, margin);
    const auto inPixels = [scale](const QRect& r) {
        return QRect(r.left() * scale, r.top() * scale, r.width() * scale, r.height() * scale);
    };

    if (whole.width() > kWholeLineLimit) {
        const QRect part = whole.intersected(
            QRect(QPoint(visible.left, visible.top), QPoint(visible.right - 1, visible.bottom - 1)));
        return Rasterise(font, text, inPixels(part), scale);
    }
    for (auto it = t_cache.begin(); it != t_cache.end(); ++it) {
        if (it->fontSerial == font.Serial() && it->scale == scale && it->text == text) {
            t_cache.splice(t_cache.begin(), t_cache, it);
            return t_cache.front().mask;
        }
    }
    auto mask = Rasterise(font, text, inPixels(whole), scale);
    t_cache.push_front({font.Serial(), scale, text, mask});
    if (t_cache.size() > kCacheEntries) t_cache.pop_back();
    return mask;
}

void BlendTextMask(Bitmap& target, const TextMask& mask, int x, int y, Color color, const Rect& clip) {
    const Rect placed{x + mask.left, y + mask.top, x + mask.left + mask.width, y + mask.top + mask.height};
    const Rect area = placed.Intersect(clip);
    if (area.IsEmpty()) return;
    const int b = BlueOf(color), g = GreenOf(color), r = RedOf(color);
    for (int py = area.top; py < area.bottom; ++py) {
        const uint8_t* cov =
            mask.coverage.data() + size_t(py - placed.top) * mask.width + (area.left - placed.left);
        const size_t pixel = size_t(target.BytesPerPixel());
        uint8_t* p = target.Row(py) + size_t(area.left) * pixel;
        for (int px = area.left; px < area.right; ++px, ++cov, p += pixel) {
            const int a = *cov;
            if (a == 0) continue;
            if (a == 255) {
                p[0] = uint8_t(b);
                p[1] = uint8_t(g);
                p[2] = uint8_t(r);
                continue;
            }
            // Straight coverage blend towards the text colour, so text lands right on any background.
            const int na = 255 - a;
            p[0] = uint8_t((p[0] * na + b * a + 127) / 255);
            p[1] = uint8_t((p[1] * na + g * a + 127) / 255);
            p[2] = uint8_t((p[2] * na + r * a + 127) / 255);
        }
    }
}

}  // namespace platform

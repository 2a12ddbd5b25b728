#include "platform/gdi/Font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <atomic>

namespace platform {

struct Font::Impl {
    QString requestedFace;
    QFont font;
    QFontMetrics metrics;
    uint64_t serial;
};

namespace {

std::atomic<uint64_t> g_nextSerial{1};

constexpr int kDefaultCellHeight = 12;
// Keeps absurd requests from making Qt rasterise glyphs the size of a screen.
constexpr int kMaxPixelSize = 512;

QFont BaseFont(const QString& face, int weight) {
    QFont font;
    font.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    if (!face.isEmpty() && QFontDatabase::hasFamily(face)) {
        font.setFamily(face);
    } else {
        // Leaving the family to the style hint lets fontconfig pick the system's sans-serif face.
        font.setFamilies(QStringList{QStringLiteral("sans-serif")});
    }
    font.setWeight(QFont::Weight(weight <= 0 ? 400 : std::clamp(weight, 1, 1000)));
    font.setKerning(true);
    return font;
}

}  // namespace

Font::Font(const QString& face, int height, int weight) {
    QFont font = BaseFont(face, weight);
    if (height < 0) {
        font.setPixelSize(std::min(-height, kMaxPixelSize));
    } else {
        // Largest em size whose cell fits the requested height; cells grow with the em size, so walk down.
        const int cell = std::min(height == 0 ? kDefaultCellHeight : height, kMaxPixelSize);
        int size = cell;
        font.setPixelSize(size);
        while (size > 1 && QFontMetrics(font).height() > cell) {
            --size;
            font.setPixelSize(size);
        }
    }
    impl_ = std::make_shared<const Impl>(Impl{face, font, QFontMetrics(font), g_nextSerial++});
}

Font::Font() : Font(QString(), 0, 400) {}

int Font::Height() const {
    return impl_->metrics.height();
}
int Font::Ascent() const {
    return impl_->metrics.ascent();
}
int Font::Descent() const {
    return impl_->metrics.descent();
}
int Font::TextWidth(const QString& text) const {
    return impl_->metrics.horizontalAdvance(text);
}
QString Font::RequestedFace() const {
    return impl_->requestedFace;
}
QString Font::Face() const {
    return QFontInfo(impl_->font).family();
}
const QFont& Font::QtFont() const {
    return impl_->font;
}
uint64_t Font::Serial() const {
    return impl_->serial;
}

}  // namespace platform

#include "platform/Presentation.h"

#include <QStringList>

namespace platform {

namespace {

constexpr PresentationRules kDevice{"device", QSize(240, 294), false, false, false, false, false, false, false, false,
                                    false, false, false};
constexpr PresentationRules kDesktop{"desktop", QSize(1280, 800), true, true, true, true, true, true, true, true,
                                     true, true, true};

Presentation& Mutable() {
    static Presentation current;
    return current;
}

constexpr int kMaxSide = 16384;

}  // namespace

const Presentation& Presentation::Current() {
    return Mutable();
}

void Presentation::Select(PresentationKind kind) {
    Mutable().kind_ = kind;
}

const PresentationRules& Presentation::Rules() const {
    return kind_ == PresentationKind::Desktop ? kDesktop : kDevice;
}

bool Presentation::Parse(const QString& text, PresentationKind& kind) {
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String(kDevice.name)) {
        kind = PresentationKind::Device;
        return true;
    }
    if (t == QLatin1String(kDesktop.name)) {
        kind = PresentationKind::Desktop;
        return true;
    }
    return false;
}

bool ParseWindowSize(const QString& text, QSize& size) {
    const QStringList sides = text.trimmed().toLower().split(QLatin1Char('x'));
    if (sides.size() != 2) return false;
    bool okW = false, okH = false;
    const int w = sides[0].toInt(&okW, 10), h = sides[1].toInt(&okH, 10);
    if (!okW || !okH || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return false;
    size = QSize(w, h);
    return true;
}

}  // namespace platform

/*
 * Chooses the main window's size and position at start and stores them in the settings key for the
 * next start. PlaceMainWindow reads what RememberMainWindow wrote, and the desktop flag decides
 * whether the position takes part, so SetDesktopPlacement has to come before either of them.
 */
#include "app/frame/WindowSize.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "app/frame/BarStyle.h"
#include "platform/registry/Registry.h"
#include "settings/Settings.h"

namespace app {

namespace {
const QString kWidth = QStringLiteral("MainWindowWidth");
const QString kHeight = QStringLiteral("MainWindowHeight");
const QString kLeft = QStringLiteral("MainWindowLeft");
const QString kTop = QStringLiteral("MainWindowTop");
bool g_desktopPlacement = false;
// A size outside these was not left by a person; the default serves instead.
constexpr uint32_t kMinSide = 120;
constexpr uint32_t kMaxSide = 16384;
}  // namespace

QSize DefaultWindowSize() {
    return QSize(240, 268 + kMenuBarHeight);
}

QSize RememberedWindowSize() {
    platform::registry::Key key;
    uint32_t w = 0, h = 0;
    if (!key.Open(platform::registry::Root::HKEY_LOCAL_MACHINE, Settings::kKeyPath) ||
        !key.QueryNumber(kWidth, w) || !key.QueryNumber(kHeight, h))
        return QSize();
    // An invalid size tells PlaceMainWindow to fall back to a default, the same result as a
    // missing key or value.
    if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide) return QSize();
    return QSize(int(w), int(h));
}

void RememberWindowSize(QSize size) {
    if (!size.isValid()) return;
    platform::registry::Key key;
    if (!key.Create(platform::registry::Root::HKEY_LOCAL_MACHINE, Settings::kKeyPath)) return;
    key.SetNumber(kWidth, uint32_t(size.width()));
    key.SetNumber(kHeight, uint32_t(size.height()));
}

void SetDesktopPlacement(bool on) {
    g_desktopPlacement = on;
}

QRect FirstStartGeometry(const QRect& available) {
    // Takes three fifths of the free area but not less than the device size: 1920 wide gives 1152,
    // while 300 would give 180 and so becomes 240.
    const QSize size(std::max(DefaultWindowSize().width(), available.width() * 3 / 5),
                     std::max(DefaultWindowSize().height(), available.height() * 3 / 5));
    QRect r(QPoint(), size);
    r.moveCenter(available.center());
    return r;
}

void PlaceMainWindow(QWidget& window) {
    const QSize size = RememberedWindowSize();
    if (!g_desktopPlacement) {
        window.resize(size.isValid() ? size : DefaultWindowSize());
        return;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!size.isValid()) {
        // Without a primary screen the window keeps the size it already has.
        if (screen) window.setGeometry(FirstStartGeometry(screen->availableGeometry()));
        return;
    }
    // Set before the position is read, so the size is restored even when the position is missing
    // or off every screen.
    window.resize(size);
    platform::registry::Key key;
    uint32_t left = 0, top = 0;
    if (!key.Open(platform::registry::Root::HKEY_LOCAL_MACHINE, Settings::kKeyPath) ||
        !key.QueryNumber(kLeft, left) || !key.QueryNumber(kTop, top))
        return;
    // Only where a screen still shows the window's corner (a screen may have gone since).
    const QPoint corner(static_cast<int32_t>(left), static_cast<int32_t>(top));
    for (QScreen* s : QGuiApplication::screens()) {
        if (s->availableGeometry().contains(corner)) {
            window.move(corner);
            return;
        }
    }
}

void RememberMainWindow(const QWidget& window) {
    // In these states the current size is not the normal one, so the values stored earlier stay.
    if (window.isFullScreen() || window.isMaximized() || window.isMinimized()) return;
    RememberWindowSize(window.size());
    if (!g_desktopPlacement) return;
    platform::registry::Key key;
    if (!key.Create(platform::registry::Root::HKEY_LOCAL_MACHINE, Settings::kKeyPath)) return;
    // Positions can be negative on a screen left of or above the primary one. The bits are stored
    // unsigned and cast back on reading: -100 is kept as 4294967196 and returns as -100.
    key.SetNumber(kLeft, uint32_t(int32_t(window.pos().x())));
    key.SetNumber(kTop, uint32_t(int32_t(window.pos().y())));
}

}  // namespace app

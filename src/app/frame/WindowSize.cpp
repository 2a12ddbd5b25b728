#include "app/frame/WindowSize.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "app/frame/BarStyle.h"
#include "platform/Presentation.h"
#include "platform/registry/Registry.h"
#include "settings/Settings.h"

namespace app {

namespace {
const QString kWidth = QStringLiteral("MainWindowWidth");
const QString kHeight = QStringLiteral("MainWindowHeight");
const QString kLeft = QStringLiteral("MainWindowLeft");
const QString kTop = QStringLiteral("MainWindowTop");
const QString kMaximized = QStringLiteral("MainWindowMaximized");
bool g_desktopPlacement = false;
QSize g_requested;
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

void SetRequestedClientSize(QSize size) {
    g_requested = size;
}

QSize RequestedClientSize() {
    return g_requested;
}

namespace {

// The screen under the pointer, where a person is looking when they start the program.
QScreen* ScreenUnderPointer() {
    if (QScreen* s = QGuiApplication::screenAt(QCursor::pos())) return s;
    return QGuiApplication::primaryScreen();
}

void CentreOn(QWidget& window, QSize size, QScreen* screen) {
    window.resize(size);
    if (!screen) return;
    QRect r(QPoint(), size);
    r.moveCenter(screen->availableGeometry().center());
    window.move(r.topLeft());
}

}  // namespace

void PlaceMainWindow(QWidget& window) {
    const QSize size = RememberedWindowSize();
    if (!g_desktopPlacement) {
        window.resize(g_requested.isValid() ? g_requested
                      : size.isValid()      ? size
                                            : platform::Presentation::Current().Rules().scriptedClient);
        return;
    }
    QScreen* screen = ScreenUnderPointer();
    if (g_requested.isValid()) return CentreOn(window, g_requested, screen);
    if (!size.isValid()) {
        // Qt's screen geometry is in logical pixels: the same share of the screen at any scale factor.
        if (screen) {
            window.resize(FirstStartGeometry(screen->availableGeometry()).size());
            window.move(FirstStartGeometry(screen->availableGeometry()).topLeft());
        }
        return;
    }
    window.resize(size);
    platform::registry::Key key;
    uint32_t left = 0, top = 0, maximized = 0;
    const bool opened = key.Open(platform::registry::Root::HKEY_LOCAL_MACHINE, Settings::kKeyPath);
    bool placed = false;
    if (opened && key.QueryNumber(kLeft, left) && key.QueryNumber(kTop, top)) {
        // Only where a screen still shows the window's corner (a screen may have gone since).
        const QPoint corner(static_cast<int32_t>(left), static_cast<int32_t>(top));
        for (QScreen* s : QGuiApplication::screens()) {
            if (!placed && s->availableGeometry().contains(corner)) {
                window.move(corner);
                placed = true;
            }
        }
    }
    if (!placed) CentreOn(window, size, screen);
    // Last: moving a window takes it out of the maximized state.
    if (opened && key.QueryNumber(kMaximized, maximized) && maximized == 1)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

QSize ExpectedMainWindowPixels() {
    const QSize remembered = RememberedWindowSize();
    QScreen* screen = g_desktopPlacement ? ScreenUnderPointer() : QGuiApplication::primaryScreen();
    QSize size = g_requested.isValid() ? g_requested : remembered;
    if (!g_requested.isValid() && !g_desktopPlacement && !size.isValid())
        size = platform::Presentation::Current().Rules().scriptedClient;
    if (!size.isValid() && screen) size = FirstStartGeometry(screen->availableGeometry()).size();
    platform::registry::Key key;
    uint32_t maximized = 0;
    if (g_desktopPlacement && !g_requested.isValid() && screen &&
        key.Open(platform::registry::Root::HKEY_LOCAL_MACHINE, Settings::kKeyPath) &&
        key.QueryNumber(kMaximized, maximized) && maximized == 1)
        size = screen->availableGeometry().size();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    return QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
}

void PlaceChooserWindow(QWidget& window) {
    if (!g_desktopPlacement || !platform::Presentation::Current().IsDesktop()) {
        window.resize(DefaultWindowSize());
        return;
    }
    QScreen* screen = ScreenUnderPointer();
    const QSize room = screen ? screen->availableGeometry().size() : QSize(1280, 800);
    CentreOn(window, QSize(std::min(640, room.width()), std::min(480, room.height())), screen);
}

void RememberMainWindow(const QWidget& window) {
    if (!g_desktopPlacement) {
        if (window.isFullScreen() || window.isMaximized() || window.isMinimized()) return;
        RememberWindowSize(window.size());
        return;
    }
    // A maximized or full-screen window keeps the normal place it will return to, and whether it was
    // maximized; only a minimized one says nothing.
    if (window.isMinimized()) return;
    const bool normal = !window.isFullScreen() && !window.isMaximized();
    // The normal geometry is the client's; the position kept is the frame's, as move() takes it.
    const QPoint frameOffset = window.geometry().topLeft() - window.pos();
    const QRect place = normal ? QRect(window.pos(), window.size()) : window.normalGeometry().translated(-frameOffset);
    if (!place.isValid()) return;
    RememberWindowSize(place.size());
    platform::registry::Key key;
    if (!key.Create(platform::registry::Root::HKEY_LOCAL_MACHINE, Settings::kKeyPath)) return;
    key.SetNumber(kLeft, uint32_t(int32_t(place.x())));
    key.SetNumber(kTop, uint32_t(int32_t(place.y())));
    key.SetNumber(kMaximized, window.isMaximized() ? 1u : 0u);
}

}  // namespace app

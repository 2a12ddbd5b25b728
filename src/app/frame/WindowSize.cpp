#include "app/frame/WindowSize.h"

#include "app/frame/BarStyle.h"
#include "platform/registry/Registry.h"
#include "settings/Settings.h"

namespace app {

namespace {
const QString kWidth = QStringLiteral("MainWindowWidth");
const QString kHeight = QStringLiteral("MainWindowHeight");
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

}  // namespace app

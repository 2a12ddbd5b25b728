#include "app/frame/FrameChrome.h"

#include "app/frame/BarStyle.h"
#include "platform/Presentation.h"
#include "res/Accelerators.h"
#include "res/CommandIds.h"
#include "res/DesktopMenus.h"

namespace app {

namespace {

const res::MenuItems& DevicePopups() {
    return res::MainMenu().popups;
}

std::vector<Shortcut> DeviceShortcuts() {
    std::vector<Shortcut> out;
    for (const res::Accelerator& a : res::MainAccelerators())
        out.push_back({a.command, res::ToPortableText(a)});
    // The platform's help key.
    out.push_back({res::ID_HELP_CONTENTS, QStringLiteral("F1")});
    return out;
}

std::vector<Shortcut> DesktopShortcuts() {
    std::vector<Shortcut> out;
    for (const res::KeyBinding& b : res::DesktopShortcuts())
        out.push_back({b.command, QLatin1String(b.keys)});
    return out;
}

// The desktop tool bar's pictures are at the platform's tool-bar icon size.
constexpr int kDesktopIconSide = 24;

const FrameChrome kDevice{false, false,        false,          false, 0, kModeToolbarHeight,
                          true,  DevicePopups, DeviceShortcuts};
// The tool bar row stays while an album is replaced, so the picture does not jump under a question.
const FrameChrome kDesktop{true,
                           true,
                           true,
                           true,
                           kDesktopIconSide,
                           kDesktopIconSide + 10,
                           false,
                           res::DesktopMenuBar,
                           DesktopShortcuts,
                           true};

}  // namespace

const FrameChrome& CurrentFrameChrome() {
    return platform::Presentation::Current().IsDesktop() ? kDesktop : kDevice;
}

}  // namespace app

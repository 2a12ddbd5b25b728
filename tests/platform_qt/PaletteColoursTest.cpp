#include <gtest/gtest.h>

#include <QPalette>

#include "platform/Presentation.h"
#include "platform/qt/ListCtrl.h"

namespace {

class TextList : public platform::ListCtrl {
    QString ItemText(int, int) const override { return QStringLiteral("row"); }
};

// A dark theme darkens the lists of the desktop presentation; the device keeps its own colours.
TEST(PaletteColours, ListsFollowTheDesktopsPalette) {
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    TextList list;
    list.setPalette(dark);
    list.SetBackgroundColor(platform::RGB(160, 160, 180));

    platform::Presentation::Select(platform::PresentationKind::Desktop);
    const platform::ListColors desktop = list.Colors();
    platform::Presentation::Select(platform::PresentationKind::Device);
    const platform::ListColors device = list.Colors();

    EXPECT_EQ(desktop.background, platform::RGB(30, 30, 30));
    EXPECT_EQ(desktop.text, platform::RGB(230, 230, 230));
    EXPECT_EQ(desktop.highlight, platform::RGB(42, 130, 218));
    EXPECT_EQ(desktop.headerFace, platform::RGB(53, 53, 53));
    EXPECT_EQ(device.background, platform::RGB(160, 160, 180));
    EXPECT_EQ(device.text, platform::RGB(0, 0, 0));
}

}  // namespace

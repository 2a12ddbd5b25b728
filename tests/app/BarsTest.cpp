#include <gtest/gtest.h>

#include <QAction>
#include <QIcon>
#include <QToolButton>

#include "app/frame/CommandActions.h"
#include "app/frame/PlainToolBar.h"
#include "res/Strings.h"
#include "res/Toolbars.h"

namespace {

// Every button of every bar has its picture, crisp at the bar's size, and its tooltip.
TEST(BarsTest, EveryButtonHasItsPictureAndTooltip) {
    QWidget window;
    app::CommandActions actions(&window, [](int) {}, {});
    for (const res::Toolbar* toolbar : res::AllToolbars()) {
        app::CPlainToolBar bar(*toolbar, actions, QStringLiteral("bar"),
                               QSize(toolbar->imageWidth, toolbar->imageHeight), 24);
        for (const res::ToolbarButton& b : toolbar->buttons) {
            if (b.style == res::ButtonStyle::Separator) continue;
            QToolButton* button = bar.ButtonOf(b.command);
            ASSERT_NE(button, nullptr) << b.command;
            const QIcon icon = button->defaultAction()->icon();
            EXPECT_FALSE(icon.isNull()) << "toolbar " << toolbar->resource << " command " << b.command;
            EXPECT_FALSE(icon.pixmap(toolbar->imageWidth, toolbar->imageHeight).isNull()) << b.command;
            EXPECT_EQ(button->toolTip(), res::LoadString(b.tooltipId)) << b.command;
            EXPECT_EQ(button->defaultAction()->isCheckable(), b.style == res::ButtonStyle::Check)
                << b.command;
        }
    }
}

}  // namespace

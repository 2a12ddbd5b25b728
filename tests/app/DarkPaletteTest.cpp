#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QPalette>
#include <QStyle>
#include <QWidget>

#include "AppFixture.h"
#include "app/ViewerApp.h"
#include "app/frame/MainFrame.h"
#include "app/frame/StatusLine.h"
#include "dialogs/AlbumInfoDlg.h"
#include "platform/Presentation.h"
#include "platform/qt/ListCtrl.h"
#include "platform/ui/ScriptedUi.h"
#include "res/CommandIds.h"
#include "support/DialogDriver.h"

namespace {

// A dark theme as a desktop gives it: the Fusion style with a dark palette.
QPalette DarkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(53, 53, 53));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::AlternateBase, QColor(45, 45, 45));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, QColor(53, 53, 53));
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    return p;
}

// The colour a widget shows near its bottom right corner, clear of items and text.
QColor CornerColour(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() - 3, image.height() - 3);
}

// Menu bar, tool bar, status line, organizer list and a dialog all take the dark palette's colours on
// a desktop: none stays light.
TEST(DarkPalette, TheDesktopFrameAndDialogsFollowAFusionDarkPalette) {
    const QString oldStyle = QApplication::style()->name();
    const QPalette oldPalette = QApplication::palette();
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(DarkPalette());
    platform::Presentation::Select(platform::PresentationKind::Desktop);
    apptest::Sandbox box;
    box.WriteJpeg(QStringLiteral("Pics/a.jpg"), 20, 20);
    platform::ui::ScriptedUi ui;
    platform::ui::SetUi(&ui);
    std::vector<std::pair<std::string, QColor>> shown;
    {
        app::CViewerApp viewer(QStringLiteral("\"\\Pics\\a.jpg\""));
        ui.QueueAnswer(platform::ui::Answer::No);
        ASSERT_TRUE(viewer.StartUp());
        app::CMainFrame* frame = viewer.MainFrame();
        ASSERT_NE(frame, nullptr);
        frame->resize(900, 600);
        frame->OnCommand(res::ID_VIEW_ORGANIZER);
        QApplication::processEvents();
        QMenuBar* menuBar = frame->findChild<QMenuBar*>();
        ASSERT_NE(menuBar, nullptr);
        ASSERT_NE(frame->VisibleModeToolbar(), nullptr);
        ASSERT_NE(frame->Status(), nullptr);
        platform::ListCtrl* list = nullptr;
        for (platform::ListCtrl* l : frame->findChildren<platform::ListCtrl*>())
            if (l->isVisible()) list = l;
        ASSERT_NE(list, nullptr);
        shown = {{"menu bar", CornerColour(*menuBar)},
                 {"tool bar", CornerColour(*frame->VisibleModeToolbar())},
                 {"status line", CornerColour(*frame->Status())},
                 {"organizer", CornerColour(*list)}};
        CAlbumInfoDlg dialog;
        testsupport::DialogDriver driver;
        driver.Then([&](platform::CDialog& d) {
            shown.emplace_back("dialog", CornerColour(*d.Window()));
            testsupport::DialogDriver::Do(d, "press 2");
        });
        dialog.DoModal();
        EXPECT_TRUE(driver.Done());
    }
    platform::ui::SetUi(nullptr);
    platform::Presentation::Select(platform::PresentationKind::Device);
    QApplication::setPalette(oldPalette);
    QApplication::setStyle(oldStyle);
    ASSERT_EQ(shown.size(), 5u);
    for (const auto& [what, colour] : shown) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(colour.isValid());
        EXPECT_LT(colour.lightness(), 90) << colour.name().toStdString();
    }
}

}  // namespace

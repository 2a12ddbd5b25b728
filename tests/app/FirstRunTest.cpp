#include <gtest/gtest.h>

#include <QToolButton>
#include <QWidget>

#include "AppFixture.h"
#include "app/ViewerApp.h"
#include "app/frame/MainFrame.h"
#include "app/startup/ChooserScreen.h"
#include "app/startup/ProgramWindow.h"
#include "album/OvViewDoc.h"
#include "platform/Presentation.h"
#include "platform/ui/ScriptedUi.h"
#include "support/DialogDriver.h"

namespace {

using platform::ui::ScriptedUi;

// Notes the window each message box belongs to, as the program picks it for its real boxes.
class OwnerNotingUi : public ScriptedUi {
public:
    std::function<QWidget*()> owner;
    QStringList owners;  // class names; "" for none

    platform::ui::Answer MessageBox(const QString& text, const QString& caption, platform::ui::Buttons buttons,
                                    platform::ui::Icon icon) override {
        QWidget* window = owner();
        owners << (window ? QString::fromLatin1(window->metaObject()->className()) : QString());
        return ScriptedUi::MessageBox(text, caption, buttons, icon);
    }
};

// The first-run question comes over the program's window: the main window once a picture opened it,
// the album chooser (which the welcome dialog then covers) when started without a path.
TEST(FirstRun, TheQuestionBelongsToTheProgramsWindow) {
    struct Case {
        const char* commandLine;
        const char* owner;
    } cases[] = {{"", "platform::AlbumChooser"}, {"\"\\Pics\\a.jpg\"", "app::CMainFrame"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        apptest::Sandbox box;
        box.WriteJpeg(QStringLiteral("Pics/a.jpg"), 20, 20);
        OwnerNotingUi ui;
        platform::ui::SetUi(&ui);
        {
            app::CViewerApp viewer(QString::fromUtf8(c.commandLine));
            app::ChooserScreen chooser(viewer);
            viewer.SetAlbumChooser([&chooser] { chooser.Show(); }, [&chooser] { chooser.Close(); });
            viewer.SetAlbumChooserHide([&chooser] { chooser.Hide(); });
            ui.owner = [&] { return app::ProgramWindow(viewer, &chooser); };
            ui.QueueAnswer(platform::ui::Answer::Cancel);
            testsupport::DialogDriver welcome;
            welcome.Then({"key escape"});
            ASSERT_TRUE(viewer.StartUp());
            ASSERT_FALSE(ui.owners.empty());
            EXPECT_EQ(ui.calls()[0].text,
                      QLatin1String(
                          "You started Orvanel for the first time.\nAssociate picture files with Orvanel?"));
            EXPECT_EQ(ui.owners[0], QLatin1String(c.owner));
            // What follows is as before: the welcome dialog only without a path.
            EXPECT_EQ(welcome.Done(), *c.commandLine == 0);
        }
        platform::ui::SetUi(nullptr);
    }
}

// Answers every folder window with one folder.
class FolderAnsweringUi : public ScriptedUi {
public:
    QString folder;
    bool ChooseFolder(const platform::ui::FolderDialogOptions&, QString& path, bool& recursive) override {
        path = folder;
        recursive = false;
        return true;
    }
};

// The Open Album window's Open Folder... opens the folder as a start with it would, though no main
// window is there yet, and the window goes.
TEST(FirstRun, OpenFolderFromTheOpenAlbumWindowBeforeAnyMainWindow) {
    platform::Presentation::Select(platform::PresentationKind::Desktop);
    apptest::Sandbox box;
    box.WriteJpeg(QStringLiteral("Pics/a.jpg"), 20, 20);
    box.WriteJpeg(QStringLiteral("Pics/b.jpg"), 20, 20);
    FolderAnsweringUi ui;
    ui.folder = QStringLiteral("\\Pics");
    platform::ui::SetUi(&ui);
    {
        app::CViewerApp viewer(QString{});
        app::ChooserScreen chooser(viewer);
        viewer.SetAlbumChooser([&chooser] { chooser.Show(); }, [&chooser] { chooser.Close(); });
        viewer.SetAlbumChooserHide([&chooser] { chooser.Hide(); });
        chooser.Show();
        ASSERT_NE(chooser.Window(), nullptr);
        ASSERT_EQ(viewer.MainFrame(), nullptr);
        QToolButton* open = nullptr;
        for (QToolButton* button : chooser.Window()->findChildren<QToolButton*>())
            if (button->text() == QLatin1String("Open Folder...")) open = button;
        ASSERT_NE(open, nullptr);
        open->click();
        ASSERT_NE(viewer.Album(), nullptr);
        EXPECT_EQ(viewer.Album()->GetPictureCount(), 2);
        ASSERT_NE(viewer.MainFrame(), nullptr);
        EXPECT_TRUE(viewer.MainFrame()->isVisible());
        EXPECT_EQ(chooser.Window(), nullptr);
    }
    platform::ui::SetUi(nullptr);
    platform::Presentation::Select(platform::PresentationKind::Device);
}

}  // namespace

#include <QApplication>
#include <QFile>
#include <QSessionManager>
#include <QTranslator>
#include <cstdio>

#include "album/OvViewDoc.h"
#include "app/ViewerApp.h"
#include "app/frame/MainFrame.h"
#include "app/frame/WindowSize.h"
#include "app/script/ScriptCommand.h"
#include "app/script/ScriptRunner.h"
#include "app/script/ScriptUi.h"
#include "app/startup/ChooserScreen.h"
#include "app/startup/EditRecovery.h"
#include "app/startup/EndSignals.h"
#include "app/startup/Identity.h"
#include "app/startup/ProgramOptions.h"
#include "app/startup/ProgramWindow.h"
#include "dialogs/HelpLink.h"
#include "platform/Presentation.h"
#include "platform/fs/DevicePaths.h"
#include "platform/fs/XdgFolders.h"
#include "platform/qt/QtUi.h"
#include "platform/qt/dialog/Dialog.h"
#include "res/Strings.h"
#include "settings/FileTypes.h"

namespace {

bool ReadScript(const QString& name, QString& text, QString& error) {
    QFile file;
    const bool ok = name == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                               : (file.setFileName(name), file.open(QIODevice::ReadOnly));
    if (!ok) {
        error = QStringLiteral("cannot read the script \"%1\"").arg(name);
        return false;
    }
    // Scripts are small; a huge input is a mistake, not a script.
    const QByteArray bytes = file.read(16 << 20);
    text = QString::fromUtf8(bytes);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (app::AsksOnlyForText(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::fs::xdg::ProvideRuntimeDir();
    QApplication qapp(argc, argv);  // takes Qt's own options (-platform, -style, ...) off the list
    app::SetProgramIdentity();
    QTranslator qtTexts;  // first, so the command line's own messages are translated too
    app::InstallQtTranslations(qtTexts);
    app::ProgramOptions options;
    if (const int status = app::ReadProgramOptions(QApplication::arguments(), options); status >= 0)
        return status;
    platform::fs::Configure(options.device);
    platform::Presentation::Select(options.presentation);
    app::SetRequestedClientSize(options.window);
    filetypes::RegisterFromBuildTree(options.registerDesktop);

    std::vector<app::ScriptCommand> commands;
    if (options.scripted) {
        QString text, error;
        if (!ReadScript(options.scriptName, text, error)) {
            std::fprintf(stderr, "orvanel: %s\n", error.toUtf8().constData());
            return 2;
        }
        // A line that cannot even be read is a line that cannot be done, named as such.
        if (!app::ParseScript(text, commands, error)) {
            std::fprintf(stderr, "orvanel: script %s\n", error.toUtf8().constData());
            return 3;
        }
    }

    platform::SetDialogHelpHandler([](const QString& anchor) { dialogs::LaunchHelp(anchor); });
    app::CViewerApp viewer(options.path.isEmpty() ? QString()
                                                  : platform::fs::CommandLineFromArgument(options.path));
    // Dialogs made without a parent belong to the main window while it shows.
    platform::SetDialogOwnerFallback([&viewer] { return app::ProgramWindow(viewer, nullptr); });
    if (!viewer.CheckRunningInstance())
        return viewer.HandOverStatus();  // the running program took the argument

    int exitCode = 0;
    QObject::connect(&viewer, &app::CViewerApp::quitRequested, &qapp, [&] { QApplication::exit(exitCode); });
    // Ended from outside: the window's size is kept and the settings are written below as at Exit; a
    // modified album is left as it is on disk, as nobody can be asked.
    app::EndSignals endSignals([&viewer] {
        // Nobody can be asked: edited pictures are written aside, offered again at the next start.
        if (const COvViewDoc* album = viewer.Album()) app::WriteRecovery(*album);
        if (viewer.MainFrame() && viewer.MainFrame()->isVisible())
            app::RememberMainWindow(*viewer.MainFrame());
        QApplication::exit(0);
    });

    if (options.scripted) {
        app::ScriptUi ui;
        platform::ui::SetUi(&ui);
        QApplication::setQuitOnLastWindowClosed(false);
        app::ScriptRunner runner(viewer, ui, std::move(commands));
        QObject::connect(&runner, &app::ScriptRunner::finished, &qapp, [&](int code) {
            exitCode = code;
            QApplication::exit(code);
        });
        runner.QueueLeadingAnswers();
        // Started first: its lines run once start-up shows its first modal dialog or finishes.
        runner.Start();
        viewer.StartUp();
        // A signal during start-up's own questions has already ended their loops; the main loop
        // would clear that request and run on.
        if (!endSignals.Received()) QApplication::exec();
        // The end of a script closes the program as Exit would, with the save question.
        if (!endSignals.Received() && viewer.Album() && viewer.MainFrame() && viewer.MainFrame()->isVisible())
            viewer.MayCloseAlbum();
        viewer.ShutDown();
        platform::ui::SetUi(nullptr);
        return exitCode;
    }

    app::ChooserScreen chooser(viewer);
    platform::QtUi ui(res::ProgramName(), [&viewer, &chooser]() -> QWidget* {
        if (QWidget* window = app::ProgramWindow(viewer, &chooser)) return window;
        return QApplication::activeWindow();
    });
    platform::ui::SetUi(&ui);
    app::SetDesktopPlacement(true);
    viewer.SetAlbumChooser([&chooser] { chooser.Show(); }, [&chooser] { chooser.Close(); });
    viewer.SetAlbumChooserHide([&chooser] { chooser.Hide(); });
    ui.SetAlbumChooser([&chooser] { return chooser.AlbumCount(); }, nullptr);
    // A logout first asks the program to keep its data: the edited pictures go aside at once, as the
    // session may end the program without a signal it can catch. If the logout is called off and the
    // user then closes the window (answering the questions), nothing of it is left behind.
    bool wroteForSession = false;
    QObject::connect(&qapp, &QGuiApplication::commitDataRequest, &qapp, [&viewer, &wroteForSession](QSessionManager&) {
        if (const COvViewDoc* album = viewer.Album(); album && !album->EditedPictures().empty())
            wroteForSession = app::WriteRecovery(*album) || wroteForSession;
    });
    viewer.StartUp();
    const int rc = endSignals.Received() ? 0 : QApplication::exec();
    if (wroteForSession && !endSignals.Received() && !(viewer.MainFrame() && viewer.MainFrame()->isVisible()))
        app::DiscardRecovery();
    viewer.ShutDown();
    platform::ui::SetUi(nullptr);
    return rc;
}

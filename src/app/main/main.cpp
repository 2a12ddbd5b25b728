#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QTextStream>
#include <cstdio>

#include "album/OvViewDoc.h"
#include "app/ViewerApp.h"
#include "app/frame/MainFrame.h"
#include "app/script/ScriptCommand.h"
#include "app/script/ScriptRunner.h"
#include "app/script/ScriptUi.h"
#include "app/startup/ChooserScreen.h"
#include "dialogs/HelpLink.h"
#include "platform/fs/DevicePaths.h"
#include "platform/qt/QtUi.h"
#include "platform/qt/dialog/Dialog.h"
#include "res/Strings.h"

namespace {

const char kUsage[] =
    "usage: orvanel [--device-root DIR] [--storage-card DIR]... [--script FILE|-] [PATH]\n"
    "  PATH     a picture (its folder becomes a new album) or an album file (.alb)\n"
    "  --script run the lines of FILE (or standard input) against the program, then end\n";

int Usage(const QString& message) {
    if (!message.isEmpty()) std::fprintf(stderr, "orvanel: %s\n", message.toUtf8().constData());
    std::fputs(kUsage, stderr);
    return 2;
}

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
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvanel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/orvanel.svg")));

    QStringList args = QApplication::arguments().mid(1);
    platform::fs::DeviceConfig config = platform::fs::ConfigFromEnvironment();
    QString scriptName, path, error;
    bool scripted = false;
    while (!args.isEmpty()) {
        if (!platform::fs::TakeDeviceOptions(args, config, error)) return Usage(error);
        if (args.isEmpty()) break;
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--script")) {
            if (args.isEmpty())
                return Usage(QStringLiteral("--script needs a file, or - for standard input"));
            scriptName = args.takeFirst();
            scripted = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == QLatin1String("--")) {
            if (args.size() > 1 || (!path.isEmpty() && !args.isEmpty()))
                return Usage(QStringLiteral("one path at most"));
            if (!args.isEmpty()) path = args.takeFirst();
        } else if (arg.startsWith(QLatin1String("--"))) {
            return Usage(QStringLiteral("unknown option %1").arg(arg));
        } else if (!path.isEmpty()) {
            return Usage(QStringLiteral("one path at most"));
        } else {
            path = arg;
        }
    }
    platform::fs::Configure(config);

    std::vector<app::ScriptCommand> commands;
    if (scripted) {
        QString text;
        if (!ReadScript(scriptName, text, error) || !app::ParseScript(text, commands, error)) {
            std::fprintf(stderr, "orvanel: %s\n", error.toUtf8().constData());
            return 2;
        }
    }

    platform::SetDialogHelpHandler([](const QString& anchor) { dialogs::LaunchHelp(anchor); });
    app::CViewerApp viewer(path.isEmpty() ? QString() : platform::fs::CommandLineFromArgument(path));
    if (!viewer.CheckRunningInstance()) return 0;  // the running program took the argument

    int exitCode = 0;
    QObject::connect(&viewer, &app::CViewerApp::quitRequested, &qapp, [&] { QApplication::exit(exitCode); });

    if (scripted) {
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
        QApplication::exec();
        // The end of a script closes the program as Exit would, with the save question.
        if (COvViewDoc* album = viewer.Album();
            album && viewer.MainFrame() && viewer.MainFrame()->isVisible())
            album->SaveModified();
        viewer.ShutDown();
        platform::ui::SetUi(nullptr);
        return exitCode;
    }

    platform::QtUi ui(res::ProgramName(), [&viewer]() -> QWidget* {
        if (viewer.MainFrame() && viewer.MainFrame()->isVisible()) return viewer.MainFrame();
        return QApplication::activeWindow();
    });
    platform::ui::SetUi(&ui);
    app::ChooserScreen chooser(viewer);
    viewer.SetAlbumChooser([&chooser] { chooser.Show(); }, [&chooser] { chooser.Close(); });
    viewer.StartUp();
    const int rc = QApplication::exec();
    viewer.ShutDown();
    platform::ui::SetUi(nullptr);
    return rc;
}

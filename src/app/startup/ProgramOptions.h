#pragma once

#include <QString>
#include <QStringList>

#include <QSize>

#include "platform/Presentation.h"
#include "platform/fs/DevicePaths.h"

namespace app {

// What the program's own command line asks for. Qt's options (-platform, -style, ...) are taken out by
// QApplication before this is read.
struct ProgramOptions {
    platform::fs::DeviceConfig device;  // the environment's, then --device-root and --storage-card
    QString path;                       // the picture or album to open; empty for none
    QString scriptName;                 // --script FILE, or "-" for standard input
    bool scripted = false;
    // --presentation, else ORVANEL_PRESENTATION, else the desktop's interactively and the device's
    // under --script.
    platform::PresentationKind presentation = platform::PresentationKind::Desktop;
    QSize window;  // --window WxH: the main window's client size; invalid when not given
    bool registerDesktop = false;  // --register-desktop: a build folder's start writes the desktop's files
};

// Reads the environment's device settings and then `arguments` (the program's name first). Returns -1 to go
// on with `options`; otherwise the process's exit status after printing what was asked: 0 for --help,
// --help-all, --help-commands and --version (on standard output), 2 for bad usage (a message and the
// usage line on standard error).
int ReadProgramOptions(const QStringList& arguments, ProgramOptions& options);

// True when the command line asks only for text (--help, --help-all, --help-commands, --version): that must work
// without a screen, from a terminal or a package check.
bool AsksOnlyForText(int argc, const char* const* argv);

// The text of --help after Qt's list of options: the environment variables and the script lines.
QString HelpEpilogue();

}  // namespace app

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace platform::shell {

// The desktop's form of the device shell's file associations (freedesktop desktop entries,
// shared-mime-info and mimeapps.list). Everything goes below $XDG_DATA_HOME and $XDG_CONFIG_HOME; a
// file is written only when its content changes, so repeating a step writes nothing, and a file that
// leads outside those folders through a symlink is left alone.

enum class WriteResult { Failed, Unchanged, Written };

// An application's desktop entry, $XDG_DATA_HOME/applications/<id>.desktop, with its icon
// icons/hicolor/scalable/apps/<id>.svg. The program receives the file as one argument.
struct DesktopApp {
    struct Translation {
        QString language;  // "fr"
        QString genericName;
        QString comment;
    };
    QString id;  // file name without ".desktop"; also the icon's name
    QString name;
    QString genericName;
    QString comment;
    std::vector<Translation> translations;
    std::string executable;  // host path
    QStringList mimeTypes;   // what it opens
    QStringList categories;
    QByteArray iconSvg;
};

// A type the program defines, declared in $XDG_DATA_HOME/mime/packages/<package>.xml, with its icon
// icons/hicolor/scalable/mimetypes/<media-subtype>.svg.
struct MimeTypeDecl {
    QString type;  // "application/x-something"
    QString comment;
    QStringList globs;
    QByteArray iconSvg;  // empty: no icon of its own
};

// Each refreshes the desktop's cache (update-desktop-database, update-mime-database) when it wrote
// something and the tool is installed.
WriteResult InstallDesktopEntry(const DesktopApp& app);
WriteResult InstallMimePackage(const QString& package, const std::vector<MimeTypeDecl>& types);
// Makes <desktopId>.desktop the first choice for each type in [Default Applications] of
// $XDG_CONFIG_HOME/mimeapps.list; other programs' entries and groups stay as they were.
WriteResult SetDefaultApplication(const QString& desktopId, const QStringList& mimeTypes);

// The host path of the running program, or empty.
std::string RunningExecutable();
// True when `executable` is an installed program with its desktop entry: some folder D of
// $XDG_DATA_HOME and $XDG_DATA_DIRS holds applications/<desktopId>.desktop and D's sibling bin/ holds
// the executable itself (a package or `cmake --install`, not a build folder).
bool IsInstalledProgram(const std::string& executable, const QString& desktopId);
// The Exec value that runs `executable` with one file, quoted as desktop entries require; empty for a
// path no desktop entry can hold (control characters, not UTF-8).
QString ExecLine(const std::string& executable);
// The program an Exec value (as stored in the file) starts: its first argument unquoted, as ExecLine
// writes it; empty when that is no absolute path.
std::string ExecProgram(const QString& execValue);
// The program that $XDG_DATA_HOME/applications/<desktopId>.desktop starts; empty without such an
// entry or an absolute Exec program.
std::string UserEntryProgram(const QString& desktopId);
// Removes what InstallDesktopEntry and InstallMimePackage wrote below $XDG_DATA_HOME for desktopId
// (its entry, its icon, the package of that name and the icons of `mimeTypes`), then refreshes the
// desktop's caches. False when a file is there and stays.
bool RemoveUserDesktopFiles(const QString& desktopId, const QStringList& mimeTypes);
// mimeapps.list with the defaults set; false for a file that is not UTF-8 text.
bool MergeDefaults(const QByteArray& mimeapps, const QString& desktopFile, const QStringList& mimeTypes,
                   QByteArray& merged);

}  // namespace platform::shell

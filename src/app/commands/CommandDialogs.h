#pragma once

#include <QString>

class COvViewDoc;
class Image;
class QWidget;
class Settings;

namespace app {

// The modal dialogs the album, picture and file commands run, behind one interface: the program's
// implementation shows the dialog classes, a test puts in its own answers.
class CommandDialogs {
public:
    virtual ~CommandDialogs() = default;

    // The folder chooser: `m_path` and `m_recursive` of the dialog on OK.
    struct FolderChoice {
        QString path;  // device path; "\" for the root. In: where a folder window starts (empty: its own choice)
        bool recursive = false;
    };
    virtual bool BrowseFolder(QWidget* owner, const QString& caption, bool showRecursive,
                              FolderChoice& choice) = 0;

    // The album's texts, filled by the command and read back on OK.
    struct AlbumInfo {
        QString title, author, description;
        QString pictureCount, created, modified;  // shown only
    };
    virtual bool EditAlbumInfo(AlbumInfo& info) = 0;

    // The picture's author and description, read back on OK.
    virtual bool EditPictureInfo(Image& picture, QString& author, QString& description) = 0;

    // The options dialog, which copies its choices into the settings on OK.
    virtual bool EditOptions(Settings& settings) = 0;
};

class CViewerApp;
// The options dialog and what its OK changes: the writers' choices, the settings kept at once. From the
// main window and from the album chooser alike.
void RunOptions(CViewerApp& app);

// A folder choice that starts at the current picture's folder (none: the window's own choice).
CommandDialogs::FolderChoice StartingFolder(const COvViewDoc& album);

// The dialogs in use; SetCommandDialogs(nullptr) returns to the program's own.
CommandDialogs& Dialogs();
void SetCommandDialogs(CommandDialogs* dialogs);

}  // namespace app

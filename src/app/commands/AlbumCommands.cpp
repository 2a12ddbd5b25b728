// The commands that fill, empty, order and describe the album, the options and Exit.
#include <QDateTime>
#include <QMetaObject>

#include "album/OvViewDoc.h"
#include "app/ViewerApp.h"
#include "app/commands/CommandDialogs.h"
#include "app/commands/CommandTable.h"
#include "app/commands/CommandTexts.h"
#include "app/commands/WalkProgress.h"
#include "app/startup/KeepSettings.h"
#include "app/frame/CommandActions.h"
#include "app/frame/MainFrame.h"
#include "core/colour/ColourTransform.h"
#include "core/CodecSettings.h"
#include "core/Image.h"
#include "dialogs/LocalDates.h"
#include "platform/fs/DevicePaths.h"
#include "platform/fs/FileSystem.h"
#include "platform/ui/UiServices.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

namespace app {

namespace ui = platform::ui;
namespace fs = platform::fs;

namespace {

void AddPicture(CommandContext& c, int) {
    ui::FileDialogOptions options;
    options.filter = res::LoadString(res::ids::kAddPictureFilter);
    options.defaultExtension = QStringLiteral("JPG");
    options.initialName = QStringLiteral("*.jpg;*.jpeg");
    options.mustExist = true;
    QString path;
    int filterIndex = 1;
    if (ui::Ui().OpenFileDialog(options, path, filterIndex)) {
        const QString name = fs::NameOf(path);
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        c.album.AddPicture(name, fs::FolderOf(path), dot < 0 ? QString() : name.mid(dot + 1));
        c.album.SetCurrent(c.album.GetPictureCount() - 1, true);
        c.album.SetModifiedFlag(true);
        c.album.ApplyRatingFilter();
    }
    c.album.UpdateAllViews();
}

void AddDirectory(CommandContext& c, int) {
    CommandDialogs::FolderChoice choice = StartingFolder(c.album);
    const int before = c.album.GetPictureCount();
    if (Dialogs().BrowseFolder(c.frame.ShownView(), res::LoadString(kBrowseFolderCaption), true, choice)) {
        // "\" is the root, whose folder text is empty.
        WalkProgress progress(&c.frame);
        c.album.AddFolder(fs::IsRoot(choice.path) ? QString() : choice.path, choice.recursive, &progress);
        if (c.album.GetPictureCount() > before) c.album.SetCurrent(before, true);
        c.album.SetModifiedFlag(true);
        c.album.ApplyRatingFilter();
    }
    c.album.UpdateAllViews();
}

void RemoveSelected(CommandContext& c, int) {
    c.album.RemoveSelected();
}

void RemoveAll(CommandContext& c, int) {
    c.album.RemoveAll();
}

void Sort(CommandContext& c, int command) {
    switch (command) {
        case res::ID_SORT_NAME:
            c.album.SortByName();
            break;
        case res::ID_SORT_PATH:
            c.album.SortByPath();
            break;
        case res::ID_SORT_SIZE:
            c.album.SortBySize();
            break;
        case res::ID_SORT_TYPE:
            c.album.SortByType();
            break;
        case res::ID_SORT_DATE:
            c.album.SortByDate();
            break;
        case res::ID_SORT_RATING:
            c.album.SortByRating();
            break;
        default:
            c.album.SortBySelection();
            break;
    }
    c.album.SetModifiedFlag(true);
    c.album.UpdateAllViews();
}

// The dates are the album file's; an album never saved shows the present moment for both.
void AlbumInfo(CommandContext& c, int) {
    CommandDialogs::AlbumInfo info;
    info.title = c.album.m_title;
    info.author = c.album.m_albumAuthor;
    info.description = c.album.m_albumDescription;
    info.pictureCount = res::LoadString(res::ids::kPictureCount).replace(QLatin1String("%d"),
                                                                        QString::number(c.album.GetPictureCount()));
    fs::FileTimes times;
    if (!c.album.GetPathName().isEmpty() && fs::GetTimes(c.album.GetPathName(), times)) {
        info.created = LocalDateTime(times.created);
        info.modified = LocalDateTime(times.modified);
    } else {
        info.created = info.modified = LocalDateTime(QDateTime::currentSecsSinceEpoch());
    }
    if (!Dialogs().EditAlbumInfo(info)) return;
    // Texts that changed are the album's to save: Exit asks then.
    if (info.title == c.album.m_title && info.description == c.album.m_albumDescription &&
        info.author == c.album.m_albumAuthor)
        return;
    c.album.m_title = info.title;
    c.album.m_albumDescription = info.description;
    c.album.m_albumAuthor = info.author;
    c.album.SetModifiedFlag(true);
    c.album.UpdateAllViews();
}

// The writers read their choices from the process-wide copies; they follow the settings at once.
void Options(CommandContext& c, int) {
    RunOptions(c.app);
    // The option the View menu also carries, and the pictures shown in its colours.
    c.frame.Actions().SetChecked(res::ID_COLOUR_MANAGEMENT, colour::Enabled());
    c.album.UpdateAllViews();
}

// A close request, handled once this command has returned; the save question may still keep the
// window open.
void Exit(CommandContext& c, int) {
    // Called directly, the close and its save question would run inside this handler, while the
    // context still refers to the frame and the album. Qt drops the queued call if the frame is
    // destroyed first.
    QMetaObject::invokeMethod(&c.frame, &QWidget::close, Qt::QueuedConnection);
}

const CommandEntry kAlbumCommands[] = {
    {res::ID_ADD_PICTURE, AddPicture},
    {res::ID_ADD_DIRECTORY, AddDirectory},
    {res::ID_REMOVE_SELECTED, RemoveSelected},
    {res::ID_REMOVE_ALL, RemoveAll},
    {res::ID_SORT_NAME, Sort},
    {res::ID_SORT_DATE, Sort},
    {res::ID_SORT_RATING, Sort},
    {res::ID_SORT_PATH, Sort},
    {res::ID_SORT_SIZE, Sort},
    {res::ID_SORT_TYPE, Sort},
    {res::ID_SORT_SELECTION, Sort},
    {res::ID_ALBUM_INFO, AlbumInfo},
    {res::ID_OPTIONS, Options},
    {res::ID_EXIT, Exit},
};

}  // namespace

void RunOptions(CViewerApp& app) {
    if (!Dialogs().EditOptions(app.m_settings)) return;
    g_jpegQuality = app.m_settings.jpegQuality;
    g_lzwCompression = app.m_settings.lzwCompression;
    // Kept at once, so a store that cannot take them is said while the user still sees the options.
    KeepSettings(app.m_settings, app.m_settingsFailureTold);
}

void RegisterAlbumCommands(CommandTable& table) {
    // The array's size is deduced from its type, so a new row needs no count; a plain pointer
    // would not compile here.
    table.Register(kAlbumCommands);
}

}  // namespace app

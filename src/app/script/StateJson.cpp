#include "app/script/StateJson.h"

#include <QAction>
#include <QJsonArray>
#include <utility>

#include "album/OvViewDoc.h"
#include "album/ThumbnailSource.h"
#include "app/ViewerApp.h"
#include "app/frame/CommandActions.h"
#include "app/frame/MainFrame.h"
#include "app/script/StateJsonDialogs.h"
#include "app/script/StateJsonFrame.h"
#include "app/script/StateJsonHelp.h"
#include "app/script/StateJsonViews.h"
#include "app/script/StateJsonShow.h"
#include "core/Image.h"
#include "core/PixelBuffer.h"
#include "res/CommandIds.h"
#include "views/PictureDrag.h"

namespace app {

QJsonObject ProgramState(const CViewerApp& app) {
    QJsonObject state;
    const CMainFrame* frame = app.MainFrame();
    const COvViewDoc* album = app.Album();
    state[QStringLiteral("hasAlbum")] = album != nullptr;
    state[QStringLiteral("viewMode")] = frame ? int(frame->m_viewMode) : 0;
    state[QStringLiteral("albumPath")] = album ? album->GetPathName() : QString();
    state[QStringLiteral("modified")] = album && album->IsModified();
    state[QStringLiteral("pictureCount")] = album ? album->GetPictureCount() : 0;
    state[QStringLiteral("current")] = album ? int(album->m_current) : 0;
    state[QStringLiteral("zoomMode")] = album ? int(album->m_zoomMode) : 0;
    state[QStringLiteral("zoomFactor")] = album ? double(album->m_zoomFactor) : 1.0;
    state[QStringLiteral("panX")] = album ? int(album->m_panX) : 0;
    state[QStringLiteral("panY")] = album ? int(album->m_panY) : 0;
    QJsonArray selected;
    if (album) {
        for (int i = 0; i < album->GetPictureCount(); ++i)
            if (album->IsPictureSelected(i)) selected.append(i);
    }
    state[QStringLiteral("selected")] = selected;
    state[QStringLiteral("fullScreen")] = frame && frame->m_fullScreen;
    state[QStringLiteral("showToolbar")] = frame && frame->m_showToolbar;
    state[QStringLiteral("showInfo")] = frame && frame->m_showInfo;
    int w = 0, h = 0;
    if (frame) frame->GetActiveViewClientSize(w, h);
    state[QStringLiteral("viewWidth")] = w;
    state[QStringLiteral("viewHeight")] = h;
    // Which mode toolbar shows, and the View menu's marks: what a user sees of the frame.
    QString toolbar;
    if (frame) {
        if (const QWidget* bar = frame->VisibleModeToolbar()) toolbar = bar->objectName();
    }
    state[QStringLiteral("toolbar")] = toolbar;
    state[QStringLiteral("windowTitle")] = frame ? frame->windowTitle() : QString();
    // Undo and Redo as the Image menu shows them.
    for (const auto& [key, command] : {std::pair{"undo", res::ID_EDIT_UNDO}, std::pair{"redo", res::ID_EDIT_REDO}}) {
        const QAction* action = frame ? frame->Actions().Find(command) : nullptr;
        state[QLatin1String(key)] = action ? QJsonValue(QJsonObject{{QStringLiteral("text"), action->text()},
                                                                    {QStringLiteral("enabled"), action->isEnabled()}})
                                           : QJsonValue(QJsonValue::Null);
    }
    QJsonArray checked;
    if (frame) {
        for (int command : {32780, 32781, 32782, 32783, 32784, 32785, 32786, 32797, 32808, 32809, 32810,
                            32811, 32812, 32820, 32825, 32837, 32882})
            if (frame->IsChecked(command)) checked.append(command);
    }
    state[QStringLiteral("checked")] = checked;
    state[QStringLiteral("handovers")] = QJsonArray::fromStringList(app.HandOvers());
    QJsonArray pictures;
    if (album) {
        for (const auto& p : album->GetPictures()) {
            QJsonObject o;
            o[QStringLiteral("name")] = p->m_name;
            o[QStringLiteral("folder")] = p->m_folder;
            o[QStringLiteral("type")] = p->m_type;
            o[QStringLiteral("exists")] = p->m_exists;
            o[QStringLiteral("loaded")] = p->m_loaded;
            o[QStringLiteral("thumbnailLoaded")] = p->m_thumbnailLoaded;
            o[QStringLiteral("modified")] = p->m_modified;
            // A picture shown from its copy for the view tells the whole picture's size, and how much
            // of it the copy holds.
            const PixelBuffer& px = album->ShownPixels(*p);
            o[QStringLiteral("width")] = int(px.width);
            o[QStringLiteral("height")] = int(px.height);
            if (album->HasViewCopy(*p))
                o[QStringLiteral("viewCopy")] = QJsonArray{px.bitmap->Width(), px.bitmap->Height()};
            AddPictureDetails(o, *p);
            pictures.append(o);
        }
    }
    state[QStringLiteral("pictures")] = pictures;
    // View > Show Only Rated: pictures[] are the shown ones; the set-aside ones in the album's order.
    QJsonArray setAside;
    if (album)
        for (const Image* p : album->SetAsidePictures()) setAside.append(p->m_name);
    state[QStringLiteral("filter")] =
        QJsonObject{{QStringLiteral("minRating"), album ? album->MinRating() : 0},
                    {QStringLiteral("shown"), album ? album->GetPictureCount() : 0},
                    {QStringLiteral("total"), album ? album->AlbumPictureCount() : 0},
                    {QStringLiteral("setAside"), setAside}};
    QJsonArray edited;
    if (album)
        for (int index : album->EditedPictures()) edited.append(index);
    state[QStringLiteral("edited")] = edited;
    AddDialogState(state);
    state[QStringLiteral("helpViewers")] = HelpViewersState();
    AddListViewState(state, frame);
    AddShownViewState(state, frame);
    AddCropAndSlideShowState(state, frame);
    state[QStringLiteral("dragOut")] = QJsonArray::fromStringList(LastDraggedFiles());
    const ThumbnailSource::Counts made = ThumbnailSource::Totals();
    state[QStringLiteral("thumbnailsMade")] =
        QJsonObject{{QStringLiteral("decoded"), double(made.decoded)},
                    {QStringLiteral("ownCache"), double(made.ownServed)},
                    {QStringLiteral("sharedCache"), double(made.sharedServed)},
                    {QStringLiteral("sharedStored"), double(made.sharedStored)}};
    // The thumbnails the records hold (one a file), their bytes, what they may hold and the pictures
    // that may hold one now.
    if (album) {
        const ThumbnailBudget::Held held = ThumbnailBudget::Measure(album->GetPictures());
        const ThumbnailBudget::Window window = album->ThumbnailWindow();
        state[QStringLiteral("thumbnailsHeld")] =
            QJsonObject{{QStringLiteral("count"), double(held.count)},
                        {QStringLiteral("bytes"), double(held.bytes)},
                        {QStringLiteral("budget"), double(album->GetThumbnailBudget().Bytes())},
                        {QStringLiteral("window"), QJsonArray{window.first, window.end}}};
    }
    AddCommandState(state, app);
    AddFrameState(state, frame);
    return state;
}

}  // namespace app

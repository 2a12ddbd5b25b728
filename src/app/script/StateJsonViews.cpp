#include "app/script/StateJsonViews.h"

#include <QJsonArray>
#include <algorithm>
#include <utility>

#include "album/LoadFailure.h"
#include "album/OvViewDoc.h"
#include "app/frame/MainFrame.h"
#include "core/Image.h"
#include "core/PixelBuffer.h"
#include "res/CommandIds.h"
#include "views/AlbumListView.h"
#include "views/ImageEditView.h"
#include "views/StripView.h"
#include "views/ThumbnailsView.h"

namespace app {

namespace {

// Gives [index, x, y, width, height]. Only the position is shifted: a top of 20 in a list placed
// at y 30 becomes 50.
QJsonArray RectArray(int index, const platform::Rect& r, QPoint origin) {
    return QJsonArray{index, r.left + origin.x(), r.top + origin.y(), r.Width(), r.Height()};
}

}  // namespace

void AddListViewState(QJsonObject& state, const CMainFrame* frame) {
    const auto* grid = frame ? dynamic_cast<const CThumbnailsView*>(frame->ModeView(res::ID_VIEW_THUMBNAILS)) : nullptr;
    state[QStringLiteral("thumbScroll")] = grid ? grid->ScrollY() : 0;
    state[QStringLiteral("thumbMaxScroll")] = grid ? grid->MaxScrollY() : 0;

    const auto* organizer =
        frame ? dynamic_cast<const CAlbumListView*>(frame->ModeView(res::ID_VIEW_ORGANIZER)) : nullptr;
    QJsonArray rows, header;
    QJsonValue panel;
    if (organizer) {
        const CAlbumListCtrl& list = organizer->List();
        // mapTo needs the list to be a descendant of the organizer; the result is the list's
        // corner in the organizer.
        const QPoint origin = list.mapTo(organizer, QPoint(0, 0));
        // One row beyond a full page is included, as the last may be partly visible. With 50
        // items, top row 10 and 8 per page, `last` is 19 and rows 10 to 18 are tried; with 12
        // items it is 12.
        const int last = std::min(list.GetItemCount(), list.GetTopIndex() + list.GetCountPerPage() + 1);
        for (int row = list.GetTopIndex(); row < last; ++row) {
            const platform::Rect r = list.GetItemRect(row);
            // Drops a row that starts at or below the bottom edge, which the extra row does when
            // the page fits exactly.
            if (r.top < list.ClientHeight()) rows.append(RectArray(row, r, origin));
        }
        for (int column = 0; column < list.ColumnCount(); ++column)
            header.append(RectArray(column, list.GetHeaderItemRect(column), origin));
        const InfoPanelLines lines = organizer->PanelLines();
        // When the panel is not shown, `panel` keeps its default, null.
        if (lines.shown)
            panel = QJsonObject{{QStringLiteral("name"), lines.name},
                                {QStringLiteral("folder"), lines.folder},
                                {QStringLiteral("size"), lines.size},
                                {QStringLiteral("selection"), lines.selection}};
    }
    state[QStringLiteral("listTop")] = organizer ? organizer->List().GetTopIndex() : 0;
    // -1 stands for no organizer, because 0 is a real column.
    state[QStringLiteral("listSortColumn")] = organizer ? organizer->List().SortColumn() : -1;
    state[QStringLiteral("listRowCount")] = organizer ? organizer->List().GetItemCount() : 0;
    state[QStringLiteral("listRows")] = rows;
    state[QStringLiteral("listHeader")] = header;
    state[QStringLiteral("panel")] = panel;
}

void AddShownViewState(QJsonObject& state, const CMainFrame* frame) {
    static const std::pair<int, const char*> kNames[] = {
        {res::ID_VIEW_FILM_STRIP, "filmStrip"}, {res::ID_VIEW_MINI_STRIP, "miniStrip"},
        {res::ID_VIEW_THUMBNAILS, "thumbnails"}, {res::ID_VIEW_ORGANIZER, "organizer"},
        {res::ID_VIEW_EDIT, "edit"}};
    QJsonObject view;
    const QWidget* shown = frame ? frame->ShownView() : nullptr;
    for (const auto& [mode, name] : kNames)
        if (shown && frame->ModeView(mode) == shown) view[QStringLiteral("name")] = QLatin1String(name);
    const COvViewDoc* album = frame ? &frame->Album() : nullptr;
    view[QStringLiteral("zoomPercent")] = album ? double(album->m_zoomFactor) * 100.0 : 100.0;
    view[QStringLiteral("thumbnailsFrom")] = album ? album->ThumbnailCentre() : 0;
    const auto rect = [](const platform::Rect& r) {
        return r.IsEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QJsonArray{r.left, r.top, r.Width(), r.Height()});
    };
    view[QStringLiteral("pictureRect")] = QJsonValue(QJsonValue::Null);
    view[QStringLiteral("stripRect")] = QJsonValue(QJsonValue::Null);
    view[QStringLiteral("infoSize")] = QJsonValue(QJsonValue::Null);
    if (const auto* strip = dynamic_cast<const CStripView*>(shown)) {
        view[QStringLiteral("pictureRect")] = rect(strip->PictureRect());
        view[QStringLiteral("stripRect")] = rect(strip->StripRect());
        view[QStringLiteral("infoSize")] = strip->InfoSizeText();
    }
    if (const auto* edit = dynamic_cast<const CImageEditView*>(shown))
        view[QStringLiteral("pictureRect")] = rect(edit->PictureRect());
    if (const auto* grid = dynamic_cast<const CThumbnailsView*>(shown)) {
        const grid::Layout& g = grid->Layout();
        view[QStringLiteral("columns")] = g.columns;
        view[QStringLiteral("cell")] = QJsonArray{g.columnPitch, g.rowPitch};
        view[QStringLiteral("thumbSize")] = g.thumbSize;
    }
    state[QStringLiteral("view")] = view;
}

void AddPictureDetails(QJsonObject& o, const Image& p) {
    o[QStringLiteral("fileSize")] = int(p.m_fileSize);
    o[QStringLiteral("sourceWidth")] = p.m_pixels ? int(p.m_pixels->sourceWidth) : 0;
    o[QStringLiteral("sourceHeight")] = p.m_pixels ? int(p.m_pixels->sourceHeight) : 0;
    o[QStringLiteral("thumbWidth")] = p.m_pixels ? int(p.m_pixels->thumbWidth) : 0;
    o[QStringLiteral("thumbHeight")] = p.m_pixels ? int(p.m_pixels->thumbHeight) : 0;
    o[QStringLiteral("author")] = p.m_author;
    o[QStringLiteral("description")] = p.m_description;
    o[QStringLiteral("loadFailure")] = LoadFailureText(p);
    o[QStringLiteral("frameCount")] = p.m_pixels ? int(p.m_pixels->metadata.frameCount) : 1;
    o[QStringLiteral("frame")] = p.m_pixels ? int(p.m_pixels->metadata.frame) : 0;
    // The camera's data as orvanel-tool info gives it: empty texts and zeros where the file says nothing.
    const CameraData none;
    const CameraData& camera = p.m_pixels && p.m_pixels->camera ? *p.m_pixels->camera : none;
    o[QStringLiteral("dateTaken")] = camera.dateTaken;
    o[QStringLiteral("camera")] = camera.Camera();
    o[QStringLiteral("lens")] = camera.lens;
    o[QStringLiteral("exposure")] = QJsonObject{{QStringLiteral("time"), camera.exposureTime},
                                                {QStringLiteral("aperture"), camera.aperture},
                                                {QStringLiteral("iso"), double(camera.iso)},
                                                {QStringLiteral("focalLength"), camera.focalLength},
                                                {QStringLiteral("flash"), camera.flash}};
    if (camera.hasPosition)
        o[QStringLiteral("position")] =
            QJsonObject{{QStringLiteral("latitude"), camera.latitude}, {QStringLiteral("longitude"), camera.longitude}};
    o[QStringLiteral("rating")] = std::max(camera.rating, 0);
}

}  // namespace app

// Renders the views offscreen into PNG files, to look at: render_views OUTDIR
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "StripFixtures.h"
#include "platform/gdi/BitmapImage.h"
#include "views/FilmStripView.h"
#include "views/AlbumListView.h"
#include "views/MiniStripView.h"
#include "views/ThumbnailsView.h"

using viewtest::Shape;

namespace {

// One strip view shot. The name doubles as the PNG's base name, and current is an index into the
// album's pictures. photoWidth stands last so that rows of the table in main may leave it out and
// get 640.
struct Scene {
    const char* name;
    bool mini;
    int width, height;
    int current;
    int zoomMode;
    bool portrait;
    int photoWidth = 640;
};

// Adds fourteen pictures in a fixed mix of states, so the strip shows loaded, missing and pending
// pictures side by side. Everything derives from the arguments and the seed, so each run adds the
// same pictures.
void FillAlbum(COvViewDoc& album, bool portrait, int photoWidth) {
    const Shape shapes[] = {Shape::Decoded,   Shape::Decoded,   Shape::Decoded,   Shape::Thumbnail,
                            Shape::Missing,   Shape::Thumbnail, Shape::Pending,   Shape::Pending,
                            Shape::Thumbnail, Shape::Thumbnail, Shape::Thumbnail, Shape::Missing,
                            Shape::Thumbnail, Shape::Thumbnail};
    unsigned seed = 3;
    for (Shape shape : shapes) {
        // The seed runs 3, 8, 13, 18 and so on. With portrait set two pictures in three are tall,
        // otherwise one in four. Picture 1 (seed 8) is tall either way; picture 0 (seed 3) only
        // with portrait.
        const bool tall = portrait ? seed % 3 != 1 : seed % 4 == 0;
        // The long side is photoWidth and the short side three quarters of it: 640 gives 480, 1024
        // gives 768.
        const int w = photoWidth, h = photoWidth * 3 / 4;
        viewtest::AddPicture(album, shape, tall ? h : w, tall ? w : h, seed);
        seed += 5;
    }
}

// The grid and the organizer over 30 pictures (some still without a thumbnail, some missing), with a
// few selected, as the windows show them with their scroll bars and children.
bool RenderListViews(const QString& out) {
    viewtest::FakeFrame frame;
    COvViewDoc album;
    album.SetFrame(&frame);
    const char* types[] = {"jpg", "jpg", "tif", "gif", "bmp", "jpeg", "png"};
    for (int i = 0; i < 30; ++i) {
        // Picture 17 is missing, 26 to 29 are pending and the rest have thumbnails, so the pending
        // ones come at the end of the list.
        const Shape shape = i == 17 ? Shape::Missing : i >= 26 ? Shape::Pending : Shape::Thumbnail;
        Image& p = viewtest::AddPicture(album, shape, i % 4 == 1 ? 480 : 640, i % 4 == 1 ? 640 : 480, unsigned(3 + 5 * i));
        p.m_type = QString::fromLatin1(types[i % 7]);
        // Numbers count from 1 and are padded to two digits: i = 2 gives "Holiday 03.tif".
        p.m_name = QStringLiteral("Holiday %1.%2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(p.m_type);
        p.m_folder = i < 12 ? QStringLiteral("\\My Documents\\Trip") : QStringLiteral("\\Storage Card\\DCIM");
        p.m_fileSize = 180000 + 7919 * i;
        // Must stay the same size as the one passed to AddPicture above, with every fourth picture
        // upright.
        p.m_pixels->sourceWidth = i % 4 == 1 ? 480 : 640;
        p.m_pixels->sourceHeight = i % 4 == 1 ? 640 : 480;
    }
    album.SetCurrent(5, true);
    // Leaving out 8 makes the selection discontiguous, so a gap between selected pictures is drawn
    // too.
    for (int i : {6, 7, 9}) album.GetSelectionList().SetSelected(i, true);
    // Declared after the album and before the views: locals are destroyed in reverse order, so the
    // views go before the host and album they point to.
    viewtest::FakeHost host;
    CThumbnailsView grid(&album, &host);
    CAlbumListView organizer(&album, &host);
    struct Shot {
        QWidget* view;
        const char* name;
    } shots[] = {{&grid, "thumbnails_240x268"}, {&organizer, "organizer_240x268"}};
    for (const Shot& shot : shots) {
        shot.view->resize(240, 268);
        shot.view->show();
        // Delivers the events that showing and resizing have queued, so that the grab sees the
        // view laid out.
        QCoreApplication::processEvents();
        const QString path = out + QLatin1Char('/') + QLatin1String(shot.name) + QStringLiteral(".png");
        if (!shot.view->grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    // Scrolled to the end: the last rows, and the list's rows from its scroll bar.
    grid.OnVScroll(platform::ScrollCode::Bottom, 0);
    organizer.List().SetTopIndex(30);
    // The suffix keeps these shots from overwriting the first pair.
    for (const Shot& shot : shots) {
        const QString path = out + QLatin1Char('/') + QLatin1String(shot.name) + QStringLiteral("_end.png");
        if (!shot.view->grab().save(path)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication is constructed, since Qt chooses its platform plugin there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // Saving a file does not create its folder, so the folder is made first.
    QDir().mkpath(out);
    const Scene scenes[] = {
        {"film_240x268", false, 240, 268, 1, COvViewDoc::kZoomFitScreen, false},
        {"film_240x268_portrait", false, 240, 268, 1, COvViewDoc::kZoomFitScreen, true},
        {"film_240x268_zoom100", false, 240, 268, 1, COvViewDoc::kZoom100, false},
        {"film_800x600", false, 800, 600, 2, COvViewDoc::kZoomFitScreen, false},
        {"mini_240x268", true, 240, 268, 1, COvViewDoc::kZoomFitScreen, false},
        {"mini_240x268_portrait", true, 240, 268, 1, COvViewDoc::kZoomFitScreen, true},
        {"mini_800x600", true, 800, 600, 2, COvViewDoc::kZoomFitScreen, false},
        {"film_800x600_large", false, 800, 600, 2, COvViewDoc::kZoomFitScreen, false, 1024},
        {"mini_800x600_large", true, 800, 600, 2, COvViewDoc::kZoomFitScreen, false, 1024},
        {"film_empty", false, 240, 268, 0, COvViewDoc::kZoomFitScreen, false},
    };
    // Each scene gets its own frame, album, host and view, so no zoom, selection or cached picture
    // carries over to the next.
    for (const Scene& scene : scenes) {
        viewtest::FakeFrame frame;
        // The frame reports the same size that the view is given further down; keep the two in
        // step.
        frame.clientWidth = scene.width;
        frame.clientHeight = scene.height;
        COvViewDoc album;
        album.SetFrame(&frame);
        if (QString::fromLatin1(scene.name) != QLatin1String("film_empty"))
            FillAlbum(album, scene.portrait, scene.photoWidth);
        viewtest::FakeHost host;
        host.showInfo = true;
        std::unique_ptr<CStripView> view;
        if (scene.mini)
            view = std::make_unique<CMiniStripView>(&album, &host);
        else
            view = std::make_unique<CFilmStripView>(&album, &host);
        view->resize(scene.width, scene.height);
        // Zoom mode and current picture are set as plain fields, so UpdateZoom follows them, and
        // rendering comes last to draw with the result.
        album.m_zoomMode = scene.zoomMode;
        album.m_current = scene.current;
        album.UpdateZoom();
        view->RenderNow();
        const QString path = out + QLatin1Char('/') + QLatin1String(scene.name) + QStringLiteral(".png");
        // The back buffer is tested before it is dereferenced; having none counts as a failed
        // write and ends the run with status 1.
        if (!view->BackBuffer() || !platform::SavePng(*view->BackBuffer(), path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return RenderListViews(out) ? 0 : 1;
}

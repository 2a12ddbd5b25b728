// Renders the strip views offscreen into PNG files, to look at: render_views OUTDIR
#include <QApplication>
#include <QDir>
#include <cstdio>

#include "StripFixtures.h"
#include "platform/gdi/BitmapImage.h"
#include "views/FilmStripView.h"
#include "views/MiniStripView.h"

using viewtest::Shape;

namespace {

struct Scene {
    const char* name;
    bool mini;
    int width, height;
    int current;
    int zoomMode;
    bool portrait;
    int photoWidth = 640;
};

void FillAlbum(COvViewDoc& album, bool portrait, int photoWidth) {
    const Shape shapes[] = {Shape::Decoded,   Shape::Decoded,   Shape::Decoded,   Shape::Thumbnail,
                            Shape::Missing,   Shape::Thumbnail, Shape::Pending,   Shape::Pending,
                            Shape::Thumbnail, Shape::Thumbnail, Shape::Thumbnail, Shape::Missing,
                            Shape::Thumbnail, Shape::Thumbnail};
    unsigned seed = 3;
    for (Shape shape : shapes) {
        const bool tall = portrait ? seed % 3 != 1 : seed % 4 == 0;
        const int w = photoWidth, h = photoWidth * 3 / 4;
        viewtest::AddPicture(album, shape, tall ? h : w, tall ? w : h, seed);
        seed += 5;
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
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
    for (const Scene& scene : scenes) {
        viewtest::FakeFrame frame;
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
        album.m_zoomMode = scene.zoomMode;
        album.m_current = scene.current;
        album.UpdateZoom();
        view->RenderNow();
        const QString path = out + QLatin1Char('/') + QLatin1String(scene.name) + QStringLiteral(".png");
        if (!view->BackBuffer() || !platform::SavePng(*view->BackBuffer(), path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

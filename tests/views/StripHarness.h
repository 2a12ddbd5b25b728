#pragma once

#include <memory>

#include "StripFixtures.h"
#include "platform/gdi/Color.h"
#include "views/FilmStripView.h"
#include "views/MiniStripView.h"

namespace viewtest {

enum class Kind { Film, Mini };

inline const char* KindName(Kind kind) {
    return kind == Kind::Film ? "film" : "mini";
}

// One strip view on its own album, host and frame, at a given client size. Zoom 100 % unless a test
// picks another mode.
struct StripHarness {
    StripHarness(Kind kind, int width = 240, int height = 268) {
        frame.clientWidth = width;
        frame.clientHeight = height;
        album.SetFrame(&frame);
        album.m_zoomMode = COvViewDoc::kZoom100;
        if (kind == Kind::Film)
            view = std::make_unique<CFilmStripView>(&album, &host);
        else
            view = std::make_unique<CMiniStripView>(&album, &host);
        view->resize(width, height);
    }

    // n pictures with solid 50 x 37 thumbnails (pitch 60 in the film strip, 32 in the mini strip),
    // the first one decoded as a 160 x 120 photo.
    void AddThumbnails(int n) {
        for (int i = 0; i < n; ++i)
            AddPicture(album, album.m_pictures.empty() ? Shape::Decoded : Shape::Thumbnail, 160, 120,
                       unsigned(i + 1), 50, 37);
    }
    void Render() { view->RenderNow(); }
    platform::Color At(int x, int y) const { return PixelAt(*view->BackBuffer(), x, y); }
    int Width() const { return view->ClientWidth(); }
    int Height() const { return view->ClientHeight(); }
    int BandTop() const { return Height() - view->Params().bandHeight; }

    FakeFrame frame;
    COvViewDoc album;
    FakeHost host;
    std::unique_ptr<CStripView> view;
};

}  // namespace viewtest

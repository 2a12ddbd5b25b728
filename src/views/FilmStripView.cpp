#include "views/FilmStripView.h"

#include "views/ViewHost.h"

CFilmStripView::CFilmStripView(COvViewDoc* album, ViewHost* host, QWidget* parent)
    : CStripView(CurrentFilmStripParams(), album, host, parent) {
    if (host) host->SetFilmStripView(this);
}

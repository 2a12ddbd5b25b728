#pragma once

#include "views/StripView.h"

// The default view: the picture over a 60-row strip of full-size thumbnails.
class CFilmStripView : public CStripView {
public:
    CFilmStripView(COvViewDoc* album, ViewHost* host, QWidget* parent = nullptr);
};

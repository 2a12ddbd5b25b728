#pragma once

#include "platform/gdi/Font.h"
#include "views/StripView.h"

// The film strip with a 31-row strip of half-size thumbnails, so more of the picture stays uncovered.
class CMiniStripView : public CStripView {
public:
    CMiniStripView(COvViewDoc* album, ViewHost* host, QWidget* parent = nullptr);

protected:
    const platform::Font* SmallFont() const override { return &m_smallFont; }

private:
    platform::Font m_smallFont;
};

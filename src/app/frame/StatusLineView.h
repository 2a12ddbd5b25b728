#pragma once

#include <QString>

#include "album/DocumentBase.h"

class COvViewDoc;

namespace app {

class StatusLine;

// "7 of 48 · IMG_0007.jpg · 4000 × 3000 · 2.9 MB · 33 %": the current picture, its size as in its
// file, the file's size and the zoom against the file's pixels; empty for an empty album.
QString PictureStatusText(const COvViewDoc& album);

// Keeps the status line in step with the album, as one of its views.
class StatusLineView : public CDocumentView {
public:
    StatusLineView(COvViewDoc& album, StatusLine& line);
    ~StatusLineView() override;
    void OnUpdate(CDocumentView* sender) override;

private:
    COvViewDoc& m_album;
    StatusLine& m_line;
};

}  // namespace app

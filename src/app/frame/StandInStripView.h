#pragma once

#include "album/DocumentBase.h"
#include "app/frame/FrameView.h"
#include "platform/qt/ViewWidget.h"

class COvViewDoc;

namespace app {

// A plain picture view with a strip of thumbnails, standing in for the film strip and the mini strip
// until those views are part of the build: it shows the current picture at the album's zoom and pan,
// the on-screen info, the neighbours' thumbnails, and does the idle work (thumbnails, then neighbours).
// Strip jumps and taps on a thumbnail change the picture at once, without the glide.
class CStandInStripView : public platform::ViewWidget, public CDocumentView {
    Q_OBJECT
public:
    CStandInStripView(COvViewDoc& album, FrameHost& host, bool mini, QWidget* parent);
    ~CStandInStripView() override;

    bool ScrollToPicture(int index, int speed);
    bool RunIdleWork(long count);
    void OnUpdate(CDocumentView* sender) override;

protected:
    void OnDraw(platform::Bitmap& surface) override;
    void OnStylusDown(QPoint p) override;
    bool OnKeyDown(int deviceKey) override;

private:
    int StripHeight() const { return mini_ ? 36 : 60; }
    int Pitch() const { return mini_ ? 36 : 60; }
    void DrawStrip(platform::Bitmap& surface);

    COvViewDoc& album_;
    FrameHost& host_;
    bool mini_;
};

}  // namespace app

#pragma once

#include <QElapsedTimer>
#include <QSize>
#include <memory>
#include <vector>

#include "album/AnimationPlayer.h"
#include "album/DocumentBase.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/ScaledPictureCache.h"
#include "platform/qt/ViewWidget.h"
#include "views/SlidePlacement.h"

class COvViewDoc;
class Image;
class ViewHost;

// What a show is told when it starts.
struct SlideShowOptions {
    int delayMs = 5000;
    bool autoRotate = false;
    bool panScan = false;
    int maxWidth = 800;  // the decode size limit
    int maxHeight = 600;
    // Desktop: Space pauses and resumes, Left and Right step, 0 to 5 rate the slide, Escape ends; other
    // keys end it too.
    bool steppingKeys = false;
    bool randomOrder = false;  // the pictures in a shuffled order, each once
};

// What a show did, kept by the frame after its window has gone.
struct SlideShowRecord {
    struct Shown {
        int index = 0;
        qint64 ms = 0;  // since the show began
    };
    bool running = false;
    bool paused = false;  // desktop: Space holds the slide
    int index = -1;  // the slide on screen, or the last one shown
    SlidePlacement rect;
    QSize screen;
    std::vector<Shown> history;
    qint64 endMs = -1;  // when it closed; -1 while it runs
};

// The album's pictures one after the other on the whole screen, from the first to the last, each for
// the delay (or in a random order); then the show closes by itself. A tap or any key closes it at once,
// but for the desktop's stepping keys (SlideShowOptions).
//
// Slides are private decoded copies: the album's records, their edits and the current picture are not
// touched, and a rotation turns only the copy. While a slide shows, the next one is decoded ahead in idle
// time, reduction included, so that a tick costs a drawing and not a decode. The show closes when the album
// changes under it.
class CSlideShowView : public platform::ViewWidget, public CDocumentView {
public:
    static constexpr int kSlideTimer = 1;

    CSlideShowView(COvViewDoc& album, const SlideShowOptions& options, ViewHost* host);
    ~CSlideShowView() override;

    // Shows the first slide and starts the timer; the window is shown by the caller.
    void Begin();
    // Ends the show: the frame is told, the window hides. Its owner deletes it afterwards.
    void CloseShow();
    // The idle step while the show runs: decodes the next slide. False when nothing is left to do.
    bool DecodeAhead();

    // CDocumentView
    void OnUpdate(CDocumentView* sender) override;

    // Input and timers, public so that tests can deliver them as the window system does.
    void OnStylusDown(QPoint p) override;
    void OnTapAndHold(QPoint p) override;
    void OnTimer(int id) override;

    bool IsClosed() const { return m_closed; }
    bool IsPaused() const { return m_paused; }
    int Slide() const { return m_slide; }
    int AheadIndex() const { return m_ahead.index; }
    SlideShowRecord Record() const;

protected:
    void OnDraw(platform::Bitmap& surface) override;
    void OnSizeChanged() override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Decoded {
        int index = -1;
        std::unique_ptr<Image> record;
        platform::ScaledPictureCache scaled;  // a reduced slide, filtered, at the scale it shows at
    };
    Decoded MakeSlide(int index) const;
    void ShowSlide(int index);
    // The slide at a position of the show's order (-1 past either end).
    int SlideAt(int position) const;
    void ShowPosition(int position);
    bool SteppingKey(int key);
    void PlaceShown();
    bool AlbumChanged() const;

    COvViewDoc* m_document;
    int m_slide = 0;
    float m_scale = 1.0f;
    int m_slideX = 0;
    int m_slideY = 0;

    SlideShowOptions m_options;
    ViewHost* m_host;
    std::vector<const Image*> m_records;  // the album's pictures when the show began
    uint32_t m_generation = 0;
    Decoded m_shown;
    Decoded m_ahead;
    // The shown slide's animation; declared after the slides so it ends before them.
    AnimationPlayer m_animation;
    SlidePlacement m_placement;
    QElapsedTimer m_clock;
    std::vector<SlideShowRecord::Shown> m_history;
    qint64 m_endMs = -1;
    bool m_closed = false;
    bool m_paused = false;
    std::vector<int> m_order;  // the album's indexes in showing order
    int m_position = 0;        // of m_slide in m_order
};

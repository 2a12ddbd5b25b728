#pragma once

#include <QPointer>

#include "views/SlideShowView.h"

class COvViewDoc;
class QScreen;
class Settings;
class ViewHost;

namespace app {

// The frame's side of the slide show: a new window for every show, started on the frame's screen with
// the settings' delay and effects, forgotten when it ends. The last show's record stays readable.
class SlideShowControl {
public:
    explicit SlideShowControl(ViewHost& host) : m_host(host) {}
    ~SlideShowControl();
    SlideShowControl(const SlideShowControl&) = delete;
    SlideShowControl& operator=(const SlideShowControl&) = delete;

    // The show's options from the settings; a delay outside 1 ... 30 seconds (a value missing or
    // edited by hand) is brought inside.
    static SlideShowOptions OptionsFrom(const Settings& settings, int maxWidth, int maxHeight);

    // Null, starting nothing, when a show runs already or the album has no picture.
    CSlideShowView* Start(COvViewDoc& album, const SlideShowOptions& options, QScreen* screen);
    // The show has closed: its record is kept, its window goes once the event that closed it is over.
    void Ended();

    bool IsRunning() const { return m_view && !m_view->IsClosed(); }
    // The show's window while it runs, else null.
    CSlideShowView* Running() const { return IsRunning() ? m_view.data() : nullptr; }
    SlideShowRecord Record() const { return IsRunning() ? m_view->Record() : m_last; }
    // One idle slice while the show runs.
    bool RunIdleWork() { return IsRunning() && m_view->DecodeAhead(); }

private:
    ViewHost& m_host;
    QPointer<CSlideShowView> m_view;
    SlideShowRecord m_last;
};

// Drops the decoded pixels of every picture that carries no edit.
void ReleaseUneditedPictures(COvViewDoc& album);

}  // namespace app

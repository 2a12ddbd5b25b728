#pragma once

class COvViewDoc;
class QWidget;
class ViewHost;

// What the idle step does next: make a thumbnail (they come first, in album order), or decode a
// neighbour of the current picture ahead of use.
struct IdleTask {
    enum Kind { None, Thumbnail, Picture };
    Kind kind = None;
    int index = -1;
};

// `withThumbnails` false: the thumbnails are made elsewhere (a worker pool); only neighbours are asked.
IdleTask NextIdleTask(const COvViewDoc& album, int viewMode, bool withThumbnails = true);

// The application's idle step, one slice of work per call: called repeatedly while the user-interface
// thread has nothing else to do, `count` being the number of calls since the last input or repaint.
// Returns true to be called again before the next input. `activeView` (may be null) is repainted after
// each thumbnail so the strip fills in as the thumbnails are made. With the album's thumbnail pool the
// thumbnails are made on worker threads: each round installs what finished and keeps the workers fed,
// and decodes the neighbours meanwhile.
bool RunIdleWork(long count, COvViewDoc* album, ViewHost* host, QWidget* activeView);

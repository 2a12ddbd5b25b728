#pragma once

class CFilmStripView;
class PictureLimits;

// What the views need of the main frame and of the application. The frame implements it; the views
// never see the frame itself.
class ViewHost {
public:
    virtual ~ViewHost() = default;

    // The command number of the view mode shown now (32809 film strip ... 32837 edit mode).
    virtual int ViewMode() const = 0;
    // The on-screen info switch: the strip views draw the file name and size over the picture.
    virtual bool ShowInfo() const = 0;
    // Every key a picture view receives (direction keys navigate and zoom, the action key opens the
    // Action menu).
    virtual void HandleKey(int deviceKey) = 0;
    // A command chosen in a popup menu the frame owns, executed as if chosen from the menu bar.
    virtual void OnCommand(int command) = 0;

    // The longer side of the grid's thumbnails the Thumbnail Size setting asks for, in pixels.
    virtual int ThumbnailSize() const { return 50; }

    // The application's idle-work switch; the strip animation turns it off while it runs.
    virtual bool IdleWorkEnabled() const = 0;
    virtual void SetIdleWork(bool enabled) = 0;
    // The decode size limit of the settings, for the pictures the idle work decodes ahead.
    virtual const PictureLimits& Limits() const = 0;

    // The film strip view announces itself when it is made, as the frame's first view.
    virtual void SetFilmStripView(CFilmStripView* /*view*/) {}

    // The edit toolbar's "Crop" check button, put down while the edit view is in crop mode.
    virtual void SetCropButton(bool /*down*/) {}
    // The slide show window has closed: the frame forgets it and takes the screen back.
    virtual void EndSlideShow() {}
    // The desktop slide show's digit keys: the picture at `index` of the album (the slide shown, not
    // the current picture) gets that many stars.
    virtual void RatePicture(int /*index*/, int /*stars*/) {}
};

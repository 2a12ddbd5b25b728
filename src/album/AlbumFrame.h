#pragma once

class COvViewDoc;

// What the album asks of the main window. The main frame implements it; without one (the tool, the
// tests) the album runs alone and its fitted zooms keep their factor.
class AlbumFrame {
public:
    virtual ~AlbumFrame() = default;
    // Client size of the view shown now; false when the frame has no active view.
    virtual bool GetActiveViewClientSize(int& width, int& height) const = 0;
    // True when the organizer view exists and has its window.
    virtual bool HasOrganizerWindow() const = 0;
    // Resets the view state, creates the further views (hidden) unless they exist, shows the strip
    // toolbar.
    virtual void CreateExtraViews(COvViewDoc& album) = 0;
    virtual void ShowStripToolbar() = 0;
    virtual void HideToolbars() = 0;
};

// The decode size limit of the settings ("Downscale pictures to").
class PictureLimits {
public:
    virtual ~PictureLimits() = default;
    virtual int MaxPictureWidth() const = 0;
    virtual int MaxPictureHeight() const = 0;
};

// Asked before the current picture is left while it holds unsaved changes and the edited pictures
// already hold more memory than they may: the user saves it, lets its changes go, or stays.
class EditedPictureGuard {
public:
    virtual ~EditedPictureGuard() = default;
    // False when the user stays on the picture; otherwise it was saved, or released with its changes.
    virtual bool ConfirmLeave(int index) = 0;
};

#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "album/AlbumFrame.h"
#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Color.h"
#include "views/ViewHost.h"

namespace viewtest {

// A landscape-like picture (sky, sun, hills, grain) so the frosted band can be judged by eye.
std::unique_ptr<platform::Bitmap> MakePhoto(int width, int height, unsigned seed);
std::unique_ptr<platform::Bitmap> MakeSolid(int width, int height, platform::Color color);
// Box-filtered into 50 x 50, keeping the aspect ratio, as thumbnails are.
std::unique_ptr<platform::Bitmap> MakeThumbnail(const platform::Bitmap& photo);

enum class Shape {
    Decoded,    // full picture and thumbnail
    Thumbnail,  // thumbnail only
    Pending,    // the thumbnail is not made yet
    Missing,    // the file cannot be decoded
};

// Appends a picture in that state; the thumbnail is made from the photo (or a solid thumbnail of the
// given size when thumbWidth > 0).
Image& AddPicture(COvViewDoc& album, Shape shape, int width = 160, int height = 120, unsigned seed = 1,
                  int thumbWidth = 0, int thumbHeight = 0);

platform::Color PixelAt(const platform::Bitmap& bitmap, int x, int y);

class FakeHost : public ViewHost {
public:
    struct Limits : PictureLimits {
        int MaxPictureWidth() const override { return 640; }
        int MaxPictureHeight() const override { return 480; }
    };

    int ViewMode() const override { return viewMode; }
    bool ShowInfo() const override { return showInfo; }
    void HandleKey(int key) override { keys.push_back(key); }
    void OnCommand(int command) override { commands.push_back(command); }
    bool IdleWorkEnabled() const override { return idleWork; }
    void SetIdleWork(bool on) override { idleWork = on; }
    const PictureLimits& Limits() const override { return limits; }
    void SetCropButton(bool down) override { cropButton.push_back(down); }
    void EndSlideShow() override { ++showsEnded; }

    int viewMode = 32809;
    bool showInfo = false;
    bool idleWork = true;
    std::vector<int> keys;
    std::vector<int> commands;
    std::vector<bool> cropButton;
    int showsEnded = 0;
    struct Limits limits;
};

// The album's view of the frame: the client size the fitted zooms use.
class FakeFrame : public AlbumFrame {
public:
    bool GetActiveViewClientSize(int& width, int& height) const override {
        width = clientWidth;
        height = clientHeight;
        return true;
    }
    bool HasOrganizerWindow() const override { return false; }
    void CreateExtraViews(COvViewDoc&) override {}
    void ShowStripToolbar() override {}
    void HideToolbars() override {}

    int clientWidth = 240;
    int clientHeight = 268;
};

}  // namespace viewtest

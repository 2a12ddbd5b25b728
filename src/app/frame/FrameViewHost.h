#pragma once

#include "views/ViewHost.h"

namespace app {

class CMainFrame;
class CViewerApp;

// The frame and the application as the views see them.
class FrameViewHost : public ViewHost {
public:
    FrameViewHost(CMainFrame& frame, CViewerApp& app) : m_frame(frame), m_app(app) {}

    int ViewMode() const override;
    bool ShowInfo() const override;
    void HandleKey(int deviceKey) override;
    void OnCommand(int command) override;
    int ThumbnailSize() const override;
    bool IdleWorkEnabled() const override;
    void SetIdleWork(bool enabled) override;
    const PictureLimits& Limits() const override;
    void SetCropButton(bool down) override;
    void EndSlideShow() override;
    void RatePicture(int index, int stars) override;

private:
    CMainFrame& m_frame;
    CViewerApp& m_app;
};

}  // namespace app

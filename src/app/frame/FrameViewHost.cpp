#include "app/frame/FrameViewHost.h"

#include "album/OvViewDoc.h"
#include "app/ViewerApp.h"
#include "app/commands/RatePicture.h"
#include "app/frame/MainFrame.h"

namespace app {

int FrameViewHost::ViewMode() const {
    return int(m_frame.m_viewMode);
}
bool FrameViewHost::ShowInfo() const {
    return m_frame.m_showInfo;
}
void FrameViewHost::HandleKey(int deviceKey) {
    m_frame.HandleKey(deviceKey);
}
void FrameViewHost::OnCommand(int command) {
    m_frame.ExecuteCommand(command);
}
int FrameViewHost::ThumbnailSize() const {
    return m_app.m_settings.ThumbnailSize();
}
bool FrameViewHost::IdleWorkEnabled() const {
    return m_app.m_idleWork;
}

void FrameViewHost::SetIdleWork(bool enabled) {
    m_app.m_idleWork = enabled;
    // The work held back by an animation may start as soon as it has ended.
    if (enabled) m_app.WakeIdle();
}

const PictureLimits& FrameViewHost::Limits() const {
    return m_app;
}

void FrameViewHost::SetCropButton(bool down) {
    m_frame.SetCropButton(down);
}

void FrameViewHost::EndSlideShow() {
    m_frame.EndSlideShow();
}

void FrameViewHost::RatePicture(int index, int stars) {
    COvViewDoc& album = m_frame.Album();
    if (index >= 0 && index < album.GetPictureCount())
        app::RatePicture(album, *album.GetPictures()[size_t(index)], stars, true);
}

}  // namespace app

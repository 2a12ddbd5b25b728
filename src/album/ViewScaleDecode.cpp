// The album's side of decoding for the view: which pictures are shown from a copy made for their
// view, and when the whole picture takes its place.
#include "album/OvViewDoc.h"

#include <cmath>

#include "core/Image.h"
#include "platform/Presentation.h"

bool COvViewDoc::ShowsAtViewScale() const {
    // Fitted to the height, a wide picture may show wider than the view: the copy covers the view only.
    return platform::Presentation::Current().Rules().viewScaleDecode && m_zoomMode == kZoomFitScreen;
}

const PixelBuffer& COvViewDoc::ShownPixels(const Image& picture) const {
    if (picture.m_loaded) return *picture.m_pixels;
    const PixelBuffer* shown = m_shown.Find(picture);
    return shown ? *shown : *picture.m_pixels;
}

bool COvViewDoc::HasViewCopy(const Image& picture) const {
    return !picture.m_loaded && m_shown.Find(picture);
}

Image* COvViewDoc::CurrentWholePicture() {
    Image* picture = GetCurrentPicture();
    if (picture && !picture->m_loaded && HasViewCopy(*picture)) EnsurePictureLoaded(m_current);
    return picture && picture->m_loaded ? picture : nullptr;
}

void COvViewDoc::EnsurePictureShown(int index, QSize viewPixels, float bufferScale) {
    if (index < 0 || index >= GetPictureCount()) return;
    Image& picture = *m_pictures[size_t(index)];
    if (picture.m_loaded) return;
    if (!ShowsAtViewScale() || viewPixels.isEmpty()) {
        EnsurePictureLoaded(index);
        return;
    }
    m_viewBox = viewPixels;
    m_bufferScale = bufferScale;
    const PixelBuffer* shown = m_shown.Find(picture);
    if (!shown) {
        EnsurePicture(index, &m_viewBox);
        shown = m_shown.Find(picture);
    }
    // A copy made for a smaller view (the window grew, or the zoom fits another area than the view
    // drew) is made again for the size the zoom shows while that is still reduced; past the picture's
    // own size only the whole picture will do.
    const float need = m_zoomFactor * bufferScale;
    if (shown && !ShownPictures::Covers(*shown, need) && need < 1.0f) {
        const QSize box(int(std::ceil(shown->width * need)), int(std::ceil(shown->height * need)));
        EnsurePicture(index, &box);
        shown = m_shown.Find(picture);
    }
    if (shown && !picture.m_loaded && !ShownPictures::Covers(*shown, m_zoomFactor * bufferScale))
        EnsurePictureLoaded(index);
}

void COvViewDoc::SetZoomFactor(float factor) {
    m_zoomFactor = factor;
    KeepZoomCovered();
}

void COvViewDoc::KeepZoomCovered() {
    Image* picture = GetCurrentPicture();
    if (!picture || !HasViewCopy(*picture)) return;
    if (!ShowsAtViewScale() || !ShownPictures::Covers(*m_shown.Find(*picture), m_zoomFactor * m_bufferScale))
        EnsurePictureLoaded(m_current);
}

bool COvViewDoc::DecodeAhead(int index) {
    if (index < 0 || index >= GetPictureCount() || !ShowsAtViewScale() || m_viewBox.isEmpty()) return false;
    Image& picture = *m_pictures[size_t(index)];
    m_shown.Make(picture, LimitWidth(), LimitHeight(), m_viewBox.width(), m_viewBox.height());
    return true;
}

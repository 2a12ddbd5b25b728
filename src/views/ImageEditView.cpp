#include "views/ImageEditView.h"

#include <cstdlib>
#include <vector>

#include <QHideEvent>
#include <QMouseEvent>

#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "core/EditHistory.h"
#include "platform/Keys.h"
#include "platform/gdi/DC.h"
#include "res/CommandIds.h"
#include "res/Strings.h"
#include "platform/Presentation.h"
#include "views/CropBand.h"
#include "views/LoadFailureDrawing.h"
#include "views/EmptyAlbumText.h"
#include "views/OutlinedText.h"
#include "views/PanDrag.h"
#include "views/PictureDrawing.h"
#include "views/ViewHost.h"

using platform::DC;
using platform::Point;
using platform::RasterMode;
using platform::Rect;

namespace {

constexpr platform::Color kBackground = platform::RGB(70, 70, 100);
// A drag that starts lower than this above the bottom edge only pans once it has come up into the
// picture, as on the device.
constexpr int kPanStartMargin = 60;

Point ToPoint(QPoint p) {
    return {p.x(), p.y()};
}

}  // namespace

bool CImageEditView::s_blinkPhase = true;

namespace {

constexpr int kHandleHalf = 4;  // a handle is 9 x 9 pixels about its corner

}  // namespace

const CImageEditView::CropLook& CImageEditView::CurrentCropLook() {
    static constexpr CropLook kDevice{true, false};
    static constexpr CropLook kDesktop{false, true};
    return platform::Presentation::Current().IsDesktop() ? kDesktop : kDevice;
}

int CImageEditView::HandleAt(Point p) const {
    if (!m_look.handles || !BandShown()) return -1;
    const Rect& r = m_cropRect;
    const Point corners[] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    for (int i = 0; i < 4; ++i)
        if (std::abs(p.x - corners[i].x) <= kHandleHalf && std::abs(p.y - corners[i].y) <= kHandleHalf) return i;
    return -1;
}

void CImageEditView::DrawHandles(DC& dc) const {
    const Rect& r = m_cropRect;
    for (const Point c : {Point{r.left, r.top}, Point{r.right, r.top}, Point{r.right, r.bottom}, Point{r.left, r.bottom}}) {
        dc.FillRect({c.x - kHandleHalf, c.y - kHandleHalf, c.x + kHandleHalf + 1, c.y + kHandleHalf + 1}, platform::RGB(0, 0, 0));
        dc.FillRect({c.x - kHandleHalf + 1, c.y - kHandleHalf + 1, c.x + kHandleHalf, c.y + kHandleHalf}, platform::RGB(255, 255, 255));
    }
}

CImageEditView::CImageEditView(COvViewDoc* album, ViewHost* host, QWidget* parent)
    : platform::ViewWidget(parent), m_font(QStringLiteral("Tahoma"), 14, 800), m_album(album), m_host(host) {
    if (m_album) m_album->AddView(this);
    SetTimer(kBlinkTimer, kBlinkPeriodMs);
}

CImageEditView::~CImageEditView() {
    if (m_album) m_album->RemoveView(this);
}

Image* CImageEditView::Current() const {
    return m_album ? m_album->GetCurrentPicture() : nullptr;
}

bool CImageEditView::Overflows() const {
    return CurrentOverflows(m_album, ClientWidth(), ClientHeight());
}

PicturePlacement CImageEditView::Placement() const {
    const PixelBuffer& px = m_album->ShownPixels(*Current());
    return PlacePicture(px.width, px.height, m_album->m_zoomFactor, ClientWidth(), ClientHeight(),
                        m_album->m_panX, m_album->m_panY);
}

platform::Rect CImageEditView::PictureRect() const {
    const Image* picture = m_album ? Current() : nullptr;
    if (!picture || (!picture->m_loaded && !m_album->HasViewCopy(*picture))) return {};
    const PicturePlacement pl = Placement();
    return {pl.x.dstPos, pl.y.dstPos, pl.x.dstPos + pl.x.dstLen, pl.y.dstPos + pl.y.dstLen};
}

void CImageEditView::SetCropButton(bool down) {
    if (m_host) m_host->SetCropButton(down);
    UpdateCursor();
}

// As desktop editors show it: a cross while cropping, a closed hand while the picture is dragged.
void CImageEditView::UpdateCursor() {
    if (m_cropMode)
        setCursor(Qt::CrossCursor);
    else if (m_capture)
        setCursor(Qt::ClosedHandCursor);
    else
        unsetCursor();
}

// ---- Commands and album updates

bool CImageEditView::OnCommand(int command) {
    if (command != res::ID_CROP) return false;
    ToggleCrop();
    return true;
}

void CImageEditView::ToggleCrop() {
    if (Current() && m_cropMode) {
        CancelCrop();
        Invalidate();
        return;
    }
    m_cropRect = {};
    m_cropMode = Current() != nullptr;
    SetCropButton(m_cropMode);
}

void CImageEditView::CancelCrop() {
    // A band being dragged ends with crop mode; its release must not settle a band again.
    if (m_cropMode) m_capture = false;
    m_cropRect = {};
    m_cropMode = false;
    SetCropButton(false);
}

void CImageEditView::OnUpdate(CDocumentView*) {
    CancelCrop();
    Invalidate();
}

// An animation's next frame keeps a band being drawn: only the pixels under it changed.
void CImageEditView::OnPictureUpdate(CDocumentView*, int index) {
    if (index == kUpdateFrame) Invalidate();
}

void CImageEditView::PerformCrop() {
    Image* picture = Current();
    // The band was drawn over the picture as shown; the crop is of the whole picture, the same size.
    if (picture && m_album->HasViewCopy(*picture)) m_album->EnsurePictureLoaded(m_album->m_current);
    if (picture) {
        const PixelBuffer& px = *picture->m_pixels;
        const float s = m_album->m_zoomFactor;
        const int cw = ClientWidth(), ch = ClientHeight();
        const PicturePlacement pl = Placement();
        const Rect r = BandToPicture(m_cropRect, pl, s, ClampPan(m_album->m_panX, px.width, s, cw),
                                     ClampPan(m_album->m_panY, px.height, s, ch));
        // A crop that fails leaves the picture as it was; crop mode ends all the same.
        EditHistory::Apply(*picture, res::ids::kStepCrop,
                           {"crop=" + std::to_string(r.left) + ',' + std::to_string(r.top) + ',' +
                            std::to_string(r.right) + ',' + std::to_string(r.bottom)});
        m_album->RefitZoom();
        m_album->UpdateAllViews();
    }
    m_cropRect = {};
    m_cropMode = false;
    SetCropButton(false);
}

// ---- Drawing

void CImageEditView::OnDraw(platform::Bitmap& surface) {
    DC dc(surface);
    dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    if (!Current()) {
        dc.FillRect({0, 0, dc.Width(), dc.Height()}, kBackground);
        DrawOutlinedText(dc, m_font, EmptyAlbumText(m_album), 5, 5);
        return;
    }
    m_album->EnsurePictureShown(m_album->m_current, QSize(dc.Width(), dc.Height()) * dc.Scale(), float(dc.Scale()));
    const PixelBuffer& px = m_album->ShownPixels(*Current());
    // The pan moved so far is committed at every drawing, so the anchor follows the stylus.
    FollowPanDrag(*m_album, px, dc.Width(), dc.Height(), m_dragStart, m_dragPos);
    DrawPlacedPicture(dc, px, m_album->m_zoomFactor, m_album->m_panX, m_album->m_panY, kBackground,
                      &m_scaled);
    DrawLoadFailure(dc, m_font, *Current(), {0, 0, dc.Width(), dc.Height()});
    DrawBand(dc);
}

bool CImageEditView::BandShown() const {
    return m_cropMode && m_cropRect.left != m_cropRect.right && m_cropRect.top != m_cropRect.bottom;
}

void CImageEditView::DrawBand(DC& dc) const {
    if (!BandShown()) return;
    const Rect& r = m_cropRect;
    const std::vector<Point> outline{{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
    if (!m_look.blinking) {
        // White under black dashes: one of the two shows on any picture.
        dc.SetRasterMode(RasterMode::CopyPen);
        dc.SetPen({platform::PenStyle::Solid, platform::RGB(255, 255, 255)});
        dc.Polyline(outline.data(), outline.size());
        dc.SetPen(m_dashPen);
        dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
        dc.Polyline(outline.data(), outline.size());
        DrawHandles(dc);
        return;
    }
    dc.SetPen(m_dashPen);
    dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    // While it is dragged the band inverts what lies under it, so it shows over any picture; a black
    // pen in exclusive-or mode would leave the pixels as they are.
    if (m_capture)
        dc.SetRasterMode(RasterMode::Not);
    else
        dc.SetRasterMode(m_bandBlack ? RasterMode::CopyPen : RasterMode::NotCopyPen);
    dc.Polyline(outline.data(), outline.size());
    dc.SetRasterMode(RasterMode::CopyPen);
}

void CImageEditView::BlinkStep() {
    if (m_capture || !m_look.blinking) return;
    m_bandBlack = s_blinkPhase;
    s_blinkPhase = !s_blinkPhase;
    if (!BandShown() || !isVisible()) return;
    // The new look covers exactly the pixels of the old one: only the band is drawn again.
    if (platform::Bitmap* window = BackBuffer()) {
        DC dc(*window);
        DrawBand(dc);
        ShowBuffer();
    }
}

void CImageEditView::OnTimer(int id) {
    if (id == kBlinkTimer) BlinkStep();
}

// ---- Stylus and keys

void CImageEditView::OnStylusDown(QPoint q) {
    if (!Current()) return;
    const Point p = ToPoint(q);
    if (m_cropMode) {
        m_handle = HandleAt(p);
        m_moving = false;
        if (m_handle >= 0) {
            // The opposite corner holds; the stylus takes this one.
            const Rect& r = m_cropRect;
            const Point opposite[] = {{r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}};
            m_cropAnchor = opposite[m_handle];
            m_capture = true;
            return;
        }
        if (m_cropRect != Rect{} && m_cropRect.Contains(p)) {
            if (m_look.handles) {
                m_moving = true;
                m_moveStart = m_cropRect;
                m_cropAnchor = p;
                m_capture = true;
                return;
            }
            PerformCrop();
            return;
        }
        m_capture = true;
        m_cropAnchor = p;
        m_cropRect = {p.x, p.y, p.x, p.y};
        Invalidate();
        return;
    }
    m_dragStart = p;
    m_dragPos = p;
    if (Overflows()) m_capture = true;
    UpdateCursor();
}

void CImageEditView::OnStylusMove(QPoint q) {
    const Point p = ToPoint(q);
    if (m_cropMode) {
        if (!m_capture) return;
        if (m_moving)
            m_cropRect = m_moveStart.Offset(p.x - m_cropAnchor.x, p.y - m_cropAnchor.y);
        else
            m_cropRect = {m_cropAnchor.x, m_cropAnchor.y, p.x, p.y};
        // The desktop band is drawn over a clean picture each time; the device's inverts in place.
        if (m_look.handles) Invalidate();
        UpdateWindow();
        return;
    }
    if (!Current()) return;
    if (!m_capture && p.y < ClientHeight() - kPanStartMargin && Overflows()) m_capture = true;
    if (m_capture) {
        m_dragPos = p;
        UpdateWindow();
    }
}

void CImageEditView::OnStylusUp(QPoint) {
    if (!Current()) {
        m_capture = false;
        return;
    }
    if (m_cropMode) {
        if (m_capture) m_cropRect = SettleCropBand(m_cropRect, Placement());
    } else {
        EndPanDrag(*m_album, m_album->ShownPixels(*Current()), ClientWidth(), ClientHeight(), m_dragStart, m_dragPos);
        m_dragStart = {};
        m_dragPos = {};
    }
    m_capture = false;
    UpdateCursor();
    Invalidate();
    BlinkStep();
}

bool CImageEditView::OnKeyDown(int deviceKey) {
    // As in desktop editors, Escape drops the band and leaves crop mode before it does anything else.
    if (deviceKey == platform::kKeyEscape && m_cropMode) {
        CancelCrop();
        Invalidate();
        return true;
    }
    if (deviceKey == platform::kKeyReturn && m_look.handles && BandShown()) {
        PerformCrop();
        return true;
    }
    if (m_host) m_host->HandleKey(deviceKey);
    // The frame has had the key; passing it on to the parent would handle it twice.
    return true;
}

void CImageEditView::hideEvent(QHideEvent* event) {
    // A hidden window loses the stylus capture. Leaving edit mode (the view itself hidden, not its
    // window closing or minimised) also leaves crop mode, so the Crop button is never left down over
    // a view that does not crop.
    m_capture = false;
    if (isHidden()) CancelCrop();
    platform::ViewWidget::hideEvent(event);
}

void CImageEditView::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

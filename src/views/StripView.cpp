#include "views/EditedMark.h"
#include "views/StripView.h"
#include <QFontMetrics>

#include <QTimer>
#include <algorithm>
#include <cstring>
#include <vector>

#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "platform/LastError.h"
#include "platform/ui/UiServices.h"
#include "res/Menus.h"
#include "res/Strings.h"
#include "views/BandLightening.h"
#include "views/CurrentCellMark.h"
#include "views/EmptyAlbumText.h"
#include "views/OutlinedText.h"
#include "views/PanDrag.h"
#include "views/PictureDrawing.h"
#include "views/PicturePlacement.h"
#include "views/LoadFailureDrawing.h"
#include "views/PictureSizeText.h"
#include "views/ShownThumbnail.h"
#include "views/ViewHost.h"

using platform::Bitmap;
using platform::Color;
using platform::DC;
using platform::Rect;
using platform::RGB;

namespace {

constexpr Color kPictureBackground = RGB(70, 70, 100);
constexpr Color kStripBackground = RGB(100, 100, 120);
constexpr Color kFullScreenBackground = RGB(0, 0, 0);
constexpr Color kCellFrame = RGB(0, 0, 0);
constexpr Color kCurrentFrame = RGB(255, 130, 70);

void OutlineIn(DC& dc, const Rect& r, Color color) {
    dc.SetPen({platform::PenStyle::Solid, color});
    dc.OutlineRect(r);
}

}  // namespace

CStripView::CStripView(const StripParams& params, COvViewDoc* album, ViewHost* host, QWidget* parent)
    : platform::ViewWidget(parent),
      m_params(params),
      m_host(host),
      m_cells(params),
      m_font(QStringLiteral("Tahoma"), 14, 800) {
    SetAlbum(album);
    // A new picture shows at once; its filtered copy follows in the next repaint, unless it is small.
    m_scaled.SetDeferred(
        [this] {
            QTimer::singleShot(0, this, [this] {
                m_scaled.AllowMaking();
                Invalidate();
            });
        },
        m_params.promptFilterPixels);
}

CStripView::~CStripView() {
    if (m_album) m_album->RemoveView(this);
}

void CStripView::SetAlbum(COvViewDoc* album) {
    // Setting the same album again must not register the view twice.
    if (m_album == album) return;
    if (m_album) m_album->RemoveView(this);
    m_album = album;
    if (m_album) m_album->AddView(this);
    m_cells.Invalidate();
    Invalidate();
}

void CStripView::OnPictureUpdate(CDocumentView*, int index) {
    if (!m_album) return;
    // Only a cell whose pitch moved changes what the strip shows; a neighbour decoded ahead does not.
    if (index == kUpdatePictures) {
        m_cells.Invalidate();
        Invalidate();
    } else if (index == kUpdateFrame) {
        Invalidate();
    } else if (m_cells.PictureChanged(m_album->m_pictures, index)) {
        Invalidate();
    }
}

void CStripView::OnUpdate(CDocumentView*) {
    m_cells.Invalidate();
    Invalidate();
}

Image* CStripView::Current() const {
    return m_album ? m_album->GetCurrentPicture() : nullptr;
}

int CStripView::CellOffset(int n) {
    return m_album ? m_cells.Offset(m_album->m_pictures, n) : 0;
}

int CStripView::HitTestStrip(int x) {
    return m_album ? m_cells.HitTest(m_album->m_pictures, m_stripStart, x) : -1;
}

void CStripView::DrawOutlinedText(DC& dc, const QString& text, int x, int y) {
    ::DrawOutlinedText(dc, m_font, text, x, y);
}

bool CStripView::CurrentLarger() const {
    return CurrentOverflows(m_album, ClientWidth(), PictureAreaHeight());
}

int CStripView::PictureAreaHeight() const {
    const bool above = m_params.pictureAboveBand && !m_screenOnly;
    return std::max(0, ClientHeight() - (above ? m_params.bandHeight : 0));
}

void CStripView::SetScreenOnly(bool screenOnly, bool stripShown) {
    if (screenOnly == m_screenOnly && m_bandShown == (!screenOnly || stripShown)) return;
    m_screenOnly = screenOnly;
    m_bandShown = !screenOnly || stripShown;
    m_backdrop.reset();
    Invalidate();
}

platform::Rect CStripView::PictureRect() const {
    const Image* picture = Current();
    if (!picture || (!picture->m_loaded && !m_album->HasViewCopy(*picture))) return {};
    const PixelBuffer& px = m_album->ShownPixels(*picture);
    const PicturePlacement pl = PlacePicture(px.width, px.height, m_album->m_zoomFactor, ClientWidth(),
                                             PictureAreaHeight(), m_album->m_panX, m_album->m_panY);
    return {pl.x.dstPos, pl.y.dstPos, pl.x.dstPos + pl.x.dstLen, pl.y.dstPos + pl.y.dstLen};
}

platform::Rect CStripView::StripRect() const {
    if (!m_bandShown) return {};
    return {0, ClientHeight() - m_params.bandHeight, ClientWidth(), ClientHeight()};
}

bool CStripView::InPictureArea(int y, bool press) const {
    const int edge = ClientHeight() - (m_bandShown ? m_params.bandHeight : 0);
    return press ? y <= edge : y < edge;
}

// ---- Drawing

void CStripView::OnDraw(Bitmap& surface) {
    if (m_scrolling) return;  // the animation owns the window until it ends
    DC dc(surface);
    if (m_capture)
        DrawPictureFast(dc);
    else
        DrawPictureBuffered(dc);
}

void CStripView::EnsureShown(const DC& dc) {
    const QSize area(dc.Width(), std::min(dc.Height(), PictureAreaHeight()));
    m_album->EnsurePictureShown(m_album->m_current, area * dc.Scale(), float(dc.Scale()));
    m_album->TakeThumbnailsNear(m_album->m_current);
}

void CStripView::DrawPicture(DC& dc, int panX, int panY) {
    DrawPlacedPicture(dc, m_album->ShownPixels(*Current()), m_album->m_zoomFactor, panX, panY,
                      m_screenOnly ? kFullScreenBackground : kPictureBackground, &m_scaled, PictureAreaHeight());
}

void CStripView::DrawPictureBuffered(DC& dc) {
    const int cw = dc.Width(), ch = dc.Height();
    if (!m_album || m_album->m_pictures.empty()) {
        dc.FillRect({0, 0, cw, ch}, kPictureBackground);
        DrawOutlinedText(dc, EmptyAlbumText(m_album), 5, 5);
        return;
    }
    EnsureShown(dc);
    const Image& picture = *Current();

    platform::EnsureBitmap(m_offscreen, cw, ch, dc.Scale(), dc.Target().Format());
    // Without memory for the off-screen copy the repaint still happens, straight onto the window.
    Bitmap& canvas = m_offscreen ? *m_offscreen : dc.Target();
    DC off(canvas);
    DrawPicture(off, m_album->m_panX, m_album->m_panY);
    const bool failed = DrawLoadFailure(off, m_font, picture, {0, 0, cw, ch - m_params.bandHeight});
    if (m_host && m_host->ShowInfo() && !failed) {
        const int second = m_params.infoSecondLine ? m_params.infoSecondLine : OutlinedLineBelow(m_font, 2);
        // The name stays whole at both ends, with the left margin and the outline on either side.
        const QString name = m_params.infoNameFits ? QFontMetrics(m_font.QtFont()).elidedText(picture.m_name, Qt::ElideMiddle, std::max(0, cw - 2 * (3 + 2)))
                                                   : picture.m_name;
        DrawOutlinedLines(off, m_font, {{name, {3, 2}}, {InfoSizeText(), {3, second}}});
    }
    if (m_bandShown) {
        KeepBackdrop(canvas);
        DrawStrip(canvas, m_album->ShownPixels(picture).bitmap.get(), 0);
    }
    if (m_offscreen) dc.BitBlt(0, 0, cw, ch, *m_offscreen, 0, 0);
}

QString CStripView::InfoSizeText() const {
    if (!m_album || m_album->m_pictures.empty()) return QString();
    const PixelBuffer& px = m_album->ShownPixels(*Current());
    return m_params.infoZoom ? PictureSizeAtZoomText(px, m_album->m_zoomFactor) : PictureSizeText(px);
}

void CStripView::DrawPictureFast(DC& dc) {
    if (!m_album || m_album->m_pictures.empty()) return;
    EnsureShown(dc);
    // The pan moved so far is committed at every drawing, so the anchor follows the stylus.
    FollowPanDrag(*m_album, m_album->ShownPixels(*Current()), dc.Width(), std::min(dc.Height(), PictureAreaHeight()), m_downPoint,
                  m_movePoint);
    DrawPicture(dc, m_album->m_panX, m_album->m_panY);
}

void CStripView::DrawStrip(Bitmap& target, const Bitmap* picture, int offset) {
    const int cw = target.Width(), ch = target.Height();
    const int bh = m_params.bandHeight;
    if (!platform::EnsureBitmap(m_band, cw, bh, target.Scale())) {
        // A box per repaint is enough; the animation's ticks must not stack boxes while one is open.
        if (!m_reportingFailure) {
            m_reportingFailure = true;
            platform::ui::Ui().MessageBox(platform::LastErrorText(), res::LoadString(res::ids::kError),
                                          platform::ui::Buttons::Ok, platform::ui::Icon::Information);
            m_reportingFailure = false;
        }
        return;
    }
    Bitmap& band = *m_band;
    DC dc(band);
    const bool backdrop = picture && m_backdrop && m_backdrop->Width() == cw && m_backdrop->Height() == bh &&
                          m_backdrop->Scale() == band.Scale();
    if (backdrop)
        dc.BitBlt(0, 0, cw, bh, *m_backdrop, 0, 0);
    else
        std::memset(band.Bits(), 0, band.ByteSize());
    LightenBand(band);

    // Where the picture is not, the strip's own colour: the margins beside and below the picture as it
    // was placed.
    const Image* current = Current();
    const int w = current ? m_album->ShownPixels(*current).width : 0;
    const int h = current ? m_album->ShownPixels(*current).height : 0;
    const float s = m_album ? m_album->m_zoomFactor : 1.0f;
    const PicturePlacement pl =
        PlacePicture(w, h, s, cw, ch, m_album ? m_album->m_panX : 0, m_album ? m_album->m_panY : 0);
    const int left = backdrop ? pl.x.dstPos : cw, right = backdrop ? pl.x.dstPos + pl.x.dstLen : cw;
    const int bottom = backdrop ? pl.y.dstPos + pl.y.dstLen - (ch - bh) : 0;
    if (bottom < bh) dc.FillRect({0, std::max(0, bottom), cw, bh}, kStripBackground);
    dc.FillRect({0, 0, left, bh}, kStripBackground);
    // To the view's edge: the picture's right margin can be a pixel wider than its left one.
    dc.FillRect({right, 0, cw, bh}, kStripBackground);
    dc.SetPen({platform::PenStyle::Solid, RGB(0, 0, 0)});
    dc.MoveTo(0, 0);
    dc.LineTo(cw, 0);

    if (m_album) DrawCells(dc, offset);

    DC out(target);
    out.BitBlt(0, ch - bh, cw, bh, band, 0, 0);
}

// Copies the picture's rows under the band from the canvas the picture was just drawn on.
void CStripView::KeepBackdrop(const Bitmap& canvas) {
    const int cw = canvas.Width(), bh = m_params.bandHeight;
    // Nothing of the picture lies under a band below it.
    if (m_params.pictureAboveBand && !m_screenOnly) {
        m_backdrop.reset();
        return;
    }
    if (!platform::EnsureBitmap(m_backdrop, cw, bh, canvas.Scale())) return;
    DC(*m_backdrop).BitBlt(0, 0, cw, bh, canvas, 0, canvas.Height() - bh);
}

void CStripView::DrawCells(DC& dc, int offset) {
    const COvViewDoc::Pictures& pictures = m_album->m_pictures;
    const int count = int(pictures.size());
    const int cw = dc.Width(), bh = m_params.bandHeight;
    const int current = m_album->m_current;
    const bool currentValid = current >= 0 && current < count;

    const int centre =
        currentValid ? m_cells.CentreWidth(*pictures[size_t(current)]) : m_params.placeholderWidth;
    int start = (cw - centre) / 2 + offset - CellOffset(current);
    const int total = CellOffset(count);
    if (cw - start - total > m_params.endDistance) start = cw - total - m_params.endDistance;
    if (start > 0) start = m_params.endDistance;
    const int first = m_cells.FirstReaching(pictures, start);
    m_stripStart = start;

    dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    if (m_params.smallPlaceholderFont && SmallFont()) dc.SetFont(*SmallFont());
    for (int i = first; i < count; ++i) {
        const int left = start + CellOffset(i);
        if (left >= cw) break;
        const Image& picture = *pictures[size_t(i)];
        Rect r;
        if (!picture.m_exists || !picture.m_thumbnailLoaded) {
            const StripParams::Placeholder& ph = picture.m_exists ? m_params.loading : m_params.missing;
            r = {left, ph.top, left + ph.width, ph.bottom};
            if (r.right > 0) {
                dc.SetTextColor(ph.color);
                dc.DrawText(res::LoadString(ph.textId), r, ph.format);
            }
        } else {
            const PixelBuffer& px = *picture.m_pixels;
            // Thumbnails made for a larger grid cell show in the strip's own size.
            const platform::Size shown = views::ShownThumbnail(px, Image::kThumbnailBox);
            const int tw = m_params.Drawn(shown.width), th = m_params.Drawn(shown.height);
            const int top = (bh - th) / 2;
            r = {left, top, left + tw, top + th};
            if (r.right > 0) views::DrawThumbnail(dc, r.left, r.top, {tw, th}, px);
        }
        if (r.right > 0) {
            OutlineIn(dc, r.Inflate(1), kCellFrame);
            if (i == current) {
                if (m_params.current.width > 0)
                    DrawCurrentCellMark(dc, r.Inflate(1 + m_params.current.width), m_params.current);
                else
                    OutlineIn(dc, r.Inflate(2), kCurrentFrame);
            }
            if (picture.HasUnsavedChanges()) views::DrawEditedMark(dc, r);
        }
    }
}

void CStripView::hideEvent(QHideEvent* event) {
    // A glide must not go on behind another view: its end would change the picture that view shows.
    EndGlide();
    // A hidden window loses the stylus capture, and with it the drag; its release never comes.
    m_capture = false;
    m_pressActive = false;
    m_holdOnCurrent = false;
    platform::ViewWidget::hideEvent(event);
}

// ---- Animation

bool CStripView::ScrollToPicture(int index, int speed) {
    // A running glide is not redirected; a second request is refused until it ends.
    if (!m_album || m_album->m_pictures.empty() || m_scrolling) return false;
    const COvViewDoc::Pictures& pictures = m_album->m_pictures;
    const int count = int(pictures.size());
    const int current = m_album->m_current;
    // An index outside the album has no cell to glide to.
    if (index < 0 || index >= count || current < 0 || current >= count) return false;
    const int cw = ClientWidth();
    // a and b are the strip starts that centre the current and the target cell, without the end
    // limits DrawCells applies.
    const int a = (cw - m_cells.CentreWidth(*pictures[size_t(current)])) / 2 - CellOffset(current);
    const int b = (cw - m_cells.CentreWidth(*pictures[size_t(index)])) / 2 - CellOffset(index);
    m_scrollTarget = index;
    if (index < current) {
        // Going back moves the strip right, going forward left; the distance is taken as positive
        // in both cases. From picture 2 to 0 in the example at DrawCells, a is -100 and b is 80,
        // which makes 180 pixels.
        m_scrollStep = speed;
        m_scrollDistance = b - a;
    } else {
        m_scrollStep = -speed;
        m_scrollDistance = a - b;
    }
    m_scrollPos = 0;
    KillTimer(kAnimationTimer);
    SetTimer(kAnimationTimer, kAnimationPeriodMs);
    // Idle work stays off during the glide; the last tick in OnTimer turns it on again.
    if (m_host) m_host->SetIdleWork(false);
    m_scrolling = true;
    return true;
}

void CStripView::OnTimer(int) {
    if (!m_scrolling) return;
    const Image* current = Current();
    const Bitmap* picture = current ? m_album->ShownPixels(*current).bitmap.get() : nullptr;
    const int next = m_scrollPos + m_scrollStep;
    const bool running = -m_scrollDistance <= next && next <= m_scrollDistance;
    m_scrollPos = running ? next : (m_scrollStep < 0 ? -m_scrollDistance : m_scrollDistance);
    // Only the band moves; the picture area stays as the last repaint left it.
    if (Bitmap* window = m_bandShown ? BackBuffer() : nullptr) {
        DrawStrip(*window, picture, m_scrollPos);
        // Only the band's rows go to the screen: presenting the whole window every 20 ms would cost
        // more than drawing the band.
        const int bh = m_params.bandHeight;
        repaint(0, window->Height() - bh, window->Width(), bh);
    }
    if (!running) EndGlide();
}

bool CStripView::EndGlide() {
    if (!m_scrolling) return false;
    KillTimer(kAnimationTimer);
    m_scrolling = false;
    if (m_album) m_album->SetCurrent(m_scrollTarget, true);
    Invalidate();
    if (m_host) m_host->SetIdleWork(true);
    return true;
}

// ---- Stylus and keys

void CStripView::OnStylusDown(QPoint p) {
    if (!m_album || m_album->m_pictures.empty()) return;
    m_pressActive = true;
    m_holdOnCurrent = false;
    m_downPoint = {p.x(), p.y()};
    m_movePoint = m_downPoint;
    if (InPictureArea(p.y(), true)) {
        // A picture that fits the view has nothing to pan, so the press starts no drag.
        if (CurrentLarger()) m_capture = true;
        return;
    }
    const int i = HitTestStrip(p.x());
    // Left of the first cell there is nothing to hit, while a press beyond the last cell counts as
    // the last picture.
    if (i < 0) return;
    if (i != m_album->m_current) {
        ScrollToPicture(i, m_params.tapSpeed);
    } else {
        // Set before RecognizeHold, since OnTapAndHold reads it to decide on the menu.
        m_holdOnCurrent = true;
        RecognizeHold(p);
    }
}

void CStripView::OnStylusMove(QPoint p) {
    if (!m_album || m_album->m_pictures.empty()) return;
    // A press that began on the band becomes a drag once it moves into the picture area;
    // m_downPoint is still the press point then.
    if (!m_capture && InPictureArea(p.y(), false) && CurrentLarger()) m_capture = true;
    if (m_capture) {
        m_movePoint = {p.x(), p.y()};
        UpdateWindow();
    }
}

void CStripView::OnStylusUp(QPoint) {
    m_pressActive = false;
    m_holdOnCurrent = false;
    if (!m_album || m_album->m_pictures.empty() || !m_capture) return;
    EndDrag();
}

void CStripView::EndDrag() {
    const Image* picture = Current();
    if (picture)
        EndPanDrag(*m_album, m_album->ShownPixels(*picture), ClientWidth(), PictureAreaHeight(), m_downPoint, m_movePoint);
    m_capture = false;
    // The drag drew the picture over the strip rows; bring the strip back now.
    Invalidate();
}

void CStripView::OnTapAndHold(QPoint p) {
    if (m_pressActive) {
        // A long press: the release goes to the gesture, so whatever the press began ends here.
        m_pressActive = false;
        if (m_capture) EndDrag();
        if (m_holdOnCurrent) {
            m_holdOnCurrent = false;
            ShowImageMenu(p);
        }
        return;
    }
    // The right button: press and gesture in one. Over the picture it is the current picture's menu,
    // as desktop viewers have it; a press there with the stylus stays a pan.
    if (!m_album || m_album->m_pictures.empty()) return;
    if (InPictureArea(p.y(), true)) {
        ShowImageMenu(p);
        return;
    }
    const int i = HitTestStrip(p.x());
    if (i >= 0 && i == m_album->m_current) ShowImageMenu(p);
}

void CStripView::ShowImageMenu(QPoint p) {
    // The menu's commands act on the picture the glide was bringing in.
    EndGlide();
    const auto items = res::ToPopupItems(res::MainMenu().popups[res::kImageMenu]);
    const QPoint global = mapToGlobal(p);
    const int command = platform::ui::Ui().TrackPopupMenu(items, global.x(), global.y());
    if (command != 0 && m_host) m_host->OnCommand(command);
}

bool CStripView::OnKeyDown(int deviceKey) {
    if (m_host) m_host->HandleKey(deviceKey);
    // The frame has had the key; passing it on to the parent would handle it twice.
    return true;
}

#include "views/SlideShowView.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <algorithm>
#include <numeric>
#include <random>
#include <cstring>

#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "core/ops/Rotate.h"
#include "platform/gdi/DC.h"
#include "views/PictureColours.h"
#include "views/ViewHost.h"

using platform::Bitmap;
using platform::DC;

namespace {

constexpr platform::Color kBackground = platform::RGB(70, 70, 100);

std::unique_ptr<Bitmap> CopyOf(const Bitmap& source) {
    std::unique_ptr<Bitmap> copy = Bitmap::Create(source.Width(), source.Height(), source.Scale());
    if (copy) std::memcpy(copy->Bits(), source.Bits(), source.ByteSize());
    return copy;
}

// Pressing one of these alone does not end the show; the key pressed along with it does.
bool IsModifierOnly(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock;
}

}  // namespace

CSlideShowView::CSlideShowView(COvViewDoc& album, const SlideShowOptions& options, ViewHost* host)
    : platform::ViewWidget(nullptr), m_document(&album), m_options(options), m_host(host) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setCursor(Qt::BlankCursor);
    for (const auto& picture : album.m_pictures) m_records.push_back(picture.get());
    m_order.resize(m_records.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    if (m_options.randomOrder) std::shuffle(m_order.begin(), m_order.end(), std::mt19937(std::random_device{}()));
    m_generation = album.ContentsGeneration();
    m_document->AddView(this);
}

CSlideShowView::~CSlideShowView() {
    m_document->RemoveView(this);
}

void CSlideShowView::Begin() {
    m_clock.start();
    ShowPosition(0);
    SetTimer(kSlideTimer, m_options.delayMs);
}

bool CSlideShowView::AlbumChanged() const {
    const COvViewDoc::Pictures& pictures = m_document->m_pictures;
    // The size test also keeps m_records[i] in range in the loop below.
    if (m_document->ContentsGeneration() != m_generation || pictures.size() != m_records.size()) return true;
    for (size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i].get() != m_records[i]) return true;
    return false;
}

CSlideShowView::Decoded CSlideShowView::MakeSlide(int index) const {
    Decoded slide;
    slide.index = index;
    if (index < 0 || index >= int(m_document->m_pictures.size())) return slide;
    const Image& source = *m_document->m_pictures[size_t(index)];
    slide.record = Image::CreateImageForType(source.m_type);
    Image& copy = *slide.record;
    copy.SetLocation(source.m_name, source.m_folder);
    copy.SetType(source.m_type);
    if (source.m_loaded && source.m_pixels->bitmap) {
        // A picture the album holds decoded may carry edits: the show presents it as it is now.
        copy.m_pixels->SetPicture(CopyOf(*source.m_pixels->bitmap));
        // Its profile and frames come too, so the slide shows its colours and plays as in the views.
        copy.m_pixels->metadata = source.m_pixels->metadata;
        copy.m_modified = source.m_modified;
        copy.m_exists = copy.m_loaded = copy.m_pixels->bitmap != nullptr;
    } else if (source.m_exists) {
        copy.m_exists = true;
        copy.LoadPicture(m_options.maxWidth, m_options.maxHeight);
    }
    if (m_options.autoRotate && copy.m_pixels->bitmap &&
        ShouldAutoRotate(copy.m_pixels->width, copy.m_pixels->height, ClientWidth(), ClientHeight()))
        RotateClockwise(copy);
    return slide;
}

void CSlideShowView::ShowSlide(int index) {
    m_animation.Stop();
    m_slide = index;
    if (m_ahead.index == index && m_ahead.record)
        m_shown = std::move(m_ahead);
    else
        m_shown = MakeSlide(index);
    m_ahead = {};
    PlaceShown();
    m_history.push_back({index, m_clock.elapsed()});
    if (m_shown.record) m_animation.Play(*m_shown.record, [this] { Invalidate(); });
    UpdateWindow();
}

void CSlideShowView::PlaceShown() {
    Image* picture = m_shown.record.get();
    const PixelBuffer* px = picture ? picture->m_pixels.get() : nullptr;
    if (!px || !px->bitmap) {
        m_placement = {};
        m_scale = 1.0f;
        m_slideX = m_slideY = 0;
        return;
    }
    // The screen may have turned since the slide was decoded; a turned slide stays upright.
    if (m_options.autoRotate && ShouldAutoRotate(px->width, px->height, ClientWidth(), ClientHeight()))
        RotateClockwise(*picture);
    m_placement = ::PlaceSlide(px->width, px->height, ClientWidth(), ClientHeight(), m_options.panScan);
    m_scale = m_placement.scale;
    m_slideX = m_placement.x;
    m_slideY = m_placement.y;
}

int CSlideShowView::SlideAt(int position) const {
    return position >= 0 && position < int(m_order.size()) ? m_order[size_t(position)] : -1;
}

void CSlideShowView::ShowPosition(int position) {
    m_position = position;
    ShowSlide(SlideAt(position));
}

bool CSlideShowView::DecodeAhead() {
    if (m_closed) return false;
    const int next = SlideAt(m_position + 1);
    if (next < 0 || next >= int(m_document->m_pictures.size()) || m_ahead.index == next || AlbumChanged()) return false;
    m_ahead = MakeSlide(next);
    if (const PixelBuffer* px = m_ahead.record ? m_ahead.record->m_pixels.get() : nullptr; px && px->bitmap) {
        const SlidePlacement p =
            ::PlaceSlide(px->width, px->height, ClientWidth(), ClientHeight(), m_options.panScan);
        const platform::ColourStep colours = DisplayColours(*px);
        m_ahead.scaled.Scaled(*px->bitmap, p.scale * float(BufferScale()), &colours);  // as Draw will ask for it
    }
    return false;
}

void CSlideShowView::OnDraw(Bitmap& surface) {
    DC dc(surface);
    const int cw = dc.Width(), ch = dc.Height();
    const PixelBuffer* px = m_shown.record ? m_shown.record->m_pixels.get() : nullptr;
    // A slide that cannot be decoded shows the background alone.
    if (!px || !px->bitmap) {
        dc.FillRect({0, 0, cw, ch}, kBackground);
        return;
    }
    const SlidePlacement& p = m_placement;
    const platform::ColourStep colours = DisplayColours(*px);
    m_shown.scaled.Draw(dc, p.x, p.y, p.width, p.height, *px->bitmap, 0, 0, px->width, px->height, p.scale,
                        &colours);
    if (float(px->width) * p.scale < float(cw)) {
        dc.FillRect({0, 0, p.x, ch}, kBackground);
        dc.FillRect({p.x + p.width, 0, cw, ch}, kBackground);
    }
    if (float(px->height) * p.scale < float(ch)) {
        dc.FillRect({0, 0, cw, p.y}, kBackground);
        dc.FillRect({0, p.y + p.height, cw, ch}, kBackground);
    }
}

void CSlideShowView::OnSizeChanged() {
    if (!m_closed && m_shown.index >= 0) PlaceShown();
}

void CSlideShowView::OnTimer(int id) {
    if (id != kSlideTimer || m_closed) return;
    m_animation.Stop();
    m_shown = {};
    if (AlbumChanged() || SlideAt(m_position + 1) < 0) {
        CloseShow();
        return;
    }
    ShowPosition(m_position + 1);
}

void CSlideShowView::OnUpdate(CDocumentView*) {
    // Another album (a hand-over) or pictures taken away: what the show was started on is gone.
    if (!m_closed && AlbumChanged()) CloseShow();
}

void CSlideShowView::CloseShow() {
    if (m_closed) return;
    m_closed = true;
    m_endMs = m_clock.isValid() ? m_clock.elapsed() : 0;
    KillTimer(kSlideTimer);
    m_animation.Stop();
    m_shown = {};
    m_ahead = {};
    hide();
    if (m_host) m_host->EndSlideShow();
}

void CSlideShowView::OnStylusDown(QPoint) {
    CloseShow();
}

void CSlideShowView::OnTapAndHold(QPoint) {
    CloseShow();
}

void CSlideShowView::keyPressEvent(QKeyEvent* event) {
    // A desktop has no stylus to tap with: any key ends the show, Escape first of all.
    if (IsModifierOnly(event->key())) return;
    emit activity();
    if (m_options.steppingKeys && SteppingKey(event->key())) return;
    // The plain digits rate the slide shown, as they rate the current picture in the views.
    const int key = event->key();
    if (m_options.steppingKeys && key >= Qt::Key_0 && key <= Qt::Key_5 &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        if (m_host && !m_closed) m_host->RatePicture(m_slide, key - Qt::Key_0);
        return;
    }
    CloseShow();
}

// A step shows the slide at once and gives it the whole delay; a paused show stays paused.
bool CSlideShowView::SteppingKey(int key) {
    if (m_closed) return true;
    switch (key) {
        case Qt::Key_Space:
            m_paused = !m_paused;
            if (m_paused)
                KillTimer(kSlideTimer);
            else
                SetTimer(kSlideTimer, m_options.delayMs);
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right: {
            const int to = m_position + (key == Qt::Key_Right ? 1 : -1);
            if (SlideAt(to) < 0 || AlbumChanged()) return true;
            m_animation.Stop();
            m_shown = {};
            ShowPosition(to);
            if (!m_paused) SetTimer(kSlideTimer, m_options.delayMs);
            return true;
        }
        default:
            return false;
    }
}

void CSlideShowView::closeEvent(QCloseEvent* event) {
    CloseShow();
    event->accept();
}

SlideShowRecord CSlideShowView::Record() const {
    SlideShowRecord r;
    r.running = !m_closed;
    r.paused = m_paused && !m_closed;
    r.index = m_slide;
    r.rect = m_placement;
    r.screen = size();
    r.history = m_history;
    r.endMs = m_endMs;
    return r;
}

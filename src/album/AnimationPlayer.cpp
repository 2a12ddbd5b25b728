#include "album/AnimationPlayer.h"

#include <cstring>

#include "core/Image.h"
#include "platform/gdi/StretchCopy.h"
#include "platform/shell/AnimationReader.h"

AnimationPlayer::AnimationPlayer() {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

AnimationPlayer::~AnimationPlayer() = default;

void AnimationPlayer::Play(Image& picture, std::function<void()> shown) {
    if (picture_ == &picture) return;
    Stop();
    PixelBuffer& px = *picture.m_pixels;
    if (!picture.m_loaded || picture.m_modified || !px.bitmap || px.metadata.frameCount < 2) return;
    if (ended_ == &picture && endedSerial_ == px.bitmap->Serial()) return;
    auto reader = std::make_unique<platform::shell::AnimationReader>();
    if (!reader->Open(picture.GetPath())) return;
    // The first frame is the one held; reading it again finds its delay and moves the reader on.
    int delay = 100;
    auto first = reader->Next(delay);
    if (!first) return;
    picture_ = &picture;
    shown_ = std::move(shown);
    reader_ = std::move(reader);
    width_ = px.width;
    height_ = px.height;
    frame_ = 0;
    playsDone_ = 0;
    kept_.clear();
    keptBytes_ = 0;
    keeping_ = true;
    allKept_ = false;
    kept_.push_back({std::move(first), delay});
    keptBytes_ = kept_.back().bitmap->ByteSize();
    px.metadata.frame = 0;
    timer_.start(delay);
}

void AnimationPlayer::End() {
    if (picture_ && picture_->m_pixels->bitmap) {
        ended_ = picture_;
        endedSerial_ = picture_->m_pixels->bitmap->Serial();
    }
    Stop();
}

void AnimationPlayer::Stop() {
    timer_.stop();
    picture_ = nullptr;
    shown_ = nullptr;
    reader_.reset();
    kept_.clear();
    keptBytes_ = 0;
}

std::unique_ptr<platform::Bitmap> AnimationPlayer::NextFrame(int& delayMs) {
    const int frames = reader_->FrameCount();
    int next = frame_ + 1;
    if (next >= frames || (allKept_ && next >= int(kept_.size()))) {
        ++playsDone_;
        const int plays = reader_->Plays();
        if (plays > 0 && playsDone_ >= plays) return nullptr;
        next = 0;
        if (!allKept_ && !keeping_ && !reader_->Rewind()) return nullptr;
        if (keeping_) allKept_ = true;
    }
    std::unique_ptr<platform::Bitmap> decoded;
    if (size_t(next) < kept_.size() && (keeping_ || allKept_)) {
        delayMs = kept_[size_t(next)].delayMs;
        const platform::Bitmap& from = *kept_[size_t(next)].bitmap;
        decoded = platform::Bitmap::Create(from.Width(), from.Height());
        if (decoded) std::memcpy(decoded->Bits(), from.Bits(), from.ByteSize());
    } else {
        decoded = reader_->Next(delayMs);
        if (!decoded) {
            // A damaged frame ends the animation where it is; a short count starts it over.
            if (next == 0) return nullptr;
            frame_ = frames;
            return NextFrame(delayMs);
        }
        if (keeping_) {
            if (keptBytes_ + decoded->ByteSize() <= kKeptFramesBound) {
                auto copy = platform::Bitmap::Create(decoded->Width(), decoded->Height());
                if (copy) {
                    std::memcpy(copy->Bits(), decoded->Bits(), decoded->ByteSize());
                    keptBytes_ += copy->ByteSize();
                    kept_.push_back({std::move(copy), delayMs});
                }
            } else {
                // Too large to keep: from here on every frame is decoded as it comes.
                keeping_ = false;
                kept_.clear();
                keptBytes_ = 0;
            }
        }
    }
    if (!decoded) return nullptr;
    frame_ = next;
    if (decoded->Width() == width_ && decoded->Height() == height_) return decoded;
    // The picture is held reduced: so is every frame.
    auto reduced = platform::Bitmap::Create(width_, height_);
    if (!reduced) return nullptr;
    platform::StretchCopy(*reduced, 0, 0, width_, height_, *decoded, 0, 0, decoded->Width(), decoded->Height());
    return reduced;
}

void AnimationPlayer::Tick() {
    Image* picture = picture_;
    if (!picture) return;
    PixelBuffer& px = *picture->m_pixels;
    // An edit or a reload that changed the picture held ends the animation.
    if (!picture->m_loaded || picture->m_modified || !px.bitmap || px.width != width_ || px.height != height_) {
        End();
        return;
    }
    int delay = 100;
    auto frame = NextFrame(delay);
    if (!frame) {
        End();
        return;
    }
    px.SetPicture(std::move(frame));
    px.metadata.frame = uint16_t(frame_);
    timer_.start(delay);
    if (shown_) shown_();
}

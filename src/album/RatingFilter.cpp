#include "album/RatingFilter.h"

#include "core/Image.h"
#include "core/meta/CameraData.h"

#include <unordered_map>
#include <unordered_set>

RatingFilter::RatingFilter() = default;
RatingFilter::~RatingFilter() = default;
RatingFilter::Shown::Shown() = default;
RatingFilter::Shown::~Shown() = default;
RatingFilter::Shown::Shown(Shown&&) noexcept = default;

void RatingFilter::Forget(const Pictures& shown, const std::vector<const Image*>& leaving) {
    if (m_aside.empty() || leaving.empty()) return;
    const std::unordered_set<const Image*> gone(leaving.begin(), leaving.end());
    const std::vector<Image*> whole = Whole(shown);
    std::unordered_map<const Image*, const Image*> before;  // each leaving picture's nearest staying one
    const Image* staying = nullptr;
    for (const Image* p : whole) {
        if (gone.count(p))
            before[p] = staying;
        else
            staying = p;
    }
    for (Aside& a : m_aside)
        if (const auto it = before.find(a.after); it != before.end()) a.after = it->second;
}

void RatingFilter::Replaced(const Image* old, const Image* now) {
    for (Aside& a : m_aside)
        if (a.after == old) a.after = now;
}

void RatingFilter::Clear() {
    m_aside.clear();
}

bool RatingFilter::Passes(Image& picture) const {
    if (m_minRating <= 0 || picture.HasUnsavedChanges()) return true;
    // The rating comes with the thumbnail; one not made yet must not hide a rated picture.
    if (!picture.m_thumbnailLoaded && picture.m_exists && !picture.m_pixels->camera) picture.ReadCamera();
    const auto& camera = picture.m_pixels->camera;
    return camera && camera->rating >= m_minRating;
}

namespace {

std::vector<const Image*> Raw(const RatingFilter::Pictures& pictures) {
    std::vector<const Image*> raw;
    raw.reserve(pictures.size());
    for (const auto& p : pictures) raw.push_back(p.get());
    return raw;
}

}  // namespace

template <typename Take>
void RatingFilter::Merge(const std::vector<const Image*>& shown, Take take) const {
    std::unordered_map<const Image*, std::vector<size_t>> following;
    for (size_t i = 0; i < m_aside.size(); ++i) following[m_aside[i].after].push_back(i);
    std::vector<uint8_t> taken(m_aside.size(), 0);
    // The set-aside pictures after `anchor`, each followed by those after it in turn.
    std::vector<size_t> stack;
    const auto takeFollowing = [&](const Image* anchor) {
        const auto push = [&](const Image* a) {
            const auto it = following.find(a);
            if (it == following.end()) return;
            for (auto i = it->second.rbegin(); i != it->second.rend(); ++i) stack.push_back(*i);
        };
        push(anchor);
        while (!stack.empty()) {
            const size_t i = stack.back();
            stack.pop_back();
            if (taken[i]) continue;
            taken[i] = 1;
            const Image* picture = m_aside[i].picture.get();  // `take` may move it away
            take(false, i);
            push(picture);
        }
    };
    takeFollowing(nullptr);
    for (size_t i = 0; i < shown.size(); ++i) {
        take(true, i);
        takeFollowing(shown[i]);
    }
    // One whose anchor is gone is still the album's: it follows the rest.
    for (size_t i = 0; i < m_aside.size(); ++i)
        if (!taken[i]) take(false, i);
}

RatingFilter::Shown RatingFilter::Apply(Pictures shown, const std::vector<uint8_t>& selected, int current) {
    struct Entry {
        std::unique_ptr<Image> picture;
        bool selected;
        bool current;
        const Image* raw;
    };
    std::vector<Entry> whole;
    whole.reserve(shown.size() + m_aside.size());
    Merge(Raw(shown), [&](bool wasShown, size_t i) {
        if (wasShown)
            whole.push_back({std::move(shown[i]), i < selected.size() && selected[i], int(i) == current, nullptr});
        else
            whole.push_back({std::move(m_aside[i].picture), false, false, nullptr});
        whole.back().raw = whole.back().picture.get();
    });
    m_aside.clear();
    Shown out;
    size_t currentAt = whole.size();
    for (size_t p = 0; p < whole.size(); ++p)
        if (whole[p].current) currentAt = p;
    bool placed = false;
    for (size_t p = 0; p < whole.size(); ++p) {
        Entry& e = whole[p];
        if (!Passes(*e.picture)) {
            m_aside.push_back({p > 0 ? whole[p - 1].raw : nullptr, std::move(e.picture)});
            continue;
        }
        // The old current picture, or the first shown after it, is current now.
        if (!placed && p >= currentAt) {
            out.current = int(out.pictures.size());
            out.currentKept = p == currentAt;
            placed = true;
        }
        out.pictures.push_back(std::move(e.picture));
        out.selected.push_back(e.selected ? 1 : 0);
    }
    if (!placed) out.current = out.pictures.empty() ? 0 : int(out.pictures.size()) - 1;
    return out;
}

std::vector<Image*> RatingFilter::Whole(const Pictures& shown) const {
    std::vector<Image*> whole;
    whole.reserve(shown.size() + m_aside.size());
    Merge(Raw(shown), [&](bool wasShown, size_t i) {
        whole.push_back(wasShown ? shown[i].get() : m_aside[i].picture.get());
    });
    return whole;
}

std::vector<Image*> RatingFilter::SetAside() const {
    std::vector<Image*> aside;
    for (const Aside& a : m_aside) aside.push_back(a.picture.get());
    return aside;
}

#include "core/EditHistory.h"

#include <chrono>
#include <cstring>

#include "core/Image.h"
#include "core/ops/NamedOperation.h"
#include "platform/gdi/Bitmap.h"

namespace {

std::unique_ptr<platform::Bitmap> CopyOf(const platform::Bitmap& from) {
    auto copy = platform::Bitmap::Create(from.Width(), from.Height());
    if (copy) std::memcpy(copy->Bits(), from.Bits(), from.ByteSize());
    return copy;
}

bool Replay(Image& image, const EditHistory::Step& step) {
    std::string error;
    for (const std::string& op : step.ops)
        if (!ApplyNamedOperation(image, op, error)) return false;
    return true;
}

constexpr size_t kNoPosition = EditHistory::kNone;
double g_replayBudgetMs = 80;

}  // namespace

void EditHistory::SetReplayBudget(double ms) {
    g_replayBudgetMs = ms;
}

EditHistory::EditHistory() = default;
EditHistory::~EditHistory() = default;

std::unique_ptr<EditHistory> EditHistory::Fresh(const Image& image) {
    if (!image.m_pixels->bitmap) return nullptr;
    std::unique_ptr<EditHistory> history(new EditHistory);
    auto original = CopyOf(*image.m_pixels->bitmap);
    if (!original) return nullptr;
    history->m_snapshots[0] = std::move(original);
    return history;
}

bool EditHistory::Apply(Image& image, int label, const std::vector<std::string>& ops) {
    PixelBuffer& px = *image.m_pixels;
    if (!image.m_loaded || !px.bitmap || ops.empty()) return false;
    if (!image.m_history) {
        image.m_history = Fresh(image);
        if (!image.m_history) return false;
        // A picture that was changed before it had a history (never by the commands) starts here.
        if (image.m_modified) image.m_history->m_savedPosition = kNoPosition;
    }
    EditHistory& h = *image.m_history;
    const size_t p = h.m_position;
    if (!h.m_snapshots.count(p)) {
        auto before = CopyOf(*px.bitmap);
        if (!before) return false;
        h.m_snapshots[p] = std::move(before);
    }
    const bool wasModified = image.m_modified;
    const auto start = std::chrono::steady_clock::now();
    if (!Replay(image, Step{label, ops})) {
        if (auto restored = CopyOf(*h.m_snapshots[p])) px.SetPicture(std::move(restored));
        image.m_modified = wasModified;
        return false;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    h.m_steps.resize(p);
    h.m_steps.push_back(Step{label, ops, ms});
    h.DropSnapshotsAbove(p);
    if (h.m_savedPosition != kNoPosition && h.m_savedPosition > p) h.m_savedPosition = kNoPosition;
    h.m_position = p + 1;
    h.Settle(p);
    image.m_modified = !h.AtSaved();
    return true;
}

// The copy before the last step (`previous`) stays; the one before it, `previous` - 1's nearest, only
// when the replay from the copy below it would take longer than the budget. So no state lies further
// than the budget from a copy.
void EditHistory::Settle(size_t previous) {
    if (previous == 0) return;
    auto before = m_snapshots.lower_bound(previous);
    if (before == m_snapshots.begin()) return;
    --before;  // the copy nearest below the state before the last step
    if (before->first == 0) return;
    auto base = before;
    --base;
    double ms = 0;
    for (size_t k = base->first; k < previous; ++k) ms += m_steps[k].ms;
    if (ms <= g_replayBudgetMs) m_snapshots.erase(before);
}

void EditHistory::DropSnapshotsAbove(size_t count) {
    m_snapshots.erase(m_snapshots.upper_bound(count), m_snapshots.end());
}

bool EditHistory::MoveTo(Image& image, size_t count) {
    PixelBuffer& px = *image.m_pixels;
    if (!px.bitmap || count > m_steps.size()) return false;
    std::unique_ptr<platform::Bitmap> now = std::move(px.bitmap);
    px.SetPicture(nullptr);
    bool ok = false;
    if (count == m_position + 1) {
        // One step forward: from the picture as it is.
        px.SetPicture(CopyOf(*now));
        ok = px.bitmap && Replay(image, m_steps[m_position]);
    } else {
        auto base = m_snapshots.upper_bound(count);
        --base;  // the original is always there
        px.SetPicture(CopyOf(*base->second));
        ok = px.bitmap != nullptr;
        for (size_t k = base->first; ok && k < count; ++k) ok = Replay(image, m_steps[k]);
    }
    if (!ok) {
        px.SetPicture(std::move(now));
        return false;
    }
    m_position = count;
    image.m_modified = !AtSaved();
    return true;
}

bool EditHistory::Undo(Image& image) {
    return CanUndo() && MoveTo(image, m_position - 1);
}

bool EditHistory::Redo(Image& image) {
    return CanRedo() && MoveTo(image, m_position + 1);
}

size_t EditHistory::Bytes() const {
    size_t bytes = 0;
    for (const auto& [k, bitmap] : m_snapshots) bytes += bitmap->ByteSize();
    return bytes;
}

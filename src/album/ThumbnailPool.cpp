#include "album/ThumbnailPool.h"

#include <QThread>
#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "album/OvViewDoc.h"
#include "core/Image.h"

namespace {
bool NeedsThumbnail(const Image& picture) {
    return picture.m_exists && !picture.m_thumbnailLoaded;
}

QString KeyOf(const Image& picture) {
    return picture.GetPath() + QLatin1Char('\0') + picture.m_type;
}

// Pictures looked at in one Feed: an album of a million records of one file is shared out over many
// idle rounds rather than in one.
constexpr int kFeedBudget = 20000;
}  // namespace

ThumbnailPool::ThumbnailPool(ThumbnailSource source, std::function<void()> wake, int threads)
    : m_source(std::move(source)), m_wake(std::move(wake)) {
    const int n = threads > 0 ? threads : std::max(1, QThread::idealThreadCount());
    m_threads.setMaxThreadCount(n);
    // Two jobs a thread keep every thread busy while the user-interface thread installs results.
    m_capacity = 2 * n;
    // An old cache is trimmed once, off the user-interface thread.
    m_threads.start([this] { m_source.Trim(); });
}

ThumbnailPool::~ThumbnailPool() {
    // The new generation makes jobs that have not reached their check skip the decode, and clear
    // drops the queued ones. The wait has to finish before the members that running jobs use are
    // destroyed.
    ++m_generation;
    m_threads.clear();
    m_threads.waitForDone();
}

void ThumbnailPool::Reset() {
    ++m_generation;
    m_underWay.clear();
    m_keysUnderWay.clear();
    m_made.clear();
    m_triedAtOnce.clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_done.clear();
}

bool ThumbnailPool::Busy() const {
    if (!m_underWay.empty() || m_releasing) return true;
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_done.empty();
}

void ThumbnailPool::Start(const Image& record, int index, const QString& key, int box) {
    m_underWay.insert(&record);
    m_keysUnderWay.insert(key);
    m_releaseDue = true;
    auto job = std::make_shared<Result>(
        Result{&record, index, record.GetPath(), record.m_type, nullptr, m_generation.load()});
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_waiting.push_back({std::move(job), record.m_name, record.m_folder, box});
    }
    // One run for each job started, which takes the first job waiting when it begins (none: one given up).
    m_threads.start([this] { RunNextWaiting(); });
}

void ThumbnailPool::DropWaiting() {
    std::deque<Waiting> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dropped.swap(m_waiting);
    }
    for (const Waiting& w : dropped) {
        m_underWay.erase(w.job->record);
        m_keysUnderWay.erase(w.job->path + QLatin1Char('\0') + w.job->type);
    }
}

void ThumbnailPool::RunNextWaiting() {
    Waiting next;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_waiting.empty()) return;
        next = std::move(m_waiting.front());
        m_waiting.pop_front();
    }
    Result& job = *next.job;
    if (job.generation == m_generation.load()) {
        job.made = Image::CreateForFile(next.name, next.folder, job.type);
        m_source.Make(*job.made, next.box);
    }
    Finished(std::move(job));
}

void ThumbnailPool::Finished(Result result) {
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        first = m_done.empty();
        m_done.push_back(std::move(result));
    }
    // One wake-up for a batch: the idle round installs everything that finished meanwhile.
    if (first) QMetaObject::invokeMethod(this, [this] { if (m_wake) m_wake(); }, Qt::QueuedConnection);
}

int ThumbnailPool::Install(COvViewDoc& album, int* shown) {
    if (shown) *shown = 0;
    std::vector<Result> done;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        done.swap(m_done);
    }
    const COvViewDoc::Pictures& pictures = album.GetPictures();
    const ThumbnailBudget::Window window = album.ThumbnailWindow();
    int installed = 0;
    for (Result& r : done) {
        if (r.generation != m_generation.load()) continue;
        m_underWay.erase(r.record);
        const QString key = r.path + QLatin1Char('\0') + r.type;
        m_keysUnderWay.erase(key);
        if (!r.made) continue;
        // Kept for the other records of the file, found as the album is walked.
        if (m_made.size() >= kMaxMade) m_made.clear();
        Image& made = *m_made.insert_or_assign(key, std::move(r.made)).first->second;
        int index = r.index;
        if (index < 0 || size_t(index) >= pictures.size() || pictures[size_t(index)].get() != r.record) {
            // The album was sorted or shortened meanwhile.
            const auto it = std::find_if(pictures.begin(), pictures.end(),
                                         [&](const auto& p) { return p.get() == r.record; });
            if (it == pictures.end()) continue;
            index = int(it - pictures.begin());
        }
        if (!window.Contains(index)) {
            // Started before the screen moved away: the cache has it for when the window comes back,
            // and only the window's pictures hold thumbnails.
            m_made.erase(key);
            continue;
        }
        Image& record = *pictures[size_t(index)];
        // A record made anew at the same address holds another file; a thumbnail made meanwhile stays.
        if (record.GetPath() != r.path || record.m_type != r.type || !NeedsThumbnail(record)) continue;
        record.ShareThumbnail(made);
        album.UpdateAllViews(nullptr, index);
        ++installed;
        if (shown && album.IsPictureShown(index)) ++*shown;
    }
    return installed;
}

void ThumbnailPool::ReleaseFreedMemory() {
    if (!m_releaseDue) return;
    m_releaseDue = false;
#ifdef __GLIBC__
    // Each worker's malloc arena keeps what its last jobs freed (the decode at the scale taken, the
    // decoder's own buffers, the entry's encoding) for a next job that may not come: about 0.6 MiB a
    // thread for 50-pixel thumbnails, 2.5 MiB for 512-pixel ones. Given back once, when all is made.
    m_releasing = true;
    m_threads.start([this] {
        malloc_trim(0);
        m_releasing = false;
    });
#endif
}

int ThumbnailPool::TakeCachedNear(COvViewDoc& album, int index, int reach) {
    const COvViewDoc::Pictures& pictures = album.GetPictures();
    const ThumbnailBudget::Window window = album.ThumbnailWindow();
    int taken = 0;
    for (int i = std::max(index - reach, 0); i <= index + reach && i < int(pictures.size()); ++i) {
        Image& record = *pictures[size_t(i)];
        if (!window.Contains(i) || !NeedsThumbnail(record) || m_underWay.count(&record) ||
            !m_triedAtOnce.insert(&record).second)
            continue;
        auto made = Image::CreateForFile(record.m_name, record.m_folder, record.m_type);
        if (!m_source.LoadCached(*made, album.ThumbnailBox())) {
            // The job brings the thumbnail; the status line need not wait for it to name the size.
            if (record.m_fileSize <= 0) {
                record.UpdateFileSize();
                if (record.m_fileSize > 0) album.UpdateAllViews(nullptr, i);
            }
            continue;
        }
        // What a job serving the same entry gives the record: the thumbnail and the file's camera data.
        made->ReadCamera();
        record.ShareThumbnail(*made);
        album.UpdateAllViews(nullptr, i);
        ++taken;
    }
    return taken;
}

void ThumbnailPool::LetGoUnheld() {
    for (auto it = m_made.begin(); it != m_made.end();) {
        const auto& bitmap = it->second->m_pixels->thumbBitmap;
        if (bitmap && bitmap.use_count() == 1)
            it = m_made.erase(it);
        else
            ++it;
    }
}

bool ThumbnailPool::ShareMade(COvViewDoc& album, int index, const QString& key) {
    const auto made = m_made.find(key);
    if (made == m_made.end()) return false;
    album.GetPictures()[size_t(index)]->ShareThumbnail(*made->second);
    album.UpdateAllViews(nullptr, index);
    return true;
}

int ThumbnailPool::NextMissing(const COvViewDoc& album, int& budget) {
    const COvViewDoc::Pictures& pictures = album.GetPictures();
    const int n = int(pictures.size());
    if (n == 0) return -1;
    const int centre = std::clamp(album.ThumbnailCentre(), 0, n - 1);
    const ThumbnailBudget::Window window = album.ThumbnailWindow();
    if (centre != m_centre || pictures.data() != m_data || pictures.size() != m_count ||
        window.first != m_windowFirst || window.end != m_windowEnd) {
        if (centre != m_centre && m_centre >= 0) DropWaiting();
        m_centre = centre;
        m_data = pictures.data();
        m_count = pictures.size();
        m_windowFirst = window.first;
        m_windowEnd = window.end;
        m_radius = 0;
    }
    // A record whose file is being made for another one shares that result once it is in.
    auto wanted = [&](int i) {
        if (!window.Contains(i)) return false;
        const Image& picture = *pictures[size_t(i)];
        return NeedsThumbnail(picture) && !m_underWay.count(&picture) &&
               (m_keysUnderWay.empty() || !m_keysUnderWay.count(KeyOf(picture)));
    };
    const int reach = std::max(centre - window.first, window.end - 1 - centre) + 1;
    for (; m_radius < reach; ++m_radius) {
        if (--budget < 0) return kOutOfBudget;
        if (wanted(centre + m_radius)) return centre + m_radius;
        if (m_radius > 0 && wanted(centre - m_radius)) return centre - m_radius;
    }
    return -1;
}

bool ThumbnailPool::Feed(COvViewDoc& album) {
    int budget = kFeedBudget;
    for (int pass = 0; pass < 2; ++pass) {
        while (int(m_underWay.size()) < m_capacity) {
            const int index = NextMissing(album, budget);
            if (index == kOutOfBudget) {
                // More to look at: the next idle round comes back for it, jobs or not.
                QMetaObject::invokeMethod(this, [this] { if (m_wake) m_wake(); }, Qt::QueuedConnection);
                return true;
            }
            if (index < 0) break;
            const Image& record = *album.GetPictures()[size_t(index)];
            const QString key = KeyOf(record);
            if (ShareMade(album, index, key)) continue;
            Start(record, index, key, album.ThumbnailBox());
        }
        if (!m_underWay.empty()) return true;
        // Nothing under way: look once over the whole album for a thumbnail lost meanwhile (a job
        // whose result was dropped) before calling the work done.
        const auto& pictures = album.GetPictures();
        const ThumbnailBudget::Window window = album.ThumbnailWindow();
        if (std::none_of(pictures.begin() + window.first, pictures.begin() + window.end,
                         [](const auto& p) { return NeedsThumbnail(*p); })) {
            // The made records serve the records of this round only: one added later, perhaps of a
            // file changed since, is made afresh (through the cache, which checks the file).
            m_made.clear();
            ReleaseFreedMemory();
            return false;
        }
        m_radius = 0;
    }
    return !m_underWay.empty();
}

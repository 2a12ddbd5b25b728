/*
 * Fills in missing thumbnails in a loop between the user-interface thread and a thread pool. Feed
 * picks pictures by their distance from the current one, and Start queues a job for each. The
 * worker fills a separate record, Finished queues it and wakes the interface thread, and Install
 * moves the thumbnail into the album. m_underWay and the search position belong to the interface
 * thread and have no lock; the generation number marks jobs begun before a Reset.
 */
#include "album/ThumbnailPool.h"

#include <QThread>
#include <algorithm>

#include "album/OvViewDoc.h"
#include "core/Image.h"

namespace {
bool NeedsThumbnail(const Image& picture) {
    return picture.m_exists && !picture.m_thumbnailLoaded;
}
}  // namespace

ThumbnailPool::ThumbnailPool(ThumbnailCache cache, std::function<void()> wake, int threads)
    : m_cache(std::move(cache)), m_wake(std::move(wake)) {
    const int n = threads > 0 ? threads : std::max(1, QThread::idealThreadCount());
    m_threads.setMaxThreadCount(n);
    // Two jobs a thread keep every thread busy while the user-interface thread installs results.
    m_capacity = 2 * n;
    // An old cache is trimmed once, off the user-interface thread.
    m_threads.start([this] { m_cache.Trim(); });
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
    std::lock_guard<std::mutex> lock(m_mutex);
    m_done.clear();
}

bool ThumbnailPool::Busy() const {
    if (!m_underWay.empty()) return true;
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_done.empty();
}

void ThumbnailPool::Start(const Image& record, int index) {
    m_underWay.insert(&record);
    // The job works on copies of the strings, since the album may delete the record meanwhile; the
    // pointer serves only as a key. It is shared because std::function must be copyable and Result
    // owns a unique_ptr.
    auto job = std::make_shared<Result>(
        Result{&record, index, record.GetPath(), record.m_type, nullptr, m_generation.load()});
    const QString name = record.m_name, folder = record.m_folder;
    m_threads.start([this, job, name, folder] {
        if (job->generation == m_generation.load()) {
            job->made = Image::CreateForFile(name, folder, job->type);
            if (!m_cache.Load(*job->made)) {
                job->made->LoadThumbnail();
                m_cache.Store(*job->made);
            }
        }
        Finished(std::move(*job));
    });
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

int ThumbnailPool::Install(COvViewDoc& album) {
    std::vector<Result> done;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Swapping keeps the lock short, so workers can report while the views are updated.
        done.swap(m_done);
    }
    const COvViewDoc::Pictures& pictures = album.GetPictures();
    int installed = 0;
    for (Result& r : done) {
        // An outdated result must not erase the mark, which may belong to a newer job for the same
        // address.
        if (r.generation != m_generation.load()) continue;
        m_underWay.erase(r.record);
        if (!r.made) continue;
        int index = r.index;
        if (index < 0 || size_t(index) >= pictures.size() || pictures[size_t(index)].get() != r.record) {
            // The album was sorted or shortened meanwhile.
            const auto it = std::find_if(pictures.begin(), pictures.end(),
                                         [&](const auto& p) { return p.get() == r.record; });
            if (it == pictures.end()) continue;
            index = int(it - pictures.begin());
        }
        Image& record = *pictures[size_t(index)];
        // A record made anew at the same address holds another file; a thumbnail made meanwhile stays.
        if (record.GetPath() != r.path || record.m_type != r.type || !NeedsThumbnail(record)) continue;
        record.AdoptThumbnail(*r.made);
        album.UpdateAllViews(nullptr, index);
        ++installed;
    }
    return installed;
}

// Searches outwards: from centre 5 it tries 5, 6, 4, 7, 3. The radius is kept between calls and
// does not advance on a find, so the next call still tries the other side. A new centre, array or
// count restarts it at 0.
int ThumbnailPool::NextMissing(const COvViewDoc& album) {
    const COvViewDoc::Pictures& pictures = album.GetPictures();
    const int n = int(pictures.size());
    if (n == 0) return -1;
    const int centre = std::clamp(album.m_current, 0, n - 1);
    if (centre != m_centre || pictures.data() != m_data || pictures.size() != m_count) {
        m_centre = centre;
        m_data = pictures.data();
        m_count = pictures.size();
        m_radius = 0;
    }
    auto wanted = [&](int i) {
        return i >= 0 && i < n && NeedsThumbnail(*pictures[size_t(i)]) && !m_underWay.count(pictures[size_t(i)].get());
    };
    for (; m_radius < n; ++m_radius) {
        if (wanted(centre + m_radius)) return centre + m_radius;
        if (m_radius > 0 && wanted(centre - m_radius)) return centre - m_radius;
    }
    return -1;
}

bool ThumbnailPool::Feed(COvViewDoc& album) {
    for (int pass = 0; pass < 2; ++pass) {
        while (int(m_underWay.size()) < m_capacity) {
            const int index = NextMissing(album);
            if (index < 0) break;
            Start(*album.GetPictures()[size_t(index)], index);
        }
        if (!m_underWay.empty()) return true;
        // Nothing under way: look once over the whole album for a thumbnail lost meanwhile (a job
        // whose result was dropped) before calling the work done.
        const auto& pictures = album.GetPictures();
        if (std::none_of(pictures.begin(), pictures.end(), [](const auto& p) { return NeedsThumbnail(*p); }))
            return false;
        m_radius = 0;
    }
    return !m_underWay.empty();
}

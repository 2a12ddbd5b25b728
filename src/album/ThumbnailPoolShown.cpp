#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>

#include "album/OvViewDoc.h"
#include "album/ThumbnailPool.h"
#include "core/Image.h"

namespace {
// A cache entry takes about a millisecond to read; a slow disk must not hold the window longer than
// a few frames, so what is not in by then comes through the jobs.
constexpr auto kShownWait = std::chrono::milliseconds(60);

struct ShownLoads {
    std::mutex mutex;
    std::condition_variable done;
    struct File {
        QString name, folder, type;
        bool readCamera;  // a record taken back still has the file's camera data
    };
    std::vector<File> files;  // set before any thread starts
    std::atomic<size_t> next{0};
    std::vector<std::unique_ptr<Image>> made;
    size_t left = 0;
};
}  // namespace

int ThumbnailPool::TakeShownAtOnce(COvViewDoc& album, int first, int count) {
    // Busy threads would make the wait that of their jobs: cells that never had a thumbnail then come
    // through the jobs soon enough, and those let go are read back on this thread alone.
    const bool idle = m_underWay.empty();
    const COvViewDoc::Pictures& pictures = album.GetPictures();
    const int end = int(std::min<int64_t>(int64_t(std::max(first, 0)) + count, int64_t(pictures.size())));
    std::vector<Image*> wanted;
    auto loads = std::make_shared<ShownLoads>();
    for (int i = std::max(first, 0); i < end; ++i) {
        Image& record = *pictures[size_t(i)];
        if (!record.m_exists || record.m_thumbnailLoaded || (!idle && !record.m_thumbnailEvicted)) continue;
        wanted.push_back(&record);
        loads->files.push_back({record.m_name, record.m_folder, record.m_type, !record.m_thumbnailEvicted});
    }
    if (wanted.empty()) return 0;
    loads->made.resize(wanted.size());
    loads->left = wanted.size();
    const int box = album.ThumbnailBox();
    // Each thread, this one too, takes the next file until none is left: this thread starts at once,
    // while the others are still being woken or made.
    auto work = [this, loads, box] {
        for (size_t k; (k = loads->next++) < loads->files.size();) {
            const ShownLoads::File& file = loads->files[k];
            auto made = Image::CreateForFile(file.name, file.folder, file.type);
            if (!m_source.LoadCached(*made, box))
                made.reset();
            else if (file.readCamera)
                made->ReadCamera();
            std::lock_guard<std::mutex> lock(loads->mutex);
            loads->made[k] = std::move(made);
            if (--loads->left == 0) loads->done.notify_one();
        }
    };
    const int helpers = idle ? std::min(int(wanted.size()) - 1, m_threads.maxThreadCount()) : 0;
    for (int i = 0; i < helpers; ++i) m_threads.start(work);
    work();
    std::unique_lock<std::mutex> lock(loads->mutex);
    loads->done.wait_for(lock, kShownWait, [&] { return loads->left == 0; });
    int taken = 0;
    for (size_t k = 0; k < wanted.size(); ++k) {
        // A load still running finds its slot given up: its record is made by a job in its turn.
        std::unique_ptr<Image> made = std::move(loads->made[k]);
        if (!made) continue;
        Image& record = *wanted[k];
        std::shared_ptr<const CameraData> camera = record.m_pixels->camera;
        record.ShareThumbnail(*made);
        if (!loads->files[k].readCamera) record.m_pixels->camera = std::move(camera);
        ++taken;
    }
    return taken;
}

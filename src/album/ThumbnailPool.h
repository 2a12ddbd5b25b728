#pragma once

#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "album/ThumbnailCache.h"

class COvViewDoc;
class Image;

// Makes the album's thumbnails on worker threads. Each job decodes into a fresh record of the same
// file (or takes it from the cache); the album's own records are touched only on the user-interface
// thread, where Install hands the finished thumbnails over. Work for a picture that left the album
// meanwhile is dropped. The current picture and those next to it go first.
class ThumbnailPool : public QObject {
    Q_OBJECT
public:
    // `wake` runs on the user-interface thread after a job finished, so the idle work comes back.
    ThumbnailPool(ThumbnailCache cache, std::function<void()> wake, int threads = 0);
    ~ThumbnailPool() override;

    // Installs the finished thumbnails into `album` and announces each one to its views; returns how
    // many were installed.
    int Install(COvViewDoc& album);
    // Starts jobs for missing thumbnails until enough are under way. False when every picture has its
    // thumbnail (or is known to be unreadable) and nothing is under way.
    bool Feed(COvViewDoc& album);
    // Jobs running or results not yet installed.
    bool Busy() const;
    // Forgets everything under way (the album was emptied or replaced).
    void Reset();

private:
    struct Result {
        const Image* record;
        int index;
        QString path, type;
        std::unique_ptr<Image> made;
        uint64_t generation;
    };
    void Start(const Image& record, int index);
    void Finished(Result result);
    int NextMissing(const COvViewDoc& album);

    ThumbnailCache m_cache;
    std::function<void()> m_wake;
    QThreadPool m_threads;
    int m_capacity;
    std::atomic<uint64_t> m_generation{0};

    mutable std::mutex m_mutex;  // guards m_done
    std::vector<Result> m_done;

    std::unordered_set<const Image*> m_underWay;
    // Pictures within m_radius of m_centre have their thumbnail or a job; reset when the album moves.
    int m_radius = 0;
    int m_centre = -1;
    const void* m_data = nullptr;
    size_t m_count = 0;
};

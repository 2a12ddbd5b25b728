#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "album/ThumbnailSource.h"

class COvViewDoc;
class Image;

// Makes the album's thumbnails on worker threads. Each job decodes into a fresh record of the same
// file (or takes it from the cache); the album's own records are touched only on the user-interface
// thread, where Install hands the finished thumbnails over. Work for a picture that left the album
// meanwhile is dropped. The pictures on screen go first, outwards from their middle (without any, from
// the current picture); when the screen moves, the jobs still waiting for a thread are given up.
//
// Records that name the same file share one job and one thumbnail: an album costs what its distinct
// files cost, however often each is in it.
class ThumbnailPool : public QObject {
    Q_OBJECT
public:
    // `wake` runs on the user-interface thread after a job finished, so the idle work comes back.
    ThumbnailPool(ThumbnailSource source, std::function<void()> wake, int threads = 0);
    ~ThumbnailPool() override;

    // Installs the finished thumbnails into `album` and announces each one to its views; returns how
    // many were installed, and in `shown` how many of them are on screen (COvViewDoc::IsPictureShown).
    int Install(COvViewDoc& album, int* shown = nullptr);
    // Starts jobs for missing thumbnails until enough are under way. False when every picture has its
    // thumbnail (or is known to be unreadable) and nothing is under way.
    bool Feed(COvViewDoc& album);
    // Jobs running, results not yet installed, or the memory they freed not yet given back.
    bool Busy() const;
    // Forgets everything under way (the album was emptied or replaced).
    void Reset();
    // Gives the records within `reach` of `index` that have no thumbnail yet theirs from the cache at
    // once, on this thread, and each tried its file size, so the first frame of a picture is already
    // its final one; each record is tried once, a file not in the cache waits for its job.
    int TakeCachedNear(COvViewDoc& album, int index, int reach);
    // Gives the records among `count` from `first` their thumbnails from the cache before they are
    // drawn: those let go under the budget always, so that cells seen before never show a placeholder,
    // and, while no job is under way, those that never had one, so that a folder opened again shows its
    // first screen whole rather than cell by cell. Read across the threads when they are free, else on
    // this one; a file not in the cache, or not read in time, waits for its job. Returns how many came.
    int TakeShownAtOnce(COvViewDoc& album, int first, int count);
    // Forgets the thumbnails kept for a file's other records that no record holds any more.
    void LetGoUnheld();

private:
    struct Result {
        const Image* record;
        int index;
        QString path, type;
        std::unique_ptr<Image> made;
        uint64_t generation;
    };
    // A job not yet taken by a thread; the threads take them in the order they were started.
    struct Waiting {
        std::shared_ptr<Result> job;
        QString name, folder;
        int box = 0;
    };
    void Start(const Image& record, int index, const QString& key, int box);
    void RunNextWaiting();
    // The screen moved: the jobs no thread has taken yet are given up, to be found again in their turn.
    void DropWaiting();
    void Finished(Result result);
    // The next picture to make a thumbnail for, or -1; kOutOfBudget once `budget` pictures were looked at.
    int NextMissing(const COvViewDoc& album, int& budget);
    static constexpr int kOutOfBudget = -2;
    // Once the work is done: hands the memory the jobs freed back to the system.
    void ReleaseFreedMemory();
    // Gives records of a file whose thumbnail was made already that thumbnail; true when it did.
    bool ShareMade(COvViewDoc& album, int index, const QString& key);

    ThumbnailSource m_source;
    std::function<void()> m_wake;
    QThreadPool m_threads;
    int m_capacity;
    std::atomic<uint64_t> m_generation{0};
    bool m_releaseDue = false;  // jobs ran since the last ReleaseFreedMemory
    std::atomic<bool> m_releasing{false};

    mutable std::mutex m_mutex;  // guards m_done and m_waiting
    std::vector<Result> m_done;
    std::deque<Waiting> m_waiting;

    std::unordered_set<const Image*> m_underWay;
    // The files (path and type) of the jobs under way, and the records made for files finished, whose
    // thumbnails further records of the file share until every record has one; at most kMaxMade.
    std::unordered_set<QString> m_keysUnderWay;
    std::unordered_map<QString, std::unique_ptr<Image>> m_made;
    static constexpr size_t kMaxMade = 65536;
    // The records TakeCachedNear tried already: a file missing from the cache is looked for once.
    std::unordered_set<const Image*> m_triedAtOnce;
    // Pictures within m_radius of m_centre have their thumbnail or a job; reset when the album moves.
    // Only those in m_window (the album's ThumbnailWindow) get one.
    int m_radius = 0;
    int m_centre = -1;
    int m_windowFirst = 0, m_windowEnd = 0;
    const void* m_data = nullptr;
    size_t m_count = 0;
};

/*
 * Walks folder trees breadth first from a queue, one slice per timer tick, and emits the album
 * files as it meets them. Slice answers whether folders remain; the timer callback and Finish both
 * drive it, and both emit finished once it answers false.
 */
#include "platform/qt/AlbumScanner.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

AlbumScanner::AlbumScanner(QObject* parent) : QObject(parent) {
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (!Slice()) {
            timer_.stop();
            emit finished();
        }
    });
}

void AlbumScanner::Start(const QStringList& roots) {
    folders_.clear();
    for (const QString& root : roots)
        if (!root.isEmpty()) folders_.push_back({root, 0});
    // Started even when no folder was queued, so that finished still comes, on the first tick.
    timer_.start();
}

void AlbumScanner::Finish() {
    if (!timer_.isActive()) return;
    timer_.stop();
    while (Slice()) {
    }
    emit finished();
}

bool AlbumScanner::Slice() {
    int budget = kEntriesPerSlice;
    while (budget > 0 && !folders_.empty()) {
        const Pending folder = folders_.front();
        folders_.pop_front();
        const QDir dir(folder.path);
        const QFileInfoList entries =
            dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable, QDir::Name);
        // The extra one makes empty folders use up the budget too. It is checked only between
        // folders, so a folder of 1000 entries is still handled in one slice.
        budget -= int(entries.size()) + 1;
        for (const QFileInfo& entry : entries) {
            if (entry.isDir()) {
                if (!entry.isSymLink() && !entry.fileName().startsWith(QLatin1Char('.')) &&
                    folder.depth < kMaxDepth)
                    folders_.push_back({entry.absoluteFilePath(), folder.depth + 1});
            } else if (entry.suffix().compare(QLatin1String("alb"), Qt::CaseInsensitive) == 0) {
                emit found({entry.absoluteFilePath(), entry.lastModified()});
            }
        }
    }
    return !folders_.empty();
}

}  // namespace platform

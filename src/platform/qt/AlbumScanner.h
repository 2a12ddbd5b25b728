#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <vector>

namespace platform {

// Finds album files below some folders a slice at a time from the event loop, so that a large home
// folder never makes the program wait. Hidden folders and symbolic links to folders are not entered.
class AlbumScanner : public QObject {
    Q_OBJECT
public:
    struct Found {
        QString hostPath;
        QDateTime modified;
    };

    explicit AlbumScanner(QObject* parent = nullptr);

    // Starts again from these host folders.
    void Start(const QStringList& roots);
    bool IsRunning() const { return timer_.isActive(); }
    // Runs the scan to its end without returning to the event loop (tests, scripts).
    void Finish();

    // Entries examined per slice; a slice is kept short so input stays responsive.
    static constexpr int kEntriesPerSlice = 400;
    static constexpr int kMaxDepth = 16;

signals:
    void found(const platform::AlbumScanner::Found& album);
    void finished();

private:
    bool Slice();

    struct Pending {
        QString path;
        int depth;
    };
    std::deque<Pending> folders_;
    QTimer timer_;
};

}  // namespace platform

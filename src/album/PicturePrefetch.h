#pragma once

#include <QSize>
#include <QString>
#include <future>
#include <memory>

class Image;
struct PixelBuffer;

// The picture named on the command line, decoded on a worker thread while the window is being built,
// so the first paint does not wait for the decode as well. Taken once, by the record of that file when
// the album first needs its pixels; any other request decodes as usual.
class PicturePrefetch {
public:
    PicturePrefetch() = default;
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;
    ~PicturePrefetch();

    // `devicePath` names a picture file; the limits are the ones LoadPicture gets. With a valid
    // `viewBox` (device pixels) the worker decodes for a view of that size (Image::LoadForView).
    void Start(const QString& devicePath, int maxWidth, int maxHeight, QSize viewBox = QSize());
    // Gives `record` the decoded picture when it is of that file and those limits (waiting for the
    // worker if need be), or the worker's failure (the record is then marked missing with its cause);
    // false otherwise, and the caller decodes. A copy decoded for the view goes to `shown` when one
    // is given (the record then holds no picture), and is not taken otherwise. The worker never
    // tells the user anything.
    bool TakeInto(Image& record, int maxWidth, int maxHeight, PixelBuffer* shown = nullptr);

private:
    struct Made {
        std::unique_ptr<Image> record;
        std::unique_ptr<PixelBuffer> shown;  // null unless decoded for the view
    };
    QString m_path;
    int m_maxWidth = 0, m_maxHeight = 0;
    std::future<Made> m_made;
};

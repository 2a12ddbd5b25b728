#include "album/PicturePrefetch.h"

#include "core/Image.h"
#include "platform/fs/DevicePaths.h"

PicturePrefetch::~PicturePrefetch() {
    if (m_made.valid()) m_made.wait();
}

void PicturePrefetch::Start(const QString& devicePath, int maxWidth, int maxHeight, QSize viewBox) {
    if (m_made.valid()) return;
    const QString name = platform::fs::NameOf(devicePath);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0) return;
    m_path = devicePath;
    m_maxWidth = maxWidth;
    m_maxHeight = maxHeight;
    const QString folder = platform::fs::FolderOf(devicePath), extension = name.mid(dot + 1);
    m_made = std::async(std::launch::async, [name, folder, extension, maxWidth, maxHeight, viewBox] {
        Made made{Image::CreateForFile(name, folder, extension), nullptr};
        if (viewBox.isValid()) {
            auto shown = std::make_unique<PixelBuffer>();
            if (made.record->LoadForView(maxWidth, maxHeight, viewBox.width(), viewBox.height(), *shown))
                made.shown = std::move(shown);
        } else {
            made.record->LoadPicture(maxWidth, maxHeight);
        }
        return made;
    });
}

bool PicturePrefetch::TakeInto(Image& record, int maxWidth, int maxHeight, PixelBuffer* shown) {
    if (!m_made.valid() || maxWidth != m_maxWidth || maxHeight != m_maxHeight || record.GetPath() != m_path)
        return false;
    Made made = m_made.get();
    // Another class for the same file (the album names its type otherwise) decodes the usual way.
    if (std::string(made.record->ClassName()) != record.ClassName()) return false;
    if (made.shown) {
        if (!shown) return false;
        *shown = std::move(*made.shown);
        record.m_pixels->sourceWidth = shown->sourceWidth;
        record.m_pixels->sourceHeight = shown->sourceHeight;
        return true;
    }
    if (!made.record->m_loaded) {
        // The worker's failure is the record's: decoding again would only fail, and tell it twice.
        record.ReleasePicture();
        record.m_exists = false;
        record.m_loadError = made.record->m_loadError;
        return true;
    }
    record.AdoptPicture(*made.record);
    return true;
}

// Reads arbitrary bytes as an album file. Whatever reads must also write and read back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "album/AlbumArchive.h"
#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "platform/fs/DevicePaths.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Picture paths from the input must not reach the host's own files or removable media.
    platform::fs::DeviceConfig config;
    config.deviceRoot = "/nonexistent-orvanel-fuzz-root";
    config.storageCardsGiven = true;
    platform::fs::Configure(config);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    COvViewDoc album;
    AlbumArchive reader(data, size);
    if (!album.Serialize(reader)) {
        if (reader.Error().isEmpty()) std::abort();  // a failure must say why
        return 0;
    }
    // References to a picture already read repeat its texts on writing; keep the check to albums that
    // write out about as large as they read, so that large allocations stay the reader's.
    size_t estimate = 16;
    auto add = [&estimate](const QString& t) { estimate += 10 + 2 * size_t(t.size()); };
    add(album.m_title);
    add(album.m_albumDescription);
    add(album.m_albumAuthor);
    for (const auto& p : album.GetPictures()) {
        for (const QString* t : {&p->m_name, &p->m_folder, &p->m_type, &p->m_description, &p->m_author})
            add(*t);
    }
    if (estimate > 4 * size + 4096) return 0;

    std::string written;
    AlbumArchive writer(written);
    album.Serialize(writer);
    COvViewDoc again;
    AlbumArchive rereader(reinterpret_cast<const uint8_t*>(written.data()), written.size());
    if (!again.Serialize(rereader) || again.GetPictureCount() != album.GetPictureCount()) std::abort();
    for (int i = 0; i < album.GetPictureCount(); ++i) {
        const Image& a = *album.GetPictures()[size_t(i)];
        const Image& b = *again.GetPictures()[size_t(i)];
        if (a.m_name != b.m_name || a.m_folder != b.m_folder || a.m_type != b.m_type ||
            a.m_description != b.m_description || a.m_author != b.m_author)
            std::abort();
    }
    if (again.m_title != album.m_title || again.m_albumDescription != album.m_albumDescription ||
        again.m_albumAuthor != album.m_albumAuthor)
        std::abort();
    return 0;
}

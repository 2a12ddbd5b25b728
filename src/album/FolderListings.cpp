#include "album/FolderListings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <string>
#include <thread>

#include "platform/fs/DevicePaths.h"
#include "platform/fs/HostFiles.h"

namespace fs = platform::fs;

namespace {

// More threads than this only queue up on the same disk.
constexpr int kMaxThreads = 4;

}  // namespace

FolderListings::FolderListings(int threads, size_t maxHeld)
    : m_maxHeld(maxHeld),
      m_threadCount(threads > 0 ? threads
                                : std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, kMaxThreads)) {}

FolderListings::~FolderListings() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ending = true;  // listings not started are not wanted any more
    }
    m_work.notify_all();
    for (std::thread& thread : m_threads) thread.join();
}

// Everything about a folder is asked of the one descriptor it is listed through: the look at its
// file system and its identity cost no second look-up of the path, and the folder looked at is the
// one listed even while the tree changes.
FolderListings::Listing FolderListings::List(const QString& folder, Entry entry) {
    Listing listing;
    const QString device = folder.isEmpty() ? QStringLiteral("\\") : folder;
    std::string host;
    if (!fs::ToHostPath(device, host)) {
        platform::SetLastError(platform::ErrorCode::PathNotFound);
        listing.cause = platform::ErrorCode::PathNotFound;
        return listing;
    }
    const bool walked = entry != Entry::Single;
    if (walked && fs::host::IsPseudoPath(host)) {
        listing.skipped = true;
        return listing;
    }
    // A link found in the tree is not opened at all: it would be followed before it could be looked at.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_DIRECTORY | (entry == Entry::Found ? O_NOFOLLOW : 0);
    const int fd = fs::host::RefusedForTesting(host, false) ? -1 : ::open(host.c_str(), flags);
    const int openError = errno;
    if (fd < 0 && openError == ELOOP && entry == Entry::Found && fs::host::IsLink(host)) {
        listing.skipped = true;
        return listing;
    }
    if (fd >= 0) {
        if (walked && fs::host::IsOnPseudoFileSystem(fd)) {
            ::close(fd);
            listing.skipped = true;
            return listing;
        }
        struct stat st;
        if (::fstat(fd, &st) == 0) {
            listing.known = true;
            listing.device = uint64_t(st.st_dev);
            listing.inode = uint64_t(st.st_ino);
        }
    }
    if (fd < 0) errno = openError;  // what the listing reports
    listing.listed = fs::FindFilesInOpenFolder(fd, folder, host, listing.entries, fs::FindDetail::Kinds);
    if (!listing.listed) listing.cause = platform::LastError();
    return listing;
}

size_t FolderListings::Request(const QString& folder, Entry entry) {
    return Request({{folder, entry}});
}

size_t FolderListings::Request(const std::vector<std::pair<QString, Entry>>& folders) {
    size_t first;
    int wake;
    bool wakeAll;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        first = m_slots.size();
        for (const auto& [folder, entry] : folders) m_slots.push_back({folder, entry, State::Queued, {}});
        wake = int(std::min(folders.size(), size_t(m_idle)));
        wakeAll = wake > 1 && wake == m_idle;
        // Without threads (none could be started) the taker makes every listing itself.
        if (m_threads.empty() && !folders.empty()) {
            try {
                for (int i = 0; i < m_threadCount; ++i) m_threads.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
            }
        }
    }
    if (wakeAll)
        m_work.notify_all();
    else
        for (int i = 0; i < wake; ++i) m_work.notify_one();
    return first;
}

size_t FolderListings::NextToMake() {
    while (m_firstQueued < m_slots.size() && m_slots[m_firstQueued].state != State::Queued) ++m_firstQueued;
    return m_firstQueued;
}

FolderListings::Listing FolderListings::MakeUnlocked(std::unique_lock<std::mutex>& lock, Slot& slot) {
    slot.state = State::Making;
    const QString folder = slot.folder;
    const Entry entry = slot.entry;
    lock.unlock();
    Listing listing = List(folder, entry);
    lock.lock();
    return listing;
}

void FolderListings::Work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_ending) return;
        // Wait while enough is made and not taken; the taker makes a queued listing itself, so it never
        // waits on this.
        const size_t ticket = NextToMake();
        if (ticket == m_slots.size() || m_heldEntries >= m_maxHeld) {
            ++m_idle;
            m_work.wait(lock);
            --m_idle;
            continue;
        }
        Slot& slot = m_slots[ticket];
        Listing listing = MakeUnlocked(lock, slot);
        m_heldEntries += listing.entries.size();
        slot.listing = std::move(listing);
        slot.state = State::Made;
        if (m_awaited == ticket) m_made.notify_one();
    }
}

FolderListings::Listing FolderListings::Take(size_t ticket) {
    std::unique_lock<std::mutex> lock(m_mutex);
    Slot& slot = m_slots[ticket];
    if (slot.state == State::Queued) {
        Listing listing = MakeUnlocked(lock, slot);
        slot.state = State::Taken;
        slot.folder = QString();
        return listing;
    }
    m_awaited = ticket;
    m_made.wait(lock, [&] { return slot.state == State::Made; });
    m_awaited = size_t(-1);
    slot.state = State::Taken;
    const bool wasFull = m_heldEntries >= m_maxHeld;
    m_heldEntries -= slot.listing.entries.size();
    Listing listing = std::move(slot.listing);
    slot.folder = QString();
    const bool wake = wasFull && m_heldEntries < m_maxHeld && m_idle > 0;
    lock.unlock();
    if (wake) m_work.notify_all();
    return listing;
}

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

FolderListings::FolderListings(int threads, size_t maxHeld) : m_maxHeld(maxHeld) {
    if (threads <= 0) threads = std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, kMaxThreads);
    m_threads.setMaxThreadCount(threads);
}

FolderListings::~FolderListings() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    m_threads.clear();  // listings not started are not wanted any more
    m_threads.waitForDone();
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
    if (fd < 0 && errno == ELOOP && entry == Entry::Found && fs::host::IsLink(host)) {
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
    listing.listed = fs::FindFilesInOpenFolder(fd, folder, host, listing.entries, fs::FindDetail::Kinds);
    if (!listing.listed) listing.cause = platform::LastError();
    return listing;
}

size_t FolderListings::Request(const QString& folder, Entry entry) {
    size_t ticket;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ticket = m_slots.size();
        m_slots.push_back({folder, entry, State::Queued, {}});
    }
    m_threads.start([this, ticket] { Work(ticket); });
    return ticket;
}

void FolderListings::Work(size_t ticket) {
    QString folder;
    Entry entry = Entry::Named;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Wait while enough is made and not taken; the taker makes a queued listing itself, so it never
        // waits on this.
        m_changed.wait(lock, [&] {
            return m_ending || m_slots[ticket].state != State::Queued || m_heldEntries < m_maxHeld;
        });
        if (m_ending || m_slots[ticket].state != State::Queued) return;
        m_slots[ticket].state = State::Making;
        folder = m_slots[ticket].folder;
        entry = m_slots[ticket].entry;
    }
    Listing listing = List(folder, entry);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Slot& slot = m_slots[ticket];
        m_heldEntries += listing.entries.size();
        slot.listing = std::move(listing);
        slot.state = State::Made;
    }
    m_changed.notify_all();
}

FolderListings::Listing FolderListings::Take(size_t ticket) {
    std::unique_lock<std::mutex> lock(m_mutex);
    Slot& slot = m_slots[ticket];
    if (slot.state == State::Queued) {
        slot.state = State::Making;
        const QString folder = slot.folder;
        const Entry entry = slot.entry;
        lock.unlock();
        Listing listing = List(folder, entry);
        lock.lock();
        slot.state = State::Taken;
        return listing;
    }
    m_changed.wait(lock, [&] { return slot.state == State::Made; });
    slot.state = State::Taken;
    m_heldEntries -= slot.listing.entries.size();
    Listing listing = std::move(slot.listing);
    slot.folder = QString();
    lock.unlock();
    m_changed.notify_all();
    return listing;
}

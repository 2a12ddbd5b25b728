#pragma once

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/LastError.h"
#include "platform/fs/FileSystem.h"

// Lists the folders of a tree scan on worker threads, ahead of the scan that takes the listings in
// its own order: listing folders is mostly waiting on the file system, and folders can be read side by
// side. A listing nobody has started when it is taken is made on the taking thread, so taking never
// waits on a queue. Listings made and not yet taken are capped, so a wide tree is not held in memory.
class FolderListings {
public:
    struct Listing {
        bool listed = false;                           // false: the folder could not be read
        bool skipped = false;                          // not even tried: a link, or a pseudo file system
        platform::ErrorCode cause = platform::ErrorCode::None;  // why it could not be read
        std::vector<platform::fs::FindEntry> entries;  // names and the folder attribute only
        // The host folder's identity (device, inode), for finding links back to a folder above.
        bool known = false;
        uint64_t device = 0;
        uint64_t inode = 0;
    };

    // threads 0: as many as suit the machine. maxHeld: entries of listings made and not yet taken
    // beyond which the threads wait (about 100 bytes each).
    explicit FolderListings(int threads = 0, size_t maxHeld = size_t(1) << 18);
    ~FolderListings();  // drops what was not taken
    FolderListings(const FolderListings&) = delete;
    FolderListings& operator=(const FolderListings&) = delete;

    // What a walk of a tree enters. A folder it was asked for by name is listed even through a link;
    // one found below is not when it is a link (a link can lead anywhere, above itself too). A walk
    // lists nothing on /proc, /sys, /dev or a pseudo file system. Single: a folder listed alone, not
    // walked, which is listed whatever it is.
    enum class Entry { Named, Found, Single };

    // Asks for the listing of a device folder; the answer is a ticket for Take.
    size_t Request(const QString& folder, Entry entry = Entry::Named);
    // Asks for several at once (a folder's sub-folders), with one hand-over to the threads; their
    // tickets follow each other from the one returned.
    size_t Request(const std::vector<std::pair<QString, Entry>>& folders);
    // The listing of a ticket (each is taken once); waits only for a listing in the making.
    Listing Take(size_t ticket);

    // What a single listing does, on whichever thread makes it.
    static Listing List(const QString& folder, Entry entry = Entry::Named);

private:
    enum class State { Queued, Making, Made, Taken };
    struct Slot {
        QString folder;
        Entry entry = Entry::Named;
        State state = State::Queued;
        Listing listing;
    };
    void Work();
    // Makes a queued slot's listing with the lock let go meanwhile (slots stay in place); the slot is
    // Making until the caller says what it is.
    Listing MakeUnlocked(std::unique_lock<std::mutex>& lock, Slot& slot);
    // The first queued slot a thread may make now; m_slots.size() when there is none. Under m_mutex.
    size_t NextToMake();

    // Threads and taker wake each other only when the other waits: a scan hands over a listing per
    // folder, and most find the other side busy.
    std::mutex m_mutex;
    std::condition_variable m_work;  // a slot was queued, or room was made under the cap
    std::condition_variable m_made;  // the slot the taker waits for was made
    std::deque<Slot> m_slots;        // by ticket; a deque keeps the slots in place as it grows
    size_t m_firstQueued = 0;        // no slot before it is queued
    const size_t m_maxHeld;
    size_t m_heldEntries = 0;        // in listings made and not taken
    int m_idle = 0;                  // threads waiting on m_work
    size_t m_awaited = size_t(-1);   // the ticket the taker waits for
    bool m_ending = false;
    const int m_threadCount;
    std::vector<std::thread> m_threads;  // started with the first request
};

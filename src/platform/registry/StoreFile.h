#pragma once

#include <functional>
#include <string>

#include "platform/registry/RegistryFile.h"

// The store file as the process sees it: read once and kept, read again only when the file on disk is
// another (inode, size or modification time differ), changed under the store's lock and written
// through atomically, so two processes see each other's values.
namespace platform::registry::store {

enum class Change { Failed, Unchanged, Changed };

// The store as it is now; null when it cannot be read (nor be made).
const RegTree* Current();

// One read-modify-write under the lock; an unchanged store is not rewritten. Inside a Batch the
// writing waits for the batch's end.
bool Update(const std::function<Change(RegTree&)>& change);

// Holds the lock from here to its end and writes the store once then, for a run of changes.
class Batch {
public:
    Batch();
    ~Batch();
    // Writes the store now rather than at the end; false when the batch could not lock or write it
    // (an inner batch answers for its lock alone, the outermost one writes).
    bool Finish();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
};

}  // namespace platform::registry::store

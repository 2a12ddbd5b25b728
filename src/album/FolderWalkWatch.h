#pragma once

#include <QString>
#include <cstddef>

#include "platform/LastError.h"

// Watches a walk that adds a folder's pictures (and its sub-folders' with Recursive): told of every
// folder that cannot be read, and asked after every folder whether to go on. What was found before a
// stop stays in the album.
class FolderWalkWatch {
public:
    virtual ~FolderWalkWatch() = default;
    // `folder` (a device path) could not be listed, for `cause`; `named` for the folder the walk began at.
    virtual void Unreadable(const QString& folder, platform::ErrorCode cause, bool named) = 0;
    // After each folder listed: how many so far, and the pictures found. False ends the walk.
    virtual bool Continue(int folders, size_t pictures) = 0;
};

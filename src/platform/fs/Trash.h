#pragma once

#include <QDateTime>
#include <QString>
#include <string>

namespace platform::fs {

// Deletes a picture file the way the desktop does: it goes to the user's trash (the freedesktop
// layout, so the desktop's own trash can show and restore it) where the file's file system has one,
// and is deleted outright only where none can be had and `permanentAllowed` says the user agreed
// (else it fails with NotSupported). Only a plain file goes, never a folder; a read-only file is
// refused before either, as the device refuses to delete it. False with the last error set, and the
// file where it was, on any failure.
//
// A trash entry's name is the file's own, shortened where the info file's name would exceed what a
// file system allows (the extension kept); the whole name is in the info file's Path.
bool DeleteToTrash(const QString& devicePath, bool permanentAllowed = false);
// True when the file's file system has a trash the user can use (made if missing), so a deletion
// of it can be undone; false for a path that cannot be mapped or looked at.
bool CanGoToTrash(const QString& devicePath);

namespace detail {
// The trash folder a host file would go to ("" when its file system has none), for tests.
std::string TrashFolderFor(const std::string& hostPath);
// The clock that dates a deletion; tests put a fixed one in. Null restores the real one.
using NowFn = QDateTime (*)();
void SetClockForTesting(NowFn now);
}  // namespace detail

}  // namespace platform::fs

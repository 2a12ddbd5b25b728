#pragma once

#include <QString>

#include "res/Strings.h"

// Numbers of the album's own texts in the string tables (English and French).
namespace albumtext {

constexpr int kCannotOpen = 61489;          // "Cannot open"
constexpr int kCannotSave = 61490;          // "Cannot save"
constexpr int kErrorLine = 61491;           // "%1 \"%2\": %3." (action, path, reason)
constexpr int kPathUnusable = 61492;        // "the path cannot be used"
constexpr int kTooLarge = 61493;            // "it is too large"
constexpr int kNotUnderstood = 61494;       // "its contents are not understood"
constexpr int kNotAnAlbum = 61495;          // "it is not a valid album file (%1 at byte %2)"
constexpr int kUntitled = 61496;            // "Untitled"
constexpr int kSaveChanges = 61497;         // "Save changes to %1?"
constexpr int kAlbumFilter = 61498;         // "Albums (*.alb)|*.alb||"
constexpr int kEndsEarly = 61499;           // "the file ends early"
constexpr int kTextTooLong = 61500;         // "a text is longer than the rest of the file"
constexpr int kObjectBeforeRead = 61501;    // "it refers to object %1 before it was read"
constexpr int kUnknownClass = 61502;        // "it holds an object of the unknown class \"%1\""
constexpr int kClassBeforeDefined = 61503;  // "it refers to class %1 before it is defined"
constexpr int kTooManyPictures = 61504;     // "it counts %1 pictures, more than the file can hold"
// Why a picture did not decode, as its view shows it.
constexpr int kPictureMissing = 62180;      // "The file does not exist."
constexpr int kPictureDenied = 62181;       // "Permission denied: the file cannot be read."
constexpr int kPictureTooLarge = 62182;     // "The picture is too large to be held in memory."
constexpr int kPictureNotPlain = 62183;     // "It is not a plain file (a pipe, a device or a socket)."
constexpr int kPictureDamaged = 62184;      // "The file is damaged or is not a picture that can be read."
constexpr int kPictureUnreadable = 62185;   // "The file cannot be read."
// The same six in a few words, in the same order.
constexpr int kPictureMissingShort = 62190;  // "File missing", "Access denied", ... "File unreadable" (62195)

inline QString Text(int id) {
    return res::LoadString(id);
}

}  // namespace albumtext

/*
 * Membership in one fixed table decides the result: a listed command id is logged and reported as
 * handled, and any other id is refused with no side effect, so a caller can pass it on.
 */
#include "app/frame/PendingCommands.h"

#include <QDebug>

#include "platform/Logging.h"
#include "res/CommandIds.h"

namespace app {

namespace {

// Order has no effect and a duplicate would change nothing, since the scan stops at the first
// match. An id that stays listed is still reported as handled here, even once it has a real
// handler elsewhere.
const int kPending[] = {
    res::ID_ROTATE_CW,
    res::ID_ROTATE_CCW,
    res::ID_ROTATE_180,
    res::ID_IMAGE_INFO,
    res::ID_ADJUST_BRIGHTNESS,
    res::ID_ADJUST_CONTRAST,
    res::ID_FLIP_HORIZONTAL,
    res::ID_ALBUM_INFO,
    res::ID_DELETE_FILES,
    res::ID_OPTIONS,
    res::ID_REMOVE_SELECTED,
    res::ID_REMOVE_ALL,
    res::ID_ADD_PICTURE,
    res::ID_ADD_DIRECTORY,
    res::ID_BEAM,
    res::ID_FILTER_SHARPEN,
    res::ID_FILTER_BLUR,
    res::ID_FILTER_SMOOTH,
    res::ID_FLIP_VERTICAL,
    res::ID_RELOAD,
    res::ID_ROTATE_PLUS,
    res::ID_ROTATE_MINUS,
    res::ID_COPY_FILES,
    res::ID_MOVE_FILES,
    res::ID_SORT_NAME,
    res::ID_SORT_PATH,
    res::ID_SORT_SIZE,
    res::ID_SORT_TYPE,
    res::ID_SORT_SELECTION,
    res::ID_RESIZE,
    res::ID_SAVE_IMAGE,
    res::ID_SAVE_IMAGE_AS,
    res::ID_HISTOGRAM,
    res::ID_SEND_EMAIL,
    res::ID_BRIGHTEN,
    res::ID_DARKEN,
};

}  // namespace

bool IsPendingCommand(int command) {
    for (int c : kPending)
        if (c == command) return true;
    return false;
}

bool RunPendingCommand(int command) {
    if (!IsPendingCommand(command)) return false;
    // True is returned whether or not the logging category prints this line.
    qCInfo(lcApp, "command %d is not available yet", command);
    return true;
}

}  // namespace app

/*
 * Turns the four strip jump commands into a target index and speed, holding skips of five pictures
 * inside the album.
 */
#include "app/frame/StripJump.h"

#include "res/CommandIds.h"

namespace app {

bool StripJump(int command, int current, int count, bool miniStrip, StripJumpTarget& target) {
    switch (command) {
        case res::ID_MOVE_FIRST:
            target = {0, 50};
            return true;
        case res::ID_MOVE_LAST:
            target = {count - 1, 50};
            return true;
        case res::ID_SKIP_BACK:
            target = {current - 5 < 0 ? 0 : current - 5, miniStrip ? 30 : 50};
            return true;
        case res::ID_SKIP_FORWARD:
            // With 12 pictures and current 8, 13 lies past the end, so the target is 11.
            target = {current + 5 > count - 1 ? count - 1 : current + 5, miniStrip ? 30 : 50};
            return true;
        default:
            return false;
    }
}

}  // namespace app

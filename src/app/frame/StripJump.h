#pragma once

namespace app {

struct StripJumpTarget {
    int index = 0;
    int speed = 0;  // pixels a tick of the strip animation
};

// Where Move First, Skip Back, Skip Forward and Move Last glide to from `current` in an album of
// `count` pictures; false for another command. The mini strip skips more slowly.
bool StripJump(int command, int current, int count, bool miniStrip, StripJumpTarget& target);

}  // namespace app

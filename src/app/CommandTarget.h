#pragma once

namespace app {

// One link of the command route: view, album, frame, application. True when the command was taken.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    virtual bool OnCommand(int command) = 0;
};

}  // namespace app

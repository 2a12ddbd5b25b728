#pragma once

namespace platform {

// The device's key codes for the keys the program reacts to.
enum KeyCode : int {
    kKeyTab = 0x09,
    kKeyReturn = 0x0D,  // the action key
    kKeyEscape = 0x1B,
    kKeyEnd = 0x23,
    kKeyHome = 0x24,
    kKeyLeft = 0x25,
    kKeyUp = 0x26,
    kKeyRight = 0x27,
    kKeyDown = 0x28,
    kKeyDelete = 0x2E,
};

}  // namespace platform

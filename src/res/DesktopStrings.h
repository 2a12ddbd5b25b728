#pragma once

// Numbers of the texts the desktop behaviour added (mouse, drops, full-size pictures, start paths).
namespace res::ids {

constexpr int kShownAtSize = 61750;  // "%1x%2 shown at %3x%4": file size, then the size held
constexpr int kPathMissing = 61751;  // "%1\nThis file or folder does not exist."
constexpr int kPathDenied = 62397;   // "%1\nThis file or folder cannot be read: permission denied."

}  // namespace res::ids

#pragma once

#include <QString>
#include <vector>

namespace res {

enum AcceleratorModifier : unsigned { kControl = 1u << 0, kShift = 1u << 1, kAlt = 1u << 2 };

struct Accelerator {
    char key;  // upper-case letter, the device's key code for it
    unsigned modifiers;
    int command;
};

// Accelerator table 128 of the main window.
const std::vector<Accelerator>& MainAccelerators();

// "Ctrl+N": the portable text form that key-sequence parsers take.
QString ToPortableText(const Accelerator& accelerator);

}  // namespace res

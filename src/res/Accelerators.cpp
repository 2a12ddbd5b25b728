#include "res/Accelerators.h"

#include "res/CommandIds.h"

namespace res {

const std::vector<Accelerator>& MainAccelerators() {
    static const std::vector<Accelerator> table = {
        {'N', kControl, ID_NEW_ALBUM}, {'O', kControl, ID_OPEN_ALBUM}, {'S', kControl, ID_SAVE_ALBUM},
        {'Q', kControl, ID_QUIT},      {'Z', kControl, ID_EDIT_UNDO},  {'X', kControl, ID_EDIT_CUT},
        {'C', kControl, ID_EDIT_COPY}, {'V', kControl, ID_EDIT_PASTE}, {'Y', kControl, ID_EDIT_REDO},
        {'Z', kControl | kShift, ID_EDIT_REDO}, {'A', kControl | kShift, ID_SAVE_ALL_EDITED},
    };
    return table;
}

QString ToPortableText(const Accelerator& a) {
    QString text;
    // Modifiers are bit flags and may be combined: 'S' with kControl | kShift (3) gives
    // "Ctrl+Shift+S".
    if (a.modifiers & kControl) text += QStringLiteral("Ctrl+");
    if (a.modifiers & kAlt) text += QStringLiteral("Alt+");
    if (a.modifiers & kShift) text += QStringLiteral("Shift+");
    return text + QChar(a.key);
}

}  // namespace res

#include "res/dialogs/DialogTemplates.h"

namespace res {

const DialogTemplate& OptionsDialogTemplate() {
    using K = ControlKind;
    static const DialogTemplate t{
        162,
        61473,  // "Options"
        188,
        223,
        "Tahoma",
        8,
        kTitleBand,
        {
            {1013, K::Static, 61473, 4, 2, 120, 10, kTitle},
            {1057, K::Check, 61474, 4, 18, 100, 12},
            {1058, K::Combo, 0, 108, 17, 76, 60, 0, nullptr, {61475, 61476, 61477, 61478}},
            {1054, K::Check, 61479, 4, 34, 180, 12},
            {1007, K::Check, 61480, 4, 48, 180, 12},
            {1090, K::Line, 0, 4, 64, 180, 1},
            {1093, K::Static, 61488, 4, 72, 130, 10},
            {1061, K::Edit, 0, 136, 70, 30, 12, kNumber},
            {1063, K::Spin, 0, 166, 70, 10, 12, kAutoBuddy},
            {1064, K::Check, 61481, 4, 86, 180, 12},
            {1065, K::Check, 61482, 4, 100, 180, 12},
            {1091, K::Line, 0, 4, 116, 180, 1},
            {1094, K::Static, 61487, 4, 124, 110, 10},
            {1062, K::Combo, 0, 116, 122, 68, 60, 0, nullptr, {61483, 61484, 61485}},
            {1066, K::Check, 61486, 4, 138, 180, 12},
            {1092, K::Line, 0, 4, 154, 180, 1},
            {1067, K::Check, 63001, 4, 162, 180, 12, kDesktopOnly},  // "Colour Management"
            {1, K::Button, 61460, 56, 203, 36, 14, kDefault},
            {2, K::Button, 61459, 96, 203, 36, 14},
        }};
    return t;
}

}  // namespace res

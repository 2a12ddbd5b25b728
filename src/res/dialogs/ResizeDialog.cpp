/*
 * Describes the resize dialog as one static table, running from the size fields and their unit
 * through preset buttons to the resampling choice and the two closing buttons.
 */
#include "res/dialogs/EditDialogTemplates.h"

namespace res {

const DialogTemplate& ResizeDialogTemplate() {
    using K = ControlKind;
    // Each spin control directly follows the edit it belongs to and touches it (46 + 40 = 86), so
    // the pairs must stay adjacent. The radio button 1018 comes before 1017 and carries kGroup,
    // which starts the group that both belong to; sorting them by id would put the start in the
    // wrong place. The presets are 47 wide at steps of 50, so the third ends at 153 of 159. In the
    // combo, position 0 is string 61683 and position 1 is 61682, so a position cannot be turned
    // into a string number by adding to the lower one.
    static const DialogTemplate t{157,
                                  61670,  // "Resize"
                                  159,
                                  218,
                                  "Tahoma",
                                  8,
                                  kFullScreen | kTitleBand,
                                  {
                                      {1013, K::Static, 61671, 4, 2, 150, 10, kTitle},  // "Resize Image"
                                      {1035, K::Static, 61672, 8, 22, 36, 10},          // "Width:"
                                      {1027, K::Edit, 0, 46, 20, 40, 12, kNumber},
                                      {1028, K::Spin, 0, 86, 20, 10, 12, kAutoBuddy},
                                      {1096, K::Static, 61673, 8, 38, 36, 10},  // "Height:"
                                      {1029, K::Edit, 0, 46, 36, 40, 12, kNumber},
                                      {1030, K::Spin, 0, 86, 36, 10, 12, kAutoBuddy},
                                      {1018, K::Radio, 61674, 8, 54, 56, 10, kGroup},  // "Pixels"
                                      {1017, K::Radio, 61675, 70, 54, 84, 10},          // "Percent"
                                      {1019, K::Check, 61676, 8, 68, 146, 10},  // "Maintain aspect ratio"
                                      {1088, K::Line, 0, 4, 82, 151, 1},
                                      {1036, K::Button, 61677, 6, 88, 47, 14},  // "320x240"
                                      {1037, K::Button, 61678, 56, 88, 47, 14},
                                      {1038, K::Button, 61679, 106, 88, 47, 14},
                                      {1039, K::Button, 61680, 6, 106, 47, 14},  // "Original"
                                      {1089, K::Line, 0, 4, 126, 151, 1},
                                      {1033, K::Static, 61681, 8, 134, 70, 10},  // "Resample Type :"
                                      // Sorted on the device: "Bicubic" comes first in both languages.
                                      {1032, K::Combo, 0, 80, 132, 74, 12, 0, nullptr, {61683, 61682}},
                                      {1, K::Button, 61460, 38, 154, 38, 14, kDefault},
                                      {2, K::Button, 61459, 82, 154, 38, 14},
                                  }};
    return t;
}

}  // namespace res

#include "res/dialogs/EditDialogTemplates.h"

namespace res {

// Full screen: previews on the left half (placed by the dialog from the client height), the sliders
// on the right.
const DialogTemplate& BrightnessContrastDialogTemplate() {
    using K = ControlKind;
    static const DialogTemplate t{155,
                                  61651,  // "Adjust brightness/contrast"
                                  160,
                                  168,
                                  "System",
                                  8,
                                  kFullScreen | kTitleBand,
                                  {
                                      {kDialogCanvasId, K::Picture, 0, 0, 0, 160, 168},
                                      {1013, K::Static, 61651, 4, 2, 152, 10, kTitle},
                                      {1010, K::Static, 61652, 82, 18, 46, 10},  // "Brightness:"
                                      {1009, K::Edit, 0, 130, 17, 26, 11},
                                      {1007, K::Slider, 0, 80, 29, 78, 14},
                                      {1012, K::Static, 61653, 82, 46, 46, 10},  // "Contrast:"
                                      {1011, K::Edit, 0, 130, 45, 26, 11},
                                      {1008, K::Slider, 0, 80, 57, 78, 14},
                                      {1093, K::Static, 61654, 88, 76, 14, 10, kCenter},   // "R"
                                      {1094, K::Static, 61655, 112, 76, 14, 10, kCenter},  // "G"
                                      {1095, K::Static, 61656, 136, 76, 14, 10, kCenter},  // "B"
                                      {1004, K::Slider, 0, 88, 86, 14, 58, kVertical},
                                      {1005, K::Slider, 0, 112, 86, 14, 58, kVertical},
                                      {1006, K::Slider, 0, 136, 86, 14, 58, kVertical},
                                      {1015, K::Static, 61657, 0, 0, 80, 10, kCenter},  // "Modified"
                                      {1014, K::Static, 61658, 0, 0, 80, 10, kCenter},  // "Original"
                                      {1, K::Button, 61460, 82, 150, 36, 14, kDefault},
                                      {1003, K::Button, 61459, 122, 150, 36, 14},
                                  },
                                  2.0f};
    return t;
}

}  // namespace res

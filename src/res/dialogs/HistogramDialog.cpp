#include "res/dialogs/EditDialogTemplates.h"

namespace res {

// The bars are painted at fixed pixels (y 88 ... 191) below the controls.
const DialogTemplate& HistogramDialogTemplate() {
    using K = ControlKind;
    static const DialogTemplate t{159,
                                  61669,  // "Histogram"
                                  160,
                                  126,
                                  "System",
                                  8,
                                  kTitleBand,
                                  {
                                      {kDialogCanvasId, K::Picture, 0, 0, 0, 160, 126},
                                      {1013, K::Static, 61661, 4, 2, 152, 10, kTitle},  // "Image Histogram"
                                      {1093, K::Static, 61666, 8, 17, 40, 10},           // "Channel:"
                                      {1040, K::Combo, 0, 50, 15, 70, 12, 0, nullptr, {61662, 61663, 61664, 61665}},
                                      {1094, K::Static, 61667, 8, 31, 40, 10},  // "Mean:"
                                      {1041, K::Static, 0, 50, 31, 60, 10},
                                      {1095, K::Static, 61668, 8, 42, 40, 10},  // "Median:"
                                      {1042, K::Static, 0, 50, 42, 60, 10},
                                  },
                                  2.0f};
    return t;
}

}  // namespace res

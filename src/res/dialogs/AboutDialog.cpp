#include "res/dialogs/EditDialogTemplates.h"

namespace res {

const DialogTemplate& AboutDialogTemplate() {
    using K = ControlKind;
    static const DialogTemplate t{100,
                                  61685,  // "About ovView"
                                  147,
                                  156,
                                  "System",
                                  10,
                                  kTitleBand,
                                  {
                                      {1013, K::Static, 61686, 4, 2, 112, 8, kTitle},  // "About Orvanel"
                                      {1090, K::Static, 61687, 33, 30, 26, 8},         // "Orvanel"
                                      {1091, K::Static, 61688, 67, 30, 46, 11},        // "Version %1"
                                      {kAboutLogoId, K::Picture, 0, 10, 56, 13, 11},
                                      {1092, K::Static, 61689, 30, 56, 110, 40},  // what it is
                                      // A way out a desktop user expects besides the caption's box.
                                      {1, K::Button, 61460, 55, 136, 36, 14, kDefault},
                                  }};
    return t;
}

}  // namespace res

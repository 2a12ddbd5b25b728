#include "res/dialogs/DialogTemplates.h"

namespace res {

const DialogTemplate& BrowseFolderDialogTemplate() {
    using K = ControlKind;
    // The device confirmed from the caption's OK box; here an OK button sits beside Cancel.
    static const DialogTemplate t{149,
                                  65105,  // "Browse Folder"
                                  142,
                                  156,
                                  "System",
                                  8,
                                  0,
                                  {
                                      {1016, K::Static, 65105, 5, 2, 114, 11},
                                      {1001, K::Tree, 0, 0, 12, 141, 128},
                                      {1002, K::Check, 61458, 2, 140, 60, 15},
                                      {1, K::Button, 61460, 64, 141, 36, 12, kDefault},
                                      {1003, K::Button, 61459, 101, 141, 36, 12},
                                  }};
    return t;
}

}  // namespace res

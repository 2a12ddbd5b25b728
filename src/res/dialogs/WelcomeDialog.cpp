/*
 * Describes the welcome dialog as one static table: four picture buttons, each with a text beside
 * it, and a check box below.
 */
#include "res/dialogs/DialogTemplates.h"

namespace res {

const DialogTemplate& WelcomeDialogTemplate() {
    using K = ControlKind;
    // The picture buttons name a picture and leave width and height at 0, so the table gives no
    // size for them. Adding 7 to a button's id gives its text for the first three rows (1002 and
    // 1009), but not for the last, where 1005 goes with 1013 because 1012 is the title.
    static const DialogTemplate t{131,
                                  61451,  // "Welcome"
                                  155,
                                  161,
                                  "System",
                                  10,
                                  0,
                                  {
                                      {1012, K::Static, 61452, 0, 0, 155, 10, kTitle},
                                      {1002, K::PictureButton, 0, 22, 11, 0, 0, 0, "NewAlbum"},
                                      {1009, K::Static, 61453, 53, 17, 60, 19, kNotify},
                                      {1003, K::PictureButton, 0, 22, 44, 0, 0, 0, "OpenAlbum"},
                                      {1010, K::Static, 61454, 53, 50, 60, 19, kNotify},
                                      {1004, K::PictureButton, 0, 22, 75, 0, 0, 0, "BrowseDir"},
                                      {1011, K::Static, 61455, 53, 84, 60, 13, kNotify},
                                      {1005, K::PictureButton, 0, 22, 106, 0, 0, 0, "BrowseCF"},
                                      {1013, K::Static, 61456, 52, 115, 60, 13, kNotify},
                                      {1007, K::Check, 61457, 30, 136, 94, 18, kMultiLine},
                                  }};
    return t;
}

}  // namespace res

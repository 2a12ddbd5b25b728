/*
 * Describes the album dialog as one static table, with edit fields at the top, rows of caption and
 * value below them and two buttons at the bottom.
 */
#include "res/dialogs/DialogTemplates.h"

namespace res {

const DialogTemplate& AlbumInfoDialogTemplate() {
    using K = ControlKind;
    // Captions carry a string number, while the edits and value fields have 0 there. Ids 1024,
    // 1043, 1048 and 1049 stand beside the same caption strings in template 161, so a renumbering
    // here breaks that match. The value rows are 12 units apart (99, 111, 123), and the buttons
    // end at 142 + 14 = 156 of the 162 units of height.
    static const DialogTemplate t{160,
                                  61461,  // "Album Info"
                                  147,
                                  162,
                                  "System",
                                  8,
                                  kFullScreen | kTitleBand,
                                  {
                                      {1013, K::Static, 61461, 4, 2, 120, 10, kTitle},
                                      {1080, K::Static, 61462, 4, 17, 45, 10},
                                      {1027, K::Edit, 0, 50, 15, 93, 12},
                                      {1081, K::Static, 61463, 4, 31, 45, 10},
                                      {1024, K::Edit, 0, 50, 29, 93, 12},
                                      {1082, K::Static, 61464, 4, 44, 80, 10},
                                      {1043, K::Edit, 0, 4, 55, 139, 40, kMultiLine | kVScroll},
                                      {1083, K::Static, 61465, 4, 99, 56, 10},
                                      {1048, K::Static, 0, 61, 99, 84, 10},
                                      {1084, K::Static, 61466, 4, 111, 56, 10},
                                      {1049, K::Static, 0, 61, 111, 84, 10},
                                      {1085, K::Static, 61467, 4, 123, 56, 10},
                                      {1050, K::Static, 0, 61, 123, 84, 10},
                                      {1, K::Button, 61460, 34, 142, 36, 14, kDefault},
                                      {2, K::Button, 61459, 76, 142, 36, 14},
                                  }};
    return t;
}

}  // namespace res

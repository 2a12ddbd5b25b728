#include "res/dialogs/DialogTemplates.h"

namespace res {

const DialogTemplate& PictureInfoDialogTemplate() {
    using K = ControlKind;
    // Field 1053 is disabled, so its text can be shown but not changed by the user, unlike 1024
    // and 1043. Ids are unique only within one template: caption 1085 shows string 61470 here and
    // 61467 in template 160, and the value beside it is 1051 here but 1050 there. Rows are 12
    // units apart from y 95 to 131, and the buttons end at 147 + 14 = 161 of 165, so another row
    // needs a taller dialog.
    static const DialogTemplate t{161,
                                  61468,  // "Picture Info"
                                  161,
                                  165,
                                  "System",
                                  8,
                                  kFullScreen | kTitleBand,
                                  {
                                      {1013, K::Static, 61468, 4, 2, 120, 10, kTitle},
                                      {1080, K::Static, 61469, 4, 17, 56, 10},
                                      {1053, K::Edit, 0, 62, 15, 95, 12, kDisabled},
                                      {1081, K::Static, 61463, 4, 31, 56, 10},
                                      {1024, K::Edit, 0, 62, 29, 95, 12},
                                      {1082, K::Static, 61464, 4, 44, 80, 10},
                                      {1043, K::Edit, 0, 4, 55, 153, 36, kMultiLine | kVScroll},
                                      {1083, K::Static, 61465, 4, 95, 56, 10},
                                      {1048, K::Static, 0, 62, 95, 95, 10},
                                      {1084, K::Static, 61466, 4, 107, 56, 10},
                                      {1049, K::Static, 0, 62, 107, 95, 10},
                                      {1085, K::Static, 61470, 4, 119, 56, 10},
                                      {1051, K::Static, 0, 62, 119, 95, 10},
                                      {1086, K::Static, 61471, 4, 131, 56, 10},
                                      {1052, K::Static, 0, 62, 131, 95, 10},
                                      {1, K::Button, 61460, 40, 147, 36, 14, kDefault},
                                      {2, K::Button, 61459, 84, 147, 36, 14},
                                  }};
    return t;
}

const DialogTemplate& PictureInfoWithCameraTemplate() {
    static const DialogTemplate t = [] {
        constexpr int kRowPitch = 12, kFirstRow = 143;
        DialogTemplate made = PictureInfoDialogTemplate();
        std::vector<ControlTemplate> rows;
        for (int i = 0; i < kCameraRows; ++i) {
            const int y = kFirstRow + kRowPitch * i;
            // "Camera:", "Lens:", "Taken:", "Exposure:", "Flash:", "Position:"
            rows.push_back({kFirstCameraLabel + i, ControlKind::Static, 63210 + i, 4, y, 56, 10});
            rows.push_back({kFirstCameraValue + i, ControlKind::Static, 0, 62, y, 95, 10,
                            kFirstCameraValue + i == kCameraPosition ? kNotify | kLink : 0u});
        }
        const int moved = kRowPitch * kCameraRows;
        // Wider, for the exposure line and long camera names: what reaches the right edge grows.
        constexpr int kWider = 60;
        for (ControlTemplate& c : rows)
            if (c.x + c.width >= made.width - 4) c.width += kWider;
        for (ControlTemplate& c : made.controls) {
            if (c.kind == ControlKind::Button) {
                c.y += moved;
                c.x += kWider / 2;
            } else if (c.x + c.width >= made.width - 4) {
                c.width += kWider;
            }
        }
        made.width += kWider;
        made.controls.insert(made.controls.end() - 2, rows.begin(), rows.end());
        made.height += moved;
        return made;
    }();
    return t;
}

}  // namespace res

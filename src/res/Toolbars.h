#pragma once

#include <vector>

#include "res/Strings.h"

namespace res {

enum class ButtonStyle { Button, Check, Separator };

struct ToolbarButton {
    int command = 0;       // 0 for a separator
    int bitmapIndex = -1;  // image in the toolbar's bitmap strip; -1 for a separator
    ButtonStyle style = ButtonStyle::Button;
    int tooltipId = 0;  // string number; 0 for a separator
    bool down = false;  // a check button's state when the bar is created
};

struct Toolbar {
    int resource = 0;
    int imageWidth = 0, imageHeight = 0;  // one image of the bitmap strip of the same resource number
    std::vector<ToolbarButton> buttons;
};

const Toolbar& StripToolbar();      // 153: film strip and mini strip
const Toolbar& EditToolbar();       // 144: edit mode
const Toolbar& OrganizerToolbar();  // 147: thumbnails and organizer
const Toolbar& MenuBarToolbar();    // 128: the buttons after the drop-downs of the main menu bar
const Toolbar* FindToolbar(int resource);
std::vector<const Toolbar*> AllToolbars();

// The string number of the command's tooltip on the first toolbar that carries it; 0 if none.
int CommandTooltipId(int command);

// The "Sort" popup button on the organizer toolbar: child id, rectangle in toolbar coordinates, caption
// and the menu it opens.
struct PopupButton {
    int childId;
    int left, top, right, bottom;
    int captionId;
    int menu;
};
constexpr PopupButton kSortButton{16, 199, 3, 240, 22, ids::kSortCaption, 156};

}  // namespace res

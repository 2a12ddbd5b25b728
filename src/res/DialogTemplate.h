#pragma once

#include <vector>

namespace res {

// A dialog layout as the device kept it: a size and positions in dialog units (x: a quarter of the
// dialog font's average character width, y: an eighth of its height), a font, styles and numbered
// controls. Texts are string numbers, so one layout serves every language; `literal` is for texts
// that are not shown as words (a picture button's bitmap name).
enum class ControlKind {
    Static,         // text; kNotify makes it report clicks
    Edit,           // single-line, or kMultiLine
    Button,         // push button; kDefault marks the default one
    Check,          // check box
    Radio,          // radio button; kGroup starts a new group
    List,           // list box
    Combo,          // drop-down list
    Tree,           // tree of items
    Spin,           // up-down arrows; kAutoBuddy drives the control just before it
    Slider,         // horizontal track bar
    PictureButton,  // button drawn from bitmaps "<literal>U" (normal) and "<literal>F" (focused)
    Picture,        // owner-drawn area
    Line,           // etched separator line
};

// Control styles, or-ed.
enum ControlStyle : unsigned {
    kNotify = 1u << 0,      // static: reports clicks
    kMultiLine = 1u << 1,   // edit: several lines; check box and static: text wraps
    kVScroll = 1u << 2,     // edit, list: vertical scroll bar
    kNumber = 1u << 3,      // edit: digits only
    kDisabled = 1u << 4,    // starts disabled
    kHidden = 1u << 5,      // starts hidden
    kReadOnly = 1u << 6,    // edit: read-only
    kCenter = 1u << 7,      // static: centred text
    kRight = 1u << 8,       // static: right-aligned text
    kDefault = 1u << 9,     // button: the default button
    kGroup = 1u << 10,      // radio: first of a group
    kSorted = 1u << 11,     // list, combo, tree: items sorted by text
    kAutoBuddy = 1u << 12,  // spin: attached to the control before it, writing its position there
    kVertical = 1u << 13,   // slider: vertical
    kTitle = 1u << 14,      // static: the title line, drawn in the dialog's band colours
    kDesktopOnly = 1u << 15,  // shown in the desktop presentation only (a desktop's own option)
    kLink = 1u << 16,         // static with kNotify: drawn as a link (the palette's link colour, underlined)
};

struct ControlTemplate {
    int id = 0;
    ControlKind kind = ControlKind::Static;
    int textId = 0;  // string number; 0 for none
    int x = 0, y = 0, width = 0, height = 0;
    unsigned style = 0;
    const char* literal = nullptr;
    std::vector<int> itemIds = {};  // list and combo items, as string numbers, in order
};

// Dialog styles, or-ed.
enum DialogStyle : unsigned {
    kFullScreen = 1u << 0,  // fills the main window's place
    kTitleBand = 1u << 1,   // a 20-pixel orange band across the top, the body dark, static texts white
};

struct DialogTemplate {
    int resourceId = 0;
    int captionId = 0;  // window title; 0 for none
    int width = 0, height = 0;
    const char* font = "System";
    int pointSize = 8;
    unsigned style = 0;
    std::vector<ControlTemplate> controls;
    // Where the pocket layout needs more room at a desktop's natural size (larger previews), its
    // dialog units are this many times larger there.
    float desktopScale = 1.0f;

    const ControlTemplate* Find(int id) const {
        for (const ControlTemplate& c : controls)
            if (c.id == id) return &c;
        return nullptr;
    }
};

}  // namespace res

/*
 * Keeps four toolbars as tables built in code and answers lookups over them. Each accessor runs a
 * chain of Builder calls inside a function-local static, so its table is built on the first call
 * and the same object is handed out afterwards. AllToolbars collects the addresses of those
 * statics in a fixed order. FindToolbar and CommandTooltipId scan that list, one by resource
 * number and the other by command.
 */
#include "res/Toolbars.h"

#include "res/CommandIds.h"

namespace res {

namespace {

// Builds a bar from its buttons in order; bitmap images are numbered along the non-separators.
class Builder {
public:
    Builder(int resource, int w, int h) {
        m_bar.resource = resource, m_bar.imageWidth = w, m_bar.imageHeight = h;
    }
    Builder& Button(int command, int tooltipId) {
        return Add(command, tooltipId, ButtonStyle::Button, false);
    }
    Builder& Check(int command, int tooltipId, bool down) {
        return Add(command, tooltipId, ButtonStyle::Check, down);
    }
    Builder& Separator() {
        // The image counter is not touched here, so a separator uses up no picture. On the edit
        // bar, save gets image 0, the separator -1 and reload image 1.
        m_bar.buttons.push_back({0, -1, ButtonStyle::Separator, 0, false});
        return *this;
    }
    Toolbar Done() { return m_bar; }

private:
    Builder& Add(int command, int tooltipId, ButtonStyle style, bool down) {
        // The post-increment hands out the current image and then advances. A button inserted in
        // mid-chain therefore shifts the image of each button after it, and the bitmap strip has
        // to be changed in step.
        m_bar.buttons.push_back({command, m_image++, style, tooltipId, down});
        return *this;
    }
    Toolbar m_bar;
    int m_image = 0;
};

}  // namespace

const Toolbar& StripToolbar() {
    static const Toolbar bar = Builder(153, 15, 15)
                                   .Button(ID_MOVE_FIRST, 65032)
                                   .Button(ID_SKIP_BACK, 65033)
                                   .Button(ID_SKIP_FORWARD, 65034)
                                   .Button(ID_MOVE_LAST, 65035)
                                   .Separator()
                                   .Button(ID_ROTATE_PLUS, 65036)
                                   .Button(ID_ROTATE_MINUS, 65037)
                                   .Separator()
                                   .Button(ID_ZOOM_IN, 65038)
                                   .Button(ID_ZOOM_OUT, 65039)
                                   .Separator()
                                   .Done();
    return bar;
}

const Toolbar& EditToolbar() {
    // Rotate and zoom share their commands and tooltip numbers with the strip bar, but images are
    // counted per bar: ID_ZOOM_IN is image 7 here and 6 there.
    static const Toolbar bar = Builder(144, 15, 15)
                                   .Button(ID_SAVE_IMAGE, 65040)
                                   .Separator()
                                   .Button(ID_RELOAD, 65041)
                                   .Separator()
                                   .Check(ID_CROP, 65042, false)
                                   .Button(ID_RESIZE, 65043)
                                   .Separator()
                                   .Button(ID_ROTATE_PLUS, 65036)
                                   .Button(ID_ROTATE_MINUS, 65037)
                                   .Separator()
                                   .Button(ID_ADJUST_CONTRAST, 65044)
                                   .Separator()
                                   .Button(ID_ZOOM_IN, 65038)
                                   .Button(ID_ZOOM_OUT, 65039)
                                   .Done();
    return bar;
}

const Toolbar& OrganizerToolbar() {
    static const Toolbar bar = Builder(147, 15, 15)
                                   .Button(ID_ADD_DIRECTORY, 65064)
                                   .Button(ID_ADD_PICTURE, 65065)
                                   .Button(ID_REMOVE_SELECTED, 65066)
                                   .Button(ID_REMOVE_ALL, 65067)
                                   .Separator()
                                   .Button(ID_MOVE_FILES, 65068)
                                   .Button(ID_COPY_FILES, 65069)
                                   .Button(ID_DELETE_FILES, 65070)
                                   .Done();
    return bar;
}

const Toolbar& MenuBarToolbar() {
    static const Toolbar bar = Builder(128, 14, 16)
                                   .Check(ID_TOOLBAR_BUTTON, 65009, true)
                                   .Separator()
                                   .Button(ID_PREVIOUS_PICTURE, 65010)
                                   .Button(ID_NEXT_PICTURE, 65011)
                                   .Done();
    return bar;
}

std::vector<const Toolbar*> AllToolbars() {
    // The order decides which bar CommandTooltipId asks first. The vector is new on each call,
    // while the pointers in it refer to statics and stay valid until the program exits.
    return {&MenuBarToolbar(), &EditToolbar(), &OrganizerToolbar(), &StripToolbar()};
}

const Toolbar* FindToolbar(int resource) {
    for (const Toolbar* bar : AllToolbars())
        if (bar->resource == resource) return bar;
    // A number that belongs to none of the bars gives null, so callers must test the result.
    return nullptr;
}

int CommandTooltipId(int command) {
    // Separators are skipped because their command 0 is only a filler. ID_ROTATE_PLUS is found on
    // the edit bar before the strip bar is reached, and both give 65036.
    for (const Toolbar* bar : AllToolbars())
        for (const ToolbarButton& b : bar->buttons)
            if (b.style != ButtonStyle::Separator && b.command == command) return b.tooltipId;
    return 0;
}

}  // namespace res

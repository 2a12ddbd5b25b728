#pragma once

// What tells the device's organizer from the desktop's. Everything else of the view is one code.
struct OrganizerParams {
    // A click selects its row alone, Ctrl toggles, Shift extends; keys move and mark; a double click
    // or Enter opens; the right button offers the file commands. The device's press only anchors.
    bool desktopSelection = false;
    // A press on a row that moves past the drag distance gives the selected rows' files to another
    // program (the row's alone when it is not selected); the device's drag selects a range.
    bool dragOut = false;
    bool dateColumn = false;    // a Date column after "Sel"
    bool ratingColumn = false;  // a Rating column (stars) after the Date column
    // Column widths beside the name's; the name takes what is left. Device: 97 and 29 in 240 pixels,
    // any more going half to the name and half to the folder.
    int pathPercent = 0;  // of the width; 0: the device's rule
    int selWidth = 29;
    int dateWidth = 0;
    int ratingWidth = 0;
};

const OrganizerParams& DeviceOrganizerParams();
const OrganizerParams& DesktopOrganizerParams();
const OrganizerParams& CurrentOrganizerParams();

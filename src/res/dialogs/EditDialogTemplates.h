#pragma once

#include "res/DialogTemplate.h"

// The layouts of the picture dialogs and the About box, one file each in this folder.
namespace res {

const DialogTemplate& AboutDialogTemplate();               // 100
const DialogTemplate& BrightnessContrastDialogTemplate();  // 155
const DialogTemplate& ResizeDialogTemplate();              // 157
const DialogTemplate& HistogramDialogTemplate();           // 159

// Owner-drawn areas that the device painted straight onto the dialog: the whole client area under
// the controls (previews, bars) and the About box's logo.
constexpr int kDialogCanvasId = 1099;
constexpr int kAboutLogoId = 1098;

}  // namespace res

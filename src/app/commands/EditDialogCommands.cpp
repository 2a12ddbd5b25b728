// The picture commands that ask through a dialog first (brightness/contrast, resize, histogram), and
// the About box.
#include <string>

#include "album/OvViewDoc.h"
#include "app/commands/CommandTable.h"
#include "app/commands/AboutBox.h"
#include "app/frame/MainFrame.h"
#include "core/Image.h"
#include "core/EditHistory.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/BrightnessContrastDlg.h"
#include "dialogs/HistogramDlg.h"
#include "dialogs/ResizeDlg.h"
#include "dialogs/TonePreview.h"
#include "platform/ui/UiServices.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

namespace app {

namespace {

Image* LoadedPicture(COvViewDoc& album) {
    Image* picture = album.CurrentWholePicture();
    return picture && picture->m_pixels->bits ? picture : nullptr;
}

// Both commands open the same dialog; the view is drawn again whatever the answer.
void BrightnessContrast(CommandContext& c, int) {
    if (Image* picture = LoadedPicture(c.album)) {
        dialogs::CBrightnessContrastDlg dlg(&c.frame);
        dlg.SetPicture(picture);
        if (dlg.DoModal() == 1) {
            const dialogs::ToneSettings t = dlg.Settings();
            // Brightness, contrast, then the channel shifts, as one step.
            EditHistory::Apply(*picture, res::ids::kStepTone,
                               {"brightness=" + std::to_string(t.brightness), "contrast=" + std::to_string(t.contrast),
                                "channels=" + std::to_string(t.red) + ',' + std::to_string(t.green) + ',' +
                                    std::to_string(t.blue)});
        }
    }
    c.album.UpdateAllViews();
}

void Resize(CommandContext& c, int) {
    if (Image* picture = LoadedPicture(c.album)) {
        // Without an owner on the device; here the main window's place, as a full-screen dialog.
        dialogs::CResizeDlg dlg(&c.frame);
        dlg.SetOriginalSize(picture->m_pixels->width, picture->m_pixels->height);
        if (dlg.DoModal() == 1) {
            platform::ui::WaitCursor wait;
            const std::string size = std::to_string(dlg.m_newWidth) + 'x' + std::to_string(dlg.m_newHeight);
            EditHistory::Apply(*picture, res::ids::kStepResize,
                               {(dlg.m_resampleType == 0 ? "resize-bicubic=" : "resize-fast=") + size});
        }
    }
    c.album.UpdateZoom();
    c.album.UpdateAllViews();
}

void ShowHistogram(CommandContext& c, int) {
    const Image* picture = LoadedPicture(c.album);
    if (!picture) return;
    dialogs::CHistogramDlg dlg(&c.frame);
    dlg.SetPicture(picture);
    dlg.DoModal();
}

const CommandEntry kEditDialogCommands[] = {
    {res::ID_ADJUST_BRIGHTNESS, BrightnessContrast},
    {res::ID_ADJUST_CONTRAST, BrightnessContrast},
    {res::ID_RESIZE, Resize},
    {res::ID_HISTOGRAM, ShowHistogram},
};

}  // namespace

void RegisterEditDialogCommands(CommandTable& table) {
    table.Register(kEditDialogCommands);
}

void ShowAboutBox(QWidget* owner) {
    dialogs::CAboutDlg dlg(owner);
    dlg.DoModal();  // the result is not used
}

}  // namespace app

// The picture commands that ask through a dialog first (brightness/contrast, resize, histogram), and
// the About box.
#include "album/OvViewDoc.h"
#include "app/commands/CommandTable.h"
#include "app/commands/AboutBox.h"
#include "app/frame/MainFrame.h"
#include "core/Image.h"
#include "core/ops/ResizeBicubic.h"
#include "core/ops/ResizeFastLinear.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/BrightnessContrastDlg.h"
#include "dialogs/HistogramDlg.h"
#include "dialogs/ResizeDlg.h"
#include "dialogs/TonePreview.h"
#include "platform/ui/UiServices.h"
#include "res/CommandIds.h"

namespace app {

namespace {

Image* LoadedPicture(COvViewDoc& album) {
    Image* picture = album.GetCurrentPicture();
    return picture && picture->m_loaded && picture->m_pixels->bits ? picture : nullptr;
}

// Both commands open the same dialog; the view is drawn again whatever the answer.
void BrightnessContrast(CommandContext& c, int) {
    if (Image* picture = LoadedPicture(c.album)) {
        dialogs::CBrightnessContrastDlg dlg(&c.frame);
        dlg.SetPicture(picture);
        if (dlg.DoModal() == 1) dialogs::ApplyTone(*picture, dlg.Settings());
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
            if (dlg.m_resampleType == 0)
                ResizeBicubic(*picture, dlg.m_newWidth, dlg.m_newHeight);
            else
                ResizeFastLinear(*picture, dlg.m_newWidth, dlg.m_newHeight);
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

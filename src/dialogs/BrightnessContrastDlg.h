#pragma once

#include <memory>

#include "dialogs/TonePreview.h"
#include "platform/gdi/Bitmap.h"
#include "platform/qt/dialog/Dialog.h"

class Image;

namespace dialogs {

// Brightness, contrast and a shift of each colour channel for the current picture, with a small
// before-and-after preview. The dialog changes nothing: after OK the caller applies Settings() with
// ApplyTone. Ends with 1 for OK and 0 for Cancel (its button 1003, Escape or the close box).
class CBrightnessContrastDlg : public platform::CDialog {
public:
    explicit CBrightnessContrastDlg(QWidget* parent = nullptr);
    const char* ClassName() const override { return "CBrightnessContrastDlg"; }

    // Stores the picture and builds both previews from its full picture.
    void SetPicture(Image* image);
    ToneSettings Settings() const { return {m_brightness, m_contrast, m_red, m_green, m_blue}; }

    Image* m_picture = nullptr;
    int m_brightness = 0;
    int m_contrast = 0;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    std::unique_ptr<platform::Bitmap> m_originalPreview;
    std::unique_ptr<platform::Bitmap> m_modifiedPreview;

    // Where the modified preview sits in a client area of height `clientHeight`; the original one is
    // half the height lower.
    QPoint PreviewOrigin(int clientHeight) const;
    // The left column the previews are centred in.
    int PreviewColumn() const;

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnInitDialog() override;
    bool OnCommand(int id) override;
    void OnOK() override;
    void OnCancel() override;
    void OnChange(int id) override;
    void OnKillFocus(int id) override;
    void OnSize(int width, int height) override;
    void OnDrawItem(int id, QPainter& painter, const QRect& rect) override;
    QString HelpAnchor() const override;

private:
    void Layout(int width, int height);
    void ShowValues();
    void EditChanged(int editId, int sliderId);
    void ReleasePreviews();
};

}  // namespace dialogs

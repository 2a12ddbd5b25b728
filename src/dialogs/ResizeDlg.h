#pragma once

#include "dialogs/ResizeFields.h"
#include "platform/qt/dialog/Dialog.h"

namespace dialogs {

// The new size of the current picture, in pixels or in percent of its size, and the resampling
// method. After OK the caller reads m_newWidth, m_newHeight and m_resampleType (0 "Bicubic", 1 "Fast
// Linear"). The arithmetic is in ResizeFields; this class moves it to and from the controls.
class CResizeDlg : public platform::CDialog {
public:
    explicit CResizeDlg(QWidget* parent = nullptr);
    const char* ClassName() const override { return "CResizeDlg"; }

    void SetOriginalSize(int width, int height);

    ResizeFields m_fields;
    int m_newWidth = 0;
    int m_newHeight = 0;
    int m_resampleType = 0;

protected:
    void OnInitDialog() override;
    bool OnCommand(int id) override;
    void OnOK() override;
    void OnChange(int id) override;
    void OnKillFocus(int id) override;
    QString HelpAnchor() const override;

private:
    // Reads the two edits and the box without complaining (an edit being emptied is not an error
    // yet); an edit that holds no number keeps its field.
    void ReadQuietly();
    // Reads one edit as losing the focus or OK does: an edit that holds no number is complained about
    // and keeps its field. False then.
    bool ReadEdit(int id, int& value);
    // Writes the fields into the controls: the marks, the spin ranges, the numbers, except into the
    // edit `typing` that the user is changing (an emptied edit stays empty). The change handlers of
    // the edits stay quiet meanwhile, so nothing derived overwrites what was just set.
    void Write(int typing = 0);

    int m_writing = 0;
    bool m_complaining = false;
};

}  // namespace dialogs

#pragma once

#include "platform/qt/dialog/Dialog.h"

namespace dialogs {

// The About box: the program's name and version under the title band. Its result is not used.
class CAboutDlg : public platform::CDialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    const char* ClassName() const override { return "CAboutDlg"; }

protected:
    void OnInitDialog() override;
    void OnDrawItem(int id, QPainter& painter, const QRect& rect) override;
    QString HelpAnchor() const override;
};

}  // namespace dialogs

#pragma once

#include <QDialog>

namespace platform {

class CDialog;

// The window of a running CDialog: it paints the dialog's look and turns keys, the close box and
// size changes into the dialog's handlers.
class DialogWindow : public QDialog {
    Q_OBJECT
public:
    DialogWindow(CDialog& dialog, QWidget* parent);

    void accept() override;
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CDialog& dialog_;
};

}  // namespace platform

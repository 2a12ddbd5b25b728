#pragma once

#include <QFont>
#include <QWidget>

namespace app {

// A captioned button with an upward triangle that opens a menu while it is held down.
class CPopupButton : public QWidget {
    Q_OBJECT
public:
    CPopupButton(const QString& caption, int childId, QWidget* parent = nullptr);

    int ChildId() const { return childId_; }
    bool IsPressed() const { return pressed_; }
    QSize sizeHint() const override;

signals:
    // Emitted while the button shows pressed; the receiver opens its menu before returning.
    void clicked(int childId);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QString caption_;
    int childId_;
    bool pressed_ = false;
    QFont font_;
};

}  // namespace app

#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>

#include <QLineEdit>

namespace platform {

// The widgets a dialog template's controls become where Qt has no plain equivalent.

// A static text that reports clicks.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A check box whose text wraps onto several lines within its width.
class WrapCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
    void SetWrappedText(const QString& text);
    QString FullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString full_;
};

// A button drawn from two bitmaps: the normal one, and the one shown while it has the focus. It
// takes the size of its normal bitmap.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);
    void SetBitmaps(const QPixmap& normal, const QPixmap& focused);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap normal_, focused_;
};

// Up-down arrows with a position in a range. With a buddy edit it writes its position there as a
// number, starts from the number the edit shows, and answers the edit's Up and Down keys.
class SpinArrows : public QWidget {
    Q_OBJECT
public:
    explicit SpinArrows(QWidget* parent = nullptr);

    void SetRange(int min, int max);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return pos_; }
    void SetPosition(int pos);  // clamped; writes the buddy
    void SetBuddy(QLineEdit* buddy);
    QLineEdit* Buddy() const { return buddy_; }
    // One step up (+1) or down (-1), as a click on an arrow.
    void Step(int delta);

signals:
    void positionChanged(int pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int min_ = 0, max_ = 100, pos_ = 0;
    QPointer<QLineEdit> buddy_;
};

// An owner-drawn area: the dialog paints it and hears its clicks.
class PictureArea : public QWidget {
    Q_OBJECT
public:
    using PaintFn = std::function<void(QPainter&, const QRect&)>;
    explicit PictureArea(QWidget* parent = nullptr) : QWidget(parent) {}
    void SetPainter(PaintFn paint) {
        paint_ = std::move(paint);
        update();
    }
signals:
    void clicked(QPoint at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    PaintFn paint_;
};

}  // namespace platform

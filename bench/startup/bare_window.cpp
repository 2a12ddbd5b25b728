// The floor for start-up: a plain Qt window of the size the program opens with (60 % of the screen),
// which decodes the picture at its full size, scales it to fit and paints it. Nothing else.
#include <QApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QWidget>

class PictureWindow : public QWidget {
public:
    explicit PictureWindow(QImage image) : m_image(std::move(image)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (m_scaled.size() != m_image.size().scaled(size(), Qt::KeepAspectRatio))
            m_scaled = m_image.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawImage((width() - m_scaled.width()) / 2, (height() - m_scaled.height()) / 2, m_scaled);
    }

private:
    QImage m_image, m_scaled;
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    reader.setAllocationLimit(1024);
    PictureWindow window(reader.read());
    const QRect screen = window.screen()->availableGeometry();
    window.resize(screen.size() * 0.6);
    window.move(screen.center() - window.rect().center());
    window.show();
    return app.exec();
}

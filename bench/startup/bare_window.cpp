// The references for start-up: a plain Qt window of the size the program opens with (60 % of the
// screen) that shows the picture fitted, smoothly filtered, and nothing else.
//   bare_window PHOTO          the floor: QImageReader::setScaledSize, so the JPEG reader decodes at
//                              the libjpeg scale just above the window's size and filters the rest
//   bare_window --full PHOTO   the full picture decoded, then smoothly scaled once to the window
#include <QApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <cstring>

class PictureWindow : public QWidget {
public:
    PictureWindow(const QString& path, bool full) : m_path(path), m_full(full) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (m_shown.isNull()) m_shown = Load();
        painter.drawImage((width() - m_shown.width()) / 2, (height() - m_shown.height()) / 2, m_shown);
    }

private:
    QImage Load() const {
        QImageReader reader(m_path);
        reader.setAllocationLimit(1024);
        const QSize fitted = reader.size().scaled(size(), Qt::KeepAspectRatio);
        if (!m_full) {
            reader.setScaledSize(fitted);
            return reader.read();
        }
        return reader.read().scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    QString m_path;
    bool m_full;
    QImage m_shown;
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool full = argc == 3 && std::strcmp(argv[1], "--full") == 0;
    if (argc != (full ? 3 : 2)) return 2;
    PictureWindow window(QString::fromLocal8Bit(argv[argc - 1]), full);
    const QRect screen = window.screen()->availableGeometry();
    window.resize(screen.size() * 0.6);
    window.move(screen.center() - window.rect().center());
    window.show();
    return app.exec();
}

// Renders an SVG icon as square PNG pictures for the hicolor theme: render-icon IN.svg OUT-PATTERN
// SIZE... where OUT-PATTERN holds "%1" for the size ("icons/%1x%1/apps/x.png").
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    // This must come before the application object, which picks its platform plugin when
    // constructed; offscreen lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        std::fputs("usage: render-icon IN.svg OUT-PATTERN SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "render-icon: %s is not a valid SVG\n", qPrintable(args[1]));
        return 1;
    }
    // Sizes are handled in turn, so pictures written before a bad size stay on disk.
    for (int i = 3; i < args.size(); ++i) {
        bool ok = false;
        const int size = args[i].toInt(&ok);
        // The upper bound keeps one picture at 64 MiB or less (4096 x 4096 x 4 bytes).
        if (!ok || size < 1 || size > 4096) {
            std::fprintf(stderr, "render-icon: bad size %s\n", qPrintable(args[i]));
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so it is cleared before anything is drawn.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        // Each %1 is replaced at once: size 48 turns the sample pattern into
        // icons/48x48/apps/x.png.
        const QString out = QString(args[2]).arg(size);
        QDir().mkpath(QFileInfo(out).path());
        if (!image.save(out, "PNG")) {
            std::fprintf(stderr, "render-icon: cannot write %s\n", qPrintable(out));
            return 1;
        }
    }
    return 0;
}

// Draws the four welcome buttons, 50 x 50 and 24 bits a pixel: "U" as they normally look, "F" with
// the focus ring. Usage: make-bitmaps FOLDER
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {

// The tile follows this value, but the motifs below use fixed coordinates meant for a side of 50,
// so changing it alone does not resize them.
constexpr int kSide = 50;
const QColor kTile(70, 70, 100);
const QColor kOrange(195, 125, 3);
const QColor kPaper(250, 246, 232);

// Paints every pixel first, because the image arrives uninitialised. The rounded tile is inset by
// 3 on each side, so the fill stays visible as a ring: orange with focus, grey without.
void Tile(QPainter& p, bool focused) {
    p.fillRect(0, 0, kSide, kSide, focused ? kOrange : QColor(160, 160, 176));
    p.setPen(Qt::NoPen);
    QLinearGradient g(0, 0, 0, kSide);
    g.setColorAt(0, kTile.lighter(135));
    g.setColorAt(1, kTile);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(3, 3, kSide - 6, kSide - 6), 6, 6);
}

// The point is the top left corner of the 22 x 28 cover; all other parts are offsets from it.
void Album(QPainter& p, QPointF at) {
    // A closed album: cover, spine and a picture on the cover.
    p.setPen(QPen(QColor(40, 30, 20), 1.2));
    p.setBrush(QColor(150, 60, 40));
    p.drawRoundedRect(QRectF(at.x(), at.y(), 22, 28), 2, 2);
    p.setBrush(QColor(110, 40, 25));
    p.drawRect(QRectF(at.x(), at.y(), 4, 28));
    p.setBrush(kPaper);
    p.drawRect(QRectF(at.x() + 8, at.y() + 6, 11, 9));
    // Without a pen the hill gets no outline, and its base at 14.5 stays just inside the paper,
    // which ends at 15.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 140, 60));
    const QPointF hill[] = {
        {at.x() + 8.5, at.y() + 14.5}, {at.x() + 12, at.y() + 10}, {at.x() + 18.5, at.y() + 14.5}};
    p.drawPolygon(hill, 3);
}

void Plus(QPainter& p, QPointF c) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 170, 70));
    p.drawEllipse(c, 8, 8);
    p.setBrush(Qt::white);
    // Both bars are 10 long and 3 thick; starting 5 and 1.5 before the centre puts their crossing
    // exactly on it.
    p.drawRect(QRectF(c.x() - 5, c.y() - 1.5, 10, 3));
    p.drawRect(QRectF(c.x() - 1.5, c.y() - 5, 3, 10));
}

void NewAlbum(QPainter& p) {
    Album(p, {10, 9});
    // Drawn second because the badge overlaps the cover's lower right corner at (32, 37).
    Plus(p, {33, 33});
}

void OpenAlbum(QPainter& p) {
    // An open album: two pages with pictures.
    p.setPen(QPen(QColor(40, 30, 20), 1.2));
    p.setBrush(QColor(150, 60, 40));
    p.drawRoundedRect(QRectF(7, 14, 36, 24), 2, 2);
    p.setBrush(kPaper);
    // The pages start 2 above the cover and end 4 before its lower edge, so the cover shows below
    // them and in the gap of 2 between them.
    p.drawRect(QRectF(9, 12, 15, 22));
    p.drawRect(QRectF(26, 12, 15, 22));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 130, 200));
    p.drawRect(QRectF(11, 15, 11, 8));
    p.setBrush(QColor(220, 170, 40));
    p.drawRect(QRectF(28, 15, 11, 8));
    p.setBrush(QColor(120, 110, 100));
    // The values are the left edges of the two pages' contents; each page gets a full line and a
    // shorter one under its picture.
    for (int x : {11, 28}) {
        p.drawRect(QRectF(x, 26, 11, 1.5));
        p.drawRect(QRectF(x, 29, 8, 1.5));
    }
}

// Draws the back with its tab, then the front over it from 9 below the top. The tab's offsets are
// fixed and reach 22 from the left, so the rectangle must be wider than that.
void Folder(QPainter& p, QRectF r) {
    p.setPen(QPen(QColor(110, 80, 10), 1.2));
    p.setBrush(QColor(230, 180, 60));
    QPainterPath back;
    back.moveTo(r.left(), r.top() + 4);
    back.lineTo(r.left() + 9, r.top() + 4);
    back.lineTo(r.left() + 12, r.top());
    back.lineTo(r.left() + 20, r.top());
    back.lineTo(r.left() + 22, r.top() + 4);
    back.lineTo(r.right(), r.top() + 4);
    back.lineTo(r.right(), r.bottom());
    back.lineTo(r.left(), r.bottom());
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(250, 205, 90));
    p.drawRect(QRectF(r.left(), r.top() + 9, r.width(), r.height() - 9));
}

void BrowseDir(QPainter& p) {
    Folder(p, QRectF(7, 10, 30, 24));
    // A magnifier over the folder.
    p.setPen(QPen(QColor(40, 40, 50), 3, Qt::SolidLine, Qt::RoundCap));
    // The handle goes first so that the lens covers its inner end: the rim, 7 from (31, 31),
    // crosses the diagonal at about (36, 36).
    p.drawLine(QPointF(36, 36), QPointF(43, 43));
    p.setPen(QPen(QColor(40, 40, 50), 2));
    // Partly transparent, so the folder still shows through the glass.
    p.setBrush(QColor(200, 225, 255, 200));
    p.drawEllipse(QPointF(31, 31), 7, 7);
}

void BrowseCF(QPainter& p) {
    // A memory card with its contacts and label.
    p.setPen(QPen(QColor(20, 20, 25), 1.2));
    p.setBrush(QColor(45, 45, 55));
    QPainterPath card;
    card.moveTo(12, 8);
    // Ends the top edge early to cut off the upper right corner.
    card.lineTo(34, 8);
    card.lineTo(40, 14);
    card.lineTo(40, 42);
    card.lineTo(12, 42);
    card.closeSubpath();
    p.drawPath(card);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(215, 175, 60));
    // The contacts start at 15, 19.5, 24, 28.5 and 33. The last ends at 35.5, where the cut edge
    // has only come down to 9.5, so it still lies on the card.
    for (int i = 0; i < 5; ++i) p.drawRect(QRectF(15 + i * 4.5, 10, 2.5, 6));
    p.setBrush(QColor(70, 140, 210));
    p.drawRect(QRectF(15, 22, 22, 16));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(18, 27, 16, 2));
    p.drawRect(QRectF(18, 31, 11, 2));
}

// Renders one motif in both states; only the tile beneath differs. Stops at the first file that
// cannot be saved.
bool Write(const QString& folder, const QString& name, const std::function<void(QPainter&)>& draw) {
    for (bool focused : {false, true}) {
        QImage image(kSide, kSide, QImage::Format_RGB32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        Tile(p, focused);
        draw(p);
        // The painter must let go of the image before it is converted and saved.
        p.end();
        const QString file = QDir(folder).filePath(name + (focused ? "F.bmp" : "U.bmp"));
        // The conversion is what makes the BMP 24 bits a pixel; it is painted in a 32-bit format.
        if (!image.convertToFormat(QImage::Format_RGB888).save(file, "BMP")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // Wrong usage returns 2, to tell it from a failed write, which returns 1.
    if (argc != 2) {
        std::fputs("usage: make-bitmaps FOLDER\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    // The && chain skips the remaining buttons once one has failed.
    const bool ok = Write(folder, "NewAlbum", NewAlbum) && Write(folder, "OpenAlbum", OpenAlbum) &&
                    Write(folder, "BrowseDir", BrowseDir) && Write(folder, "BrowseCF", BrowseCF);
    return ok ? 0 : 1;
}

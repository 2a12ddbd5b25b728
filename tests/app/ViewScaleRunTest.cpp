#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "ScriptedRun.h"
#include "res/CommandIds.h"

namespace {

// Large pictures are shown from a copy decoded for the window; everything that works on the picture
// takes the whole one. Through the real program, as a user drives it.
class ViewScaleRunTest : public ScriptedRunTest {
protected:
    static constexpr int kWidth = 2400, kHeight = 1808;

    // Stripes two pixels wide on the left, a gradient on the right: a picture made from a quarter
    // scale copy has lost the stripes.
    static QImage Pattern() {
        QImage image(kWidth, kHeight, QImage::Format_RGB888);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                image.setPixel(x, y, x < kWidth / 2 ? ((x / 2) % 2 ? qRgb(235, 235, 235) : qRgb(20, 20, 20))
                                                    : qRgb(x * 255 / kWidth, y * 255 / kHeight, 128));
        return image;
    }
    void WritePictures() {
        QDir().mkpath(box.Host("P"));
        const QImage pattern = Pattern();
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) ASSERT_TRUE(pattern.save(box.Host(QString("P/") + name), "JPG", 95));
    }
    QStringList Args(const char* presentation = "desktop") const {
        return {"--presentation", presentation, "--window", "640x480", box.Host("P/a.jpg")};
    }
    static QJsonObject Picture(const QJsonObject& state, int index) {
        return state["pictures"].toArray()[index].toObject();
    }
    static QJsonObject View(const QJsonObject& state) { return state["view"].toObject(); }
    static QString Command(int id) { return QStringLiteral("command %1\n").arg(id); }
    // How far the stripes of `image` (upright as `expected`) are from the pattern's: 0 when kept,
    // about 100 when a reduced copy was enlarged.
    static double StripeError(const QImage& image, const QImage& expected) {
        double sum = 0;
        int n = 0;
        for (int y = 100; y < 140; ++y)
            for (int x = 100; x < 140; ++x, ++n)
                sum += std::abs(qGray(image.pixel(x, y)) - qGray(expected.pixel(x, y)));
        return sum / n;
    }
};

TEST_F(ViewScaleRunTest, ShownFromACopyWithTheRealSizeUntilAZoomPastItNeedsTheWhole) {
    WritePictures();
    const QString copyShot = box.Host("copy.png"), wholeShot = box.Host("whole.png");
    const Result r = Run(Script("wait-idle\n" + StateLine("start") + "\nshot " + copyShot + "\n" +
                                Command(res::ID_ZOOM_100) + StateLine("actual") + "\n" +
                                Command(res::ID_ZOOM_FIT_SCREEN) + "wait-idle\nshot " + wholeShot +
                                "\nkey right\nwait-idle\n" + StateLine("next")),
                         Args());
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject start = State("start");
    const QJsonObject a = Picture(start, 0), b = Picture(start, 1);
    EXPECT_FALSE(a["loaded"].toBool());
    EXPECT_EQ(a["width"].toInt(), kWidth) << "the picture's own size, not the copy's";
    EXPECT_EQ(a["height"].toInt(), kHeight);
    ASSERT_TRUE(a["viewCopy"].isArray());
    EXPECT_LT(a["viewCopy"].toArray()[0].toInt(), kWidth);
    // The neighbour is held for the view too, at the size it is shown (the zoom's, rounded up).
    EXPECT_FALSE(b["loaded"].toBool());
    const double zoom = View(start)["zoomPercent"].toDouble() / 100;
    ASSERT_TRUE(b["viewCopy"].isArray());
    EXPECT_NEAR(b["viewCopy"].toArray()[0].toInt(), kWidth * zoom, 1.0);
    EXPECT_NEAR(b["viewCopy"].toArray()[1].toInt(), kHeight * zoom, 1.0);
    EXPECT_FALSE(Picture(start, 2).contains("viewCopy")) << "only the neighbours are decoded ahead";

    const QJsonObject actual = Picture(State("actual"), 0);
    EXPECT_TRUE(actual["loaded"].toBool()) << "actual size shows the whole picture";
    EXPECT_FALSE(actual.contains("viewCopy"));
    EXPECT_EQ(actual["width"].toInt(), kWidth);

    // The copy is drawn where the whole picture is, filtered alike: over the gradient (the right of
    // the window; the stripes alias differently at each scale) the two frames hardly differ.
    const QImage fromCopy(copyShot), fromWhole(wholeShot);
    ASSERT_EQ(fromCopy.size(), fromWhole.size());
    double difference = 0;
    int pixels = 0;
    for (int y = 0; y < fromCopy.height(); ++y)
        for (int x = fromCopy.width() * 6 / 10; x < fromCopy.width(); ++x, ++pixels)
            difference += std::abs(qGray(fromCopy.pixel(x, y)) - qGray(fromWhole.pixel(x, y)));
    EXPECT_LT(difference / pixels, 2.0);

    // Leaving it, the whole picture goes and the neighbours are copies again.
    const QJsonObject next = State("next");
    EXPECT_FALSE(Picture(next, 0)["loaded"].toBool());
    EXPECT_TRUE(Picture(next, 0)["viewCopy"].isArray());
    EXPECT_TRUE(Picture(next, 1)["viewCopy"].isArray());
    EXPECT_TRUE(Picture(next, 2)["viewCopy"].isArray());
}

// Each command that changes or writes the picture must work on all of its pixels: a turn saved
// without loss, a brightness change saved re-encoded, an unedited picture saved under another name.
TEST_F(ViewScaleRunTest, EditsAndSavesTakeTheWholePicture) {
    WritePictures();
    const QString copy = box.Host("P/copy.jpg");
    const Result r = Run(Script("wait-idle\n" + Command(res::ID_ROTATE_CW) + StateLine("turned") + "\n" +
                                Command(res::ID_SAVE_IMAGE) + "key right\nwait-idle\n" + StateLine("left") + "\n" +
                                Command(res::ID_BRIGHTEN) +
                                Command(res::ID_SAVE_IMAGE) + "key right\nwait-idle\nanswer " + copy + "\n" +
                                Command(res::ID_SAVE_IMAGE_AS) + StateLine("end")),
                         Args());
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject turned = Picture(State("turned"), 0);
    EXPECT_TRUE(turned["loaded"].toBool());
    EXPECT_EQ(turned["width"].toInt(), kHeight);
    EXPECT_EQ(turned["height"].toInt(), kWidth);

    // Saved, its steps can still be undone: it stays whole beside the next picture.
    const QJsonObject left = Picture(State("left"), 0);
    EXPECT_TRUE(left["loaded"].toBool());
    EXPECT_FALSE(left.contains("viewCopy"));

    const QImage pattern = Pattern();
    const QImage a(box.Host("P/a.jpg")), b(box.Host("P/b.jpg")), c(copy);
    ASSERT_EQ(a.size(), QSize(kHeight, kWidth));
    EXPECT_LT(StripeError(a, pattern.transformed(QTransform().rotate(90))), 12.0);
    ASSERT_EQ(b.size(), QSize(kWidth, kHeight));
    EXPECT_LT(StripeError(b, pattern), 40.0) << "brightened, but the stripes kept";
    EXPECT_GT(qGray(b.pixel(kWidth - 10, 10)), qGray(pattern.pixel(kWidth - 10, 10)));
    ASSERT_EQ(c.size(), QSize(kWidth, kHeight)) << "Save As wrote the whole picture";
    EXPECT_LT(StripeError(c, pattern), 12.0);
    EXPECT_EQ(State("end")["edited"].toArray(), QJsonArray{});
}

// The device decodes whole, as it always did.
TEST_F(ViewScaleRunTest, TheDeviceHoldsWholePictures) {
    WritePictures();
    const Result r = Run(Script("wait-idle\n" + StateLine("start")), Args("device"));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject start = State("start");
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(Picture(start, i).contains("viewCopy"));
        EXPECT_TRUE(Picture(start, i)["loaded"].toBool());
    }
}

}  // namespace

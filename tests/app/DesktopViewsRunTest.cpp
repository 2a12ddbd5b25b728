#include <gtest/gtest.h>

#include <QImage>
#include <QMap>
#include <cmath>
#include <functional>

#include "ScriptedRun.h"
#include "core/meta/CameraData.h"

namespace {

// The views of the desktop presentation, through the real program's script lines.
class DesktopViewsRunTest : public ScriptedRunTest {
protected:
    QStringList Desktop(const QStringList& more = {}) const {
        return QStringList{QStringLiteral("--presentation"), QStringLiteral("desktop")} + more;
    }
    void Pictures(int count) {
        for (int i = 0; i < count; ++i) box.WriteJpeg(QStringLiteral("Many/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), 64, 48);
    }
    static QJsonObject View(const QJsonObject& state) { return state["view"].toObject(); }
    // A script line at the middle of cell `index` of the grid a state describes.
    static QString AtCell(const QString& verb, const QJsonObject& state, int index, const QString& more = {}) {
        const QJsonObject v = View(state);
        const int columns = v["columns"].toInt();
        const int w = v["cell"].toArray()[0].toInt(), h = v["cell"].toArray()[1].toInt();
        return QStringLiteral("%1 %2 %3 %4").arg(verb).arg(w * (index % columns) + w / 2).arg(h * (index / columns) + h / 2).arg(more).trimmed();
    }
    static QJsonArray Ints(std::initializer_list<int> values) {
        QJsonArray a;
        for (int v : values) a.append(v);
        return a;
    }
};

TEST_F(DesktopViewsRunTest, TheGridFillsTheWindowAtTheThumbnailSizeChosen) {
    Pictures(10);
    const QString pic = box.Host("Many/p00.jpg");
    Result r = Run(Script("wait-idle\nmenu View>Thumbnails\n" + StateLine("medium") + "\nresize 600 400\n" +
                          StateLine("narrow") + "\nmenu View>Thumbnail Size>Huge\n" + StateLine("huge") +
                          "\nwheel 100 100 -1 ctrl\n" + StateLine("wheel") + "\nmenu View>Thumbnail Size>Small\n" +
                          StateLine("small")),
                   Desktop({pic}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject medium = View(State("medium"));
    EXPECT_EQ(medium["name"].toString(), "thumbnails");
    EXPECT_EQ(medium["thumbSize"].toInt(), 128);
    const int pitch = medium["cell"].toArray()[0].toInt();
    EXPECT_GT(pitch, 128);
    EXPECT_EQ(medium["columns"].toInt(), 1280 / pitch);
    // A narrower window has fewer columns; the scroll bar its rows need takes its share of the width.
    EXPECT_EQ(View(State("narrow"))["columns"].toInt(), 4);
    EXPECT_EQ(View(State("huge"))["thumbSize"].toInt(), 256);
    EXPECT_EQ(View(State("huge"))["columns"].toInt(), 2);
    EXPECT_EQ(View(State("wheel"))["thumbSize"].toInt(), 192);
    const QJsonObject small = View(State("small"));
    EXPECT_EQ(small["cell"].toArray(), Ints({57, 72}));
    EXPECT_EQ(small["columns"].toInt(), 10);

    // The size is kept for the next start, and the menu marks it.
    r = Run(Script("wait-idle\nmenu View>Thumbnails\n" + StateLine("again")), Desktop({pic}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(View(State("again"))["thumbSize"].toInt(), 50);
    QStringList sizes, checked;
    for (const auto& m : State("again")["menuBar"].toArray())
        for (const auto& item : m.toObject()["items"].toArray())
            if (item.toObject()["text"].toString() == "Thumbnail Size")
                for (const auto& size : item.toObject()["items"].toArray()) {
                    sizes << size.toObject()["text"].toString();
                    if (size.toObject()["checked"].toBool()) checked << sizes.back();
                }
    EXPECT_TRUE(sizes.contains("Small")) << sizes.join(", ").toStdString();
    EXPECT_EQ(checked, QStringList{"Small"});
}

// Thumbnails are made for the cell they are shown in: reduced from the file, never a small one
// enlarged; a larger size makes them again, a second run takes them from the cache at that size, and
// the device keeps its 50-pixel ones.
// The thumbnail workers start from the cells on screen: the first screen's middle, the last one's after
// a jump to the end, and once the grid gives way to a picture view, the current picture.
TEST_F(DesktopViewsRunTest, ThumbnailsAreMadeFromTheCellsOnScreen) {
    Pictures(99);
    const QString pic = box.Host("Many/p00.jpg");
    Result r = Run(Script("menu View>Thumbnails\n" + StateLine("top") + "\nscroll bottom\n" + StateLine("end") +
                          "\nmenu View>Film Strip\n" + StateLine("strip")),
                   Desktop({pic}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const int top = View(State("top"))["thumbnailsFrom"].toInt(), end = View(State("end"))["thumbnailsFrom"].toInt();
    const QJsonObject v = View(State("top"));
    const int perScreen = v["columns"].toInt() * (600 / v["cell"].toArray()[1].toInt() + 1);
    EXPECT_GT(perScreen, 0);
    EXPECT_LT(top, perScreen);
    EXPECT_GT(end, 98 - perScreen);
    EXPECT_EQ(View(State("strip"))["thumbnailsFrom"].toInt(), State("strip")["current"].toInt());
}

TEST_F(DesktopViewsRunTest, ThumbnailsAreMadeAtTheSizeShown) {
    box.WriteJpeg(QStringLiteral("Sizes/wide.jpg"), 1600, 1200);
    box.WriteJpeg(QStringLiteral("Sizes/tall.jpg"), 900, 1200);
    box.WriteJpeg(QStringLiteral("Sizes/tiny.jpg"), 120, 90);
    const QString pic = box.Host("Sizes/wide.jpg");
    auto sizes = [&](const QString& name) {
        QMap<QString, QString> bySize;
        for (const auto& p : State(name)["pictures"].toArray()) {
            const QJsonObject o = p.toObject();
            bySize[o["name"].toString()] = QStringLiteral("%1x%2").arg(o["thumbWidth"].toInt()).arg(o["thumbHeight"].toInt());
        }
        return bySize;
    };
    const QString script = "menu View>Thumbnails\nmenu View>Thumbnail Size>Large\nwait-idle\n" + StateLine("large") +
                           "\nmenu View>Thumbnail Size>Huge\nwait-idle\n" + StateLine("huge");
    for (int run = 0; run < 2; ++run) {
        Result r = Run(Script(script), Desktop({pic}));
        ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
        auto large = sizes("large"), huge = sizes("huge");
        EXPECT_EQ(large["wide.jpg"], "192x144") << run;
        EXPECT_EQ(large["tall.jpg"], "144x192") << run;
        EXPECT_EQ(large["tiny.jpg"], "120x90") << run;
        EXPECT_EQ(huge["wide.jpg"], "256x192") << run;
        EXPECT_EQ(huge["tall.jpg"], "192x256") << run;
        EXPECT_EQ(huge["tiny.jpg"], "120x90") << run;
    }
    Result r = Run(Script("menu View>Thumbnails\nwait-idle\n" + StateLine("device")), {pic});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(sizes("device")["wide.jpg"], "50x37");
    EXPECT_EQ(sizes("device")["tall.jpg"], "37x50");

    // On a screen of twice the pixels the thumbnails have twice the pixels; the device still 50.
    environmentOverrides.push_back({QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2")});
    r = Run(Script("menu View>Thumbnails\nmenu View>Thumbnail Size>Large\nwait-idle\n" + StateLine("double")),
            Desktop({pic}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(sizes("double")["wide.jpg"], "384x288");
    r = Run(Script("menu View>Thumbnails\nwait-idle\n" + StateLine("device")), {pic});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(sizes("device")["wide.jpg"], "50x37");
}

// Thumbnails beyond their memory: only a window of pictures around the cells on screen holds them
// while the grid goes from one end to the other, and the first screen, shown again, has its
// thumbnails back from the cache before anything waits for the workers.
TEST_F(DesktopViewsRunTest, TheThumbnailsHeldStayWithinTheirMemory) {
    Pictures(99);
    const QString pic = box.Host("Many/p00.jpg");
    // 40 thumbnails of 256 pixels.
    environmentOverrides.push_back({QStringLiteral("ORVANEL_THUMBNAIL_MEMORY"), QString::number(40 * (768 * 256 + 128))});
    Result r = Run(Script("menu View>Thumbnails\nmenu View>Thumbnail Size>Huge\nwait-idle\n" + StateLine("top") +
                          "\nscroll bottom\nwait-idle\n" + StateLine("end") + "\nscroll top\n" + StateLine("back") + "\nwait-idle\n" + StateLine("again")),
                   Desktop({pic}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const auto held = [&](const char* name) { return State(name)["thumbnailsHeld"].toObject(); };
    EXPECT_EQ(held("top")["window"].toArray(), Ints({0, 40}));
    EXPECT_EQ(held("end")["window"].toArray(), Ints({59, 99}));
    EXPECT_EQ(held("top")["budget"].toDouble(), 40.0 * (768 * 256 + 128));
    for (const char* name : {"top", "end", "back", "again"}) {
        if (name != std::string("back")) EXPECT_GE(held(name)["count"].toInt(), 36) << name;
        // The window, and the current picture, decoded.
        EXPECT_LE(held(name)["count"].toInt(), 41) << name;
        EXPECT_GT(held(name)["bytes"].toDouble(), 0) << name;
    }
    const QJsonArray end = State("end")["pictures"].toArray(), back = State("back")["pictures"].toArray();
    EXPECT_FALSE(end[10].toObject()["thumbnailLoaded"].toBool());
    EXPECT_EQ(end[10].toObject()["thumbWidth"].toInt(), 0);
    EXPECT_EQ(end[10].toObject()["sourceWidth"].toInt(), 64);
    const QJsonObject v = View(State("back"));
    const int shown = v["columns"].toInt() * (600 / v["cell"].toArray()[1].toInt() + 1);
    for (int i = 0; i < shown; ++i) EXPECT_TRUE(back[i].toObject()["thumbnailLoaded"].toBool()) << i;
    // The pictures the window never reached were never decoded; those taken back were not again.
    EXPECT_EQ(State("end")["thumbnailsMade"].toObject()["decoded"].toInt(), 80);
    EXPECT_EQ(State("back")["thumbnailsMade"].toObject()["decoded"].toInt(), 80);
    EXPECT_EQ(State("again")["thumbnailsMade"].toObject()["decoded"].toInt(), 80);
}

TEST_F(DesktopViewsRunTest, GridKeysClicksAndDoubleClicks) {
    Pictures(10);
    const QString pic = box.Host("Many/p00.jpg");
    // Medium on 1280 pixels: nine columns, the tenth picture alone on the second row.
    Result r = Run(Script("wait-idle\nmenu View>Thumbnails\n" + StateLine("grid")), Desktop({pic}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject grid = State("grid");
    ASSERT_EQ(View(grid)["columns"].toInt(), 9);
    const QString keys = "key right\n" + StateLine("right") + "\nkey down\n" + StateLine("down") + "\nkey up\nkey end\n" +
                         StateLine("end") + "\nkey home\n" + StateLine("home") + "\nkey pagedown\n" + StateLine("page");
    const QString clicks = AtCell("tap", grid, 2, "ctrl") + "\n" + StateLine("ctrl") + "\n" + AtCell("tap", grid, 5, "shift") +
                           "\n" + StateLine("shift") + "\n" + AtCell("tap", grid, 3, "ctrl") + "\n" + StateLine("toggled") +
                           // right of the last column, and below the last picture of the second row
                           "\ntap 1270 20\n" + AtCell("tap", grid, 14) + "\n" + StateLine("nothing") + "\n" +
                           AtCell("dblclick", grid, 4) + "\n" + StateLine("opened") +
                           "\nmenu View>Thumbnails\nkey left\nkey enter\n" + StateLine("entered");
    r = Run(Script("wait-idle\nmenu View>Thumbnails\n" + keys + "\nkey home\n" + clicks), Desktop({pic}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const std::pair<const char*, int> moves[] = {{"right", 1}, {"down", 9}, {"end", 9}, {"home", 0}, {"page", 9}};
    for (const auto& [name, current] : moves) {
        EXPECT_EQ(State(name)["current"].toInt(), current) << name;
        EXPECT_EQ(State(name)["selected"].toArray(), Ints({current})) << name;
    }
    EXPECT_EQ(State("ctrl")["selected"].toArray(), Ints({0, 2}));
    EXPECT_EQ(State("ctrl")["current"].toInt(), 2);
    EXPECT_EQ(State("shift")["selected"].toArray(), Ints({2, 3, 4, 5}));
    EXPECT_EQ(State("toggled")["selected"].toArray(), Ints({2, 4, 5}));
    EXPECT_EQ(State("nothing")["selected"].toArray(), Ints({2, 4, 5}));
    EXPECT_EQ(State("nothing")["current"].toInt(), 3);
    EXPECT_EQ(State("opened")["viewMode"].toInt(), 32809);
    EXPECT_EQ(State("opened")["current"].toInt(), 4);
    EXPECT_EQ(State("entered")["viewMode"].toInt(), 32809);
    EXPECT_EQ(State("entered")["current"].toInt(), 3);
}

// The checked items of the View menu that set a zoom (its Zoom sub-menu included).
QStringList CheckedZoomItems(const QJsonObject& state) {
    static const QList<int> zoomCommands{32780, 32781, 32782, 32783, 32784, 32785, 32786};
    QStringList checked;
    std::function<void(const QJsonArray&)> walk = [&](const QJsonArray& items) {
        for (const auto& i : items) {
            const QJsonObject item = i.toObject();
            if (item["checked"].toBool() && zoomCommands.contains(item["command"].toInt())) checked << item["text"].toString();
            walk(item["items"].toArray());
        }
    };
    for (const auto& m : state["menuBar"].toArray())
        if (m.toObject()["title"].toString() == "View") walk(m.toObject()["items"].toArray());
    return checked;
}

TEST_F(DesktopViewsRunTest, ThePictureFitsAboveTheStripAndZoomsWithinItsLimits) {
    box.WriteJpeg(QStringLiteral("Big/big.jpg"), 1200, 900);
    const QString script = "wait-idle\n" + StateLine("fit") + "\nmenu View>Mini Strip\nwait-idle\n" + StateLine("mini") +
                           "\nmenu View>Film Strip\nmenu View>Actual Size\n" + StateLine("actual") +
                           "\nwheel 300 100 40 ctrl\n" + StateLine("in") + "\nkey ctrl+minus\n" + StateLine("minus") +
                           "\nwheel 300 100 -80 ctrl\n" + StateLine("out");
    const Result r = Run(Script(script), Desktop({QStringLiteral("--window"), QStringLiteral("600x400"), box.Host("Big/big.jpg")}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    for (const char* name : {"fit", "mini"}) {
        SCOPED_TRACE(name);
        const QJsonObject v = View(State(name));
        const QJsonArray picture = v["pictureRect"].toArray(), strip = v["stripRect"].toArray();
        ASSERT_EQ(picture.size(), 4);
        ASSERT_EQ(strip.size(), 4);
        // The height is the limit: the picture fills the rows above the strip, none under it.
        EXPECT_EQ(picture[1].toInt() + picture[3].toInt(), strip[1].toInt());
        EXPECT_GE(strip[3].toInt(), 48);
        EXPECT_NEAR(v["zoomPercent"].toDouble(), 100.0 * strip[1].toInt() / 900, 0.5);
    }
    // The on-screen information tells the size as drawn: the picture's and the zoom it is shown at.
    for (const char* name : {"fit", "actual", "in", "out"}) {
        const QJsonObject v = View(State(name));
        EXPECT_EQ(v["infoSize"].toString(), QStringLiteral("1200x900 at %1 %").arg(std::lround(v["zoomPercent"].toDouble()))) << name;
    }
    // Actual Size keeps the picture's centre under the view's centre.
    const QJsonObject actual = State("actual");
    const QJsonArray strip = View(actual)["stripRect"].toArray();
    EXPECT_EQ(View(actual)["zoomPercent"].toDouble(), 100.0);
    // Within the picture pixels one view pixel covered at the fit before.
    EXPECT_NEAR(actual["panX"].toInt(), 600 - strip[2].toInt() / 2, 4);
    EXPECT_NEAR(actual["panY"].toInt(), 450 - strip[1].toInt() / 2, 4);
    EXPECT_DOUBLE_EQ(View(State("in"))["zoomPercent"].toDouble(), 1600.0);
    // The menu marks the zoom in use, and none after a wheel zoom.
    EXPECT_EQ(CheckedZoomItems(actual), QStringList{"Actual Size"});
    EXPECT_EQ(CheckedZoomItems(State("in")), QStringList());
    EXPECT_NEAR(View(State("minus"))["zoomPercent"].toDouble(), 1600.0 * 0.8333333, 0.01);
    EXPECT_NEAR(View(State("out"))["zoomPercent"].toDouble(), 5.0, 1e-4);
}

// The middle of an organizer row as a state's listRows give it.
QString AtRow(const QString& verb, const QJsonObject& state, int row, const QString& more = {}) {
    for (const auto& r : state["listRows"].toArray()) {
        const QJsonArray a = r.toArray();
        if (a[0].toInt() == row)
            return QStringLiteral("%1 %2 %3 %4").arg(verb).arg(a[1].toInt() + 20).arg(a[2].toInt() + a[4].toInt() / 2).arg(more).trimmed();
    }
    return QStringLiteral("# no row %1").arg(row);
}

TEST_F(DesktopViewsRunTest, TheOrganizerSelectsAsDesktopListsDo) {
    Pictures(6);
    const QString pic = box.Host("Many/p00.jpg");
    Result r = Run(Script("wait-idle\nmenu View>Organizer\n" + StateLine("list") + "\nresize 420 320\n" + StateLine("narrow")),
                   Desktop({pic}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject list = State("list");
    // Name, Folder, Sel, Date and Rating share the width, in a narrow window too; the name takes what
    // the others leave, more than the folder.
    for (const auto& [name, width] : {std::pair{"list", 1280}, std::pair{"narrow", 420}}) {
        SCOPED_TRACE(name);
        const QJsonArray header = State(name)["listHeader"].toArray();
        ASSERT_EQ(header.size(), 5);
        int right = 0;
        for (const auto& h : header) right = std::max(right, h.toArray()[1].toInt() + h.toArray()[3].toInt());
        EXPECT_GE(right, width - 20);
        EXPECT_LE(right, width);
        EXPECT_GT(header[0].toArray()[3].toInt(), header[1].toArray()[3].toInt());
    }

    const QString script = AtRow("tap", list, 1) + "\n" + StateLine("click") + "\n" + AtRow("tap", list, 3, "ctrl") + "\n" +
                           StateLine("ctrl") + "\n" + AtRow("tap", list, 5, "shift") + "\n" + StateLine("shift") +
                           "\nkey ctrl+a\n" + StateLine("all") + "\nkey down\n" + StateLine("down") +
                           "\nkey up\nkey shift+up\nkey shift+up\n" + StateLine("up") + "\nkey space\n" +
                           StateLine("space") + "\nanswer 32802\n" + AtRow("hold", list, 0) + "\n" +
                           StateLine("menu") + "\nanswer 32802\n" + AtRow("tap", list, 0, "right") + "\n" + StateLine("right") +
                           "\n" + AtRow("dblclick", list, 2) + "\n" + StateLine("opened");
    // The first start asked its question already: no leading answer, which the menu would meet first.
    r = Run("wait-idle\nmenu View>Organizer\n" + script + "\nquit\n", Desktop({pic}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const std::pair<const char*, QJsonArray> selections[] = {
        {"click", Ints({1})},       {"ctrl", Ints({1, 3})}, {"shift", Ints({3, 4, 5})}, {"all", Ints({0, 1, 2, 3, 4, 5})},
        {"down", Ints({5})},        {"up", Ints({2, 3, 4})}, {"space", Ints({3, 4})},
    };
    for (const auto& [name, selected] : selections) EXPECT_EQ(State(name)["selected"].toArray(), selected) << name;
    const std::pair<const char*, int> currents[] = {{"click", 1}, {"ctrl", 3}, {"shift", 5}, {"down", 5}, {"up", 2}};
    for (const auto& [name, current] : currents) EXPECT_EQ(State(name)["current"].toInt(), current) << name;
    // A press held on a row outside the selection selects it alone and offers the file commands:
    // Remove Selected took it out of the album.
    EXPECT_EQ(Names(State("menu")), (QStringList{"p01.jpg", "p02.jpg", "p03.jpg", "p04.jpg", "p05.jpg"}));
    // The right button does the same at once.
    EXPECT_EQ(Names(State("right")), (QStringList{"p02.jpg", "p03.jpg", "p04.jpg", "p05.jpg"}));
    EXPECT_EQ(State("opened")["viewMode"].toInt(), 32809);
    EXPECT_EQ(State("opened")["current"].toInt(), 2);
}

// Dragging rows of the organizer gives a file manager their files: the whole selection from a selected
// row, which stays selected, else the row alone; a press on a selected row that does not move selects it
// alone. The device's drag selects a range and gives nothing.
TEST_F(DesktopViewsRunTest, DraggingOrganizerRowsGivesTheirFiles) {
    Pictures(4);
    const QString pic = box.Host("Many/p00.jpg");
    Result r = Run(Script("wait-idle\nmenu View>Organizer\n" + StateLine("list")), Desktop({pic}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject list = State("list");
    const QString script = AtRow("tap", list, 1) + "\n" + AtRow("tap", list, 3, "ctrl") + "\n" +
                           AtRow("drag", list, 3, "300 400") + "\n" + StateLine("selected") + "\n" +
                           AtRow("drag", list, 0, "300 400") + "\n" + StateLine("alone") + "\n" +
                           AtRow("tap", list, 2, "ctrl") + "\n" + AtRow("tap", list, 2) + "\n" + StateLine("tapped");
    r = Run("wait-idle\nmenu View>Organizer\n" + script + "\nquit\n", Desktop({pic}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const auto files = [&](std::initializer_list<const char*> names) {
        QJsonArray a;
        for (const char* n : names) a.append(box.Host(QStringLiteral("Many/%1").arg(QLatin1String(n))));
        return a;
    };
    EXPECT_EQ(State("selected")["dragOut"].toArray(), files({"p01.jpg", "p03.jpg"}));
    EXPECT_EQ(State("selected")["selected"].toArray(), Ints({1, 3}));
    EXPECT_EQ(State("alone")["dragOut"].toArray(), files({"p00.jpg"}));
    EXPECT_EQ(State("alone")["selected"].toArray(), Ints({0}));
    EXPECT_EQ(State("alone")["current"].toInt(), 0);
    EXPECT_EQ(State("tapped")["selected"].toArray(), Ints({2}));

    r = Run("wait-idle\nmenu View>Organizer\n" + AtRow("drag", list, 0, "100 60") + "\n" + StateLine("device") + "\nquit\n",
            {QStringLiteral("--presentation"), QStringLiteral("device"), pic});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(State("device")["dragOut"].toArray(), QJsonArray());
    EXPECT_GT(State("device")["selected"].toArray().size(), 1);
}

// The device's on-screen size stays the picture's alone.
TEST_F(DesktopViewsRunTest, TheDevicesOnScreenSizeIsThePicturesAlone) {
    box.WriteJpeg(QStringLiteral("Big/big.jpg"), 1200, 900);
    const Result r = Run(Script("wait-idle\n" + StateLine("fit")), {QStringLiteral("--presentation"), QStringLiteral("device"), box.Host("Big/big.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(View(State("fit"))["infoSize"].toString(), "1200x900");
}

// The strip's current cell carries a frame of one colour, not the device's thin orange line, and the
// frame moves with the current picture.
TEST_F(DesktopViewsRunTest, TheStripMarksTheCurrentCellPlainly) {
    Pictures(3);
    const QString first = box.Host("first.png"), second = box.Host("second.png");
    const Result r = Run(Script("wait-idle\nshot " + first + "\nkey right\nwait-idle\nshot " + second), Desktop({box.Host("Many/p00.jpg")}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QImage a = QImage(first).convertToFormat(QImage::Format_RGB32), b = QImage(second).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(a.size(), b.size());
    // Below the picture area and above the status line: the band's first cells.
    QMap<QRgb, int> leftMark;
    int movedRight = 0;
    for (int y = a.height() - 100; y < a.height() - 22; ++y)
        for (int x = 0; x < 140; ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) continue;
            if (x < 64) ++leftMark[a.pixel(x, y)];
            else ++movedRight;
        }
    ASSERT_EQ(leftMark.size(), 1) << "one colour frames the current cell";
    EXPECT_GE(leftMark.first(), 2 * 2 * (48 + 36)) << "two pixels thick round a 64x48 picture's thumbnail";
    EXPECT_NE(leftMark.firstKey(), qRgb(255, 130, 70));
    EXPECT_GE(movedRight, leftMark.first()) << "the frame is round the second cell now";
}

TEST_F(DesktopViewsRunTest, FullScreenShowsOnlyThePictureAndTheStripOnlyAtTheBottomEdge) {
    box.WriteJpeg(QStringLiteral("Big/wide.jpg"), 2000, 1000);
    box.SetScreen(1600, 900);
    const QString script = "wait-idle\nkey f11\nwait-idle\n" + StateLine("full") + "\nmove 300 100\n" + StateLine("away") +
                           "\nmove 300 899\n" + StateLine("edge") + "\nmove 300 100\nwait 2300\n" + StateLine("gone") +
                           "\nkey escape\nwait-idle\n" + StateLine("back");
    const Result r = Run(Script(script), Desktop({box.Host("Big/wide.jpg")}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject full = State("full");
    ASSERT_TRUE(full["window"].toObject()["fullScreen"].toBool());
    const QJsonArray screen = full["window"].toObject()["screen"].toArray();
    ASSERT_EQ(screen, Ints({0, 0, 1600, 900}));
    // The view is the whole screen: the picture fits its width, no bar above or below it.
    EXPECT_EQ(View(full)["pictureRect"].toArray()[2].toInt(), screen[2].toInt());
    EXPECT_EQ(View(full)["pictureRect"].toArray()[1].toInt() * 2 + View(full)["pictureRect"].toArray()[3].toInt(),
              screen[3].toInt());
    EXPECT_TRUE(View(full)["stripRect"].isNull());
    // No menu bar, tool bar or status line while it lasts; they come back after.
    const auto bars = [&](const char* name) {
        const QJsonObject b = State(name)["window"].toObject()["bars"].toObject();
        return QStringList{b["menuBar"].toBool() ? "menu" : "", b["toolBar"].toBool() ? "tool" : "",
                           b["statusLine"].toBool() ? "status" : ""}.join(' ').trimmed();
    };
    EXPECT_EQ(bars("full"), "");
    EXPECT_EQ(bars("gone"), "");
    EXPECT_EQ(bars("back"), "menu tool status");
    // The pointer hides once it has kept still for 2 s, and shows again when it moves.
    const auto pointerHidden = [&](const char* name) { return State(name)["window"].toObject()["pointerHidden"].toBool(); };
    EXPECT_FALSE(pointerHidden("away"));
    EXPECT_TRUE(pointerHidden("gone"));
    EXPECT_FALSE(pointerHidden("back"));
    EXPECT_TRUE(View(State("away"))["stripRect"].isNull());
    EXPECT_FALSE(View(State("edge"))["stripRect"].isNull());
    EXPECT_TRUE(View(State("gone"))["stripRect"].isNull());
    const QJsonObject back = State("back");
    EXPECT_FALSE(back["window"].toObject()["fullScreen"].toBool());
    EXPECT_FALSE(View(back)["stripRect"].isNull());
    EXPECT_LT(View(back)["pictureRect"].toArray()[2].toInt(), screen[2].toInt());
}

// A folder lists by name as people read it, whatever the type, and Sort By Name keeps that order;
// the device lists it type by type.
TEST_F(DesktopViewsRunTest, FoldersAreInNaturalNameOrder) {
    for (const char* name : {"IMG_10.jpg", "IMG_9.jpeg", "img_2.jpg", "IMG_1.jpg"})
        box.WriteJpeg(QStringLiteral("Mixed/%1").arg(QLatin1String(name)), 16, 12);
    const QString folder = box.Host("Mixed");
    Result r = Run(Script("wait-idle\n" + StateLine("opened") + "\nmenu View>Sort By>Path\nmenu View>Sort By>Name\n" +
                          StateLine("sorted")),
                   Desktop({folder}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QStringList natural{"IMG_1.jpg", "img_2.jpg", "IMG_9.jpeg", "IMG_10.jpg"};
    EXPECT_EQ(Names(State("opened")), natural);
    EXPECT_EQ(Names(State("sorted")), natural);
    r = Run("wait-idle\n" + StateLine("device") + "\nquit\n", {folder});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(Names(State("device")).last(), "IMG_9.jpeg");
}

// The history's slide indexes of a state's slide show.
QList<int> ShownSlides(const QJsonObject& state) {
    QList<int> shown;
    for (const auto& h : state["slideShow"].toObject()["history"].toArray()) shown << h.toObject()["index"].toInt();
    return shown;
}

TEST_F(DesktopViewsRunTest, SlideShowKeysPauseStepAndEndAndTheOrderCanBeRandom) {
    Pictures(6);
    const QString pic = box.Host("Many/p00.jpg");
    Result r = Run(Script("wait-idle\nmenu View>Slide Show\nkey space\n" + StateLine("paused") +
                          "\nkey right\nkey right\nkey left\nkey space\n" + StateLine("stepped") + "\nkey escape\n" +
                          StateLine("ended") + "\nmenu View>Slide Show Order>Random\nmenu View>Slide Show\n" +
                          "key right\nkey right\nkey right\nkey right\nkey right\nkey right\n" + StateLine("random")),
                   Desktop({pic}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_TRUE(State("paused")["slideShow"].toObject()["paused"].toBool());
    const QJsonObject stepped = State("stepped")["slideShow"].toObject();
    EXPECT_TRUE(stepped["running"].toBool());
    EXPECT_FALSE(stepped["paused"].toBool());
    EXPECT_EQ(stepped["index"].toInt(), 1);
    EXPECT_EQ(ShownSlides(State("stepped")), (QList<int>{0, 1, 2, 1}));
    EXPECT_FALSE(State("ended")["slideShow"].toObject()["running"].toBool());
    // Each picture once, in some order; a step past the last one stays on it.
    QList<int> shown = ShownSlides(State("random"));
    ASSERT_EQ(shown.size(), 6);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (QList<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(State("random")["slideShow"].toObject()["running"].toBool());
}

// The digits rate the slide shown, not the current picture, and the show goes on; one rated below
// View > Show Only Rated leaves the views as the show ends.
TEST_F(DesktopViewsRunTest, SlideShowDigitsRateTheSlideShown) {
    Pictures(3);
    const Result r = Run(Script("wait-idle\nmenu View>Slide Show\nkey space\nkey right\nkey 4\n" + StateLine("rated") +
                                "\nkey escape\nkey 2\nmenu View>Show Only Rated>1 Star or More\nmenu View>Slide Show\nkey space\n"
                                "key right\nkey 0\n" + StateLine("below") + "\nkey escape\n" + StateLine("ended")),
                         Desktop({box.Host("Many/p00.jpg")}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject s = State("rated");
    EXPECT_TRUE(s["slideShow"].toObject()["running"].toBool());
    const QJsonArray pictures = s["pictures"].toArray();
    EXPECT_EQ(pictures[0].toObject()["rating"].toInt(), 0);
    EXPECT_EQ(pictures[1].toObject()["rating"].toInt(), 4);
    EXPECT_EQ(s["current"].toInt(), 0);
    EXPECT_TRUE(State("below")["slideShow"].toObject()["running"].toBool());
    EXPECT_EQ(State("ended")["filter"].toObject()["setAside"].toArray(), (QJsonArray{"p01.jpg", "p02.jpg"}));
    const auto data = ReadCameraData(box.Host("Many/p00.jpg").toStdString());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->rating, 2);
}

// The desktop's band has corner handles that resize it and an inside that moves it; Enter crops.
TEST_F(DesktopViewsRunTest, TheCropBandResizesMovesAndCropsWithEnter) {
    box.WriteJpeg(QStringLiteral("Big/big.jpg"), 1600, 1200);
    const QString script = "wait-idle\nmenu View>Edit Mode\nwait-idle\ncommand 32882\ndrag 300 100 500 250\n" +
                           StateLine("drawn") + "\ndrag 500 250 540 280\n" + StateLine("resized") + "\ndrag 400 150 410 160\n" +
                           StateLine("moved") + "\nkey enter\nwait-idle\n" + StateLine("cropped");
    const Result r = Run(Script(script), Desktop({box.Host("Big/big.jpg")}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(State("drawn")["crop"].toObject()["rect"].toArray(), Ints({300, 100, 500, 250}));
    EXPECT_EQ(State("drawn")["status"].toString(), "Drag to choose the part to keep; Enter crops");
    EXPECT_EQ(State("resized")["crop"].toObject()["rect"].toArray(), Ints({300, 100, 540, 280}));
    EXPECT_EQ(State("moved")["crop"].toObject()["rect"].toArray(), Ints({310, 110, 550, 290}));
    const QJsonObject cropped = State("cropped");
    EXPECT_FALSE(cropped["crop"].toObject()["mode"].toBool());
    EXPECT_NE(cropped["status"].toString(), "Drag to choose the part to keep; Enter crops");
    const double zoom = State("moved")["zoomFactor"].toDouble();
    const QJsonObject picture = cropped["pictures"].toArray()[0].toObject();
    EXPECT_NEAR(picture["width"].toInt() * zoom, 240, 3);
    EXPECT_NEAR(picture["height"].toInt() * zoom, 180, 3);
}

}  // namespace

namespace {

// What a file manager drops on the window joins the album: a folder's pictures and a loose picture,
// the first new one current.
TEST_F(DesktopViewsRunTest, DroppedFoldersAndPicturesJoinTheAlbum) {
    Pictures(2);
    box.WriteJpeg(QStringLiteral("Other/o1.jpg"), 20, 20);
    box.WriteJpeg(QStringLiteral("Other/o2.jpg"), 20, 20);
    box.WriteJpeg(QStringLiteral("Loose/l1.jpg"), 20, 20);
    const QString script = "wait-idle\ndrop " + box.Host("Other") + " " + box.Host("Loose/l1.jpg") + "\nwait-idle\n" + StateLine("dropped");
    const Result r = Run(Script(script), Desktop({box.Host("Many/p00.jpg")}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject dropped = State("dropped");
    EXPECT_EQ(Names(dropped), QStringList({"p00.jpg", "p01.jpg", "o1.jpg", "o2.jpg", "l1.jpg"}));
    EXPECT_EQ(dropped["current"].toInt(), 2);
}

}  // namespace

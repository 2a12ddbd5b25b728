#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <filesystem>

#include "AppFixture.h"
#include "ScriptedRun.h"
#include "album/OvViewDoc.h"
#include "app/startup/HandOver.h"
#include "platform/registry/Registry.h"
#include "settings/Settings.h"
#include "support/TestSupport.h"

namespace {

TEST_F(ScriptedRunTest, StartsOnAPicturesFolder) {
    box.WriteJpeg(QStringLiteral("Trip/img1.jpg"), 40, 30);
    box.WriteJpeg(QStringLiteral("Trip/img5.jpg"), 40, 30);
    box.WriteJpeg(QStringLiteral("Trip/Sub/deep.jpg"), 40, 30);
    // The argument is a host path to one picture, not to its folder.
    const Result r = Run(Script(QStringLiteral("wait-idle\n") + StateLine("a")), {box.Host("Trip/img5.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject s = State("a");
    // Both pictures of the folder are in the album and the one in Sub is not, so a start on a
    // picture does not go into subfolders. The picture named is the current one, at index 1.
    EXPECT_EQ(Names(s), (QStringList{"img1.jpg", "img5.jpg"}));
    EXPECT_EQ(s["current"].toInt(), 1);
    EXPECT_EQ(s["viewMode"].toInt(), 32809);
    EXPECT_EQ(s["viewWidth"].toInt(), 240);
    EXPECT_EQ(s["toolbar"].toString(), "stripBar");
    EXPECT_EQ(s["albumPath"].toString(), "");
    EXPECT_EQ(s["selected"].toArray(), QJsonArray{1});
    // The idle work made every thumbnail and decoded the neighbour.
    for (const auto& p : s["pictures"].toArray()) EXPECT_TRUE(p.toObject()["thumbnailLoaded"].toBool());
    EXPECT_TRUE(s["pictures"].toArray()[0].toObject()["loaded"].toBool());
    // The sandbox is new for each test, so this is a first start, which the program reports on its
    // error output.
    EXPECT_TRUE(r.errors.contains("for the first time")) << r.errors.toStdString();
}

TEST_F(ScriptedRunTest, StartsOnAnAlbumOrAsWithoutArgument) {
    box.WriteJpeg(QStringLiteral("P/a.jpg"), 20, 20);
    box.WriteJpeg(QStringLiteral("P/b.jpg"), 20, 20);
    {
        // The album is written by the test itself, with the same document class the program uses.
        // The block ends the document before the program opens the file.
        COvViewDoc album;
        album.AddFolder(QStringLiteral("\\P"), false);
        ASSERT_TRUE(album.OnSaveDocument(QStringLiteral("\\Trip.ALB")));
    }
    QFile::copy(box.Host("Trip.ALB"), box.Host("trip.alb"));
    QFile::copy(box.Host("P/a.jpg"), box.Host("outside.jpg"));
    struct Case {
        QStringList args;
        int pictures;
        const char* albumPath;
        bool hasAlbum;
    } cases[] = {
        {{box.Host("trip.alb")}, 2, "\\trip.alb", true},
        {{box.Host("Trip.ALB")}, 2, "\\Trip.ALB", true},  // the ending's letter case does not matter
        {{box.Host("missing.alb")}, 0, "", false},        // reported, then as without argument
        {{"/"}, 0, "", false},  // outside the device root: the bare "" of no argument
        {{}, 0, "", false},
    };
    // Each run gets a dump of its own, so a run that wrote none cannot pass with the dump of the
    // run before.
    int n = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("c%1").arg(n++);
        const Result r = Run(Script(StateLine(name)), c.args);
        ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
        const QJsonObject s = State(name);
        EXPECT_EQ(s["hasAlbum"].toBool(), c.hasAlbum) << name.toStdString();
        EXPECT_EQ(s["pictureCount"].toInt(), c.pictures) << name.toStdString();
        EXPECT_EQ(s["albumPath"].toString(), QString::fromUtf8(c.albumPath)) << name.toStdString();
        if (!c.hasAlbum) {
            // Without an album the program turns to the chooser, and the error output tells that
            // it was closed again.
            EXPECT_TRUE(r.errors.contains("album chooser: closed")) << r.errors.toStdString();
        }
    }
}

TEST_F(ScriptedRunTest, WithoutArgumentTheChooserOpensTheAlbum) {
    box.WriteJpeg(QStringLiteral("P/a.jpg"), 20, 20);
    {
        COvViewDoc album;
        album.AddFolder(QStringLiteral("\\P"), false);
        ASSERT_TRUE(album.OnSaveDocument(QStringLiteral("\\p.alb")));
    }
    // Both leading answers are there before start-up: the first-run question, then the chooser that
    // the welcome screen's "Open an existing picture album" shows.
    const Result r = Run(QStringLiteral("answer ok\nanswer %1\ndialog press 1010\n%2\nquit\n")
                             .arg(box.Host("p.alb"), StateLine("c")));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains("for the first time")) << r.errors.toStdString();
    // The answer was a host path; the program reports the album by its device path.
    EXPECT_EQ(State("c")["albumPath"].toString(), "\\p.alb");
    EXPECT_EQ(State("c")["pictureCount"].toInt(), 1);
}

TEST_F(ScriptedRunTest, StartsAtTheRememberedSizeAndEndsAtExit) {
    SixPictures();
    {
        // The test and the child program use the same settings store in the sandbox, so values
        // written here are what the program finds at its start. The key goes out of scope before
        // the run.
        platform::registry::Key key;
        ASSERT_TRUE(key.Create(platform::registry::Root::HKEY_LOCAL_MACHINE, Settings::kKeyPath));
        ASSERT_TRUE(key.SetNumber(QStringLiteral("MainWindowWidth"), 320));
        ASSERT_TRUE(key.SetNumber(QStringLiteral("MainWindowHeight"), 400));
    }
    // Exit ends a script like its end does.
    const Result r = Run(Script(StateLine("big") + "\ncommand 32798\nwait 5000\n" + StateLine("never")),
                         {box.Host("Six/p0.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(State("big")["viewWidth"].toInt(), 320);
    // The toolbar takes 24 of the 400, and 26 more are taken even without it, as the shot test
    // shows with 294 and 268. That leaves 350 for the view.
    EXPECT_EQ(State("big")["viewHeight"].toInt(), 400 - 26 - 24);
    // The line for this dump stands after Exit and a wait of five seconds. A file would mean that
    // the script went on after Exit.
    EXPECT_FALSE(QFile::exists(StateFile("never")));
}

TEST_F(ScriptedRunTest, StripJumpsKeysAndZoomThroughTheWindow) {
    SixPictures();
    // The placeholders are filled by number, not by place: %5 comes first in the script and takes
    // the last argument, the dump j0.
    const QString script =
        Script(QStringLiteral("command 32782\n"
                              "key up\nkey up\n%5\n"
                              "command 32850\nwait-idle\n%1\n"                 // Skip Forward at 3 of 6
                              "command 32843\ncommand 32849\nwait-idle\n%2\n"  // wrap, then Skip Back at 0
                              "key left\n%3\n"
                              "command 32848\nwait-idle\nkey down\n%4")
                   .arg(StateLine("j1"), StateLine("j2"), StateLine("j3"), StateLine("j4"), StateLine("j0")));
    const Result r = Run(script, {box.Host("Six/p3.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    // Skip Forward from index 3 stops at 5, the last of six, instead of running past the end.
    EXPECT_EQ(State("j1")["current"].toInt(), 5);
    // Two presses of the Up key at a step of 1.2 give 1.2 x 1.2 = 1.44, while the current picture
    // stays at 3.
    EXPECT_NEAR(State("j0")["zoomFactor"].toDouble(), 1.44, 1e-5);
    EXPECT_EQ(State("j0")["current"].toInt(), 3);
    // Going on from 5 wraps to 0, and Skip Back at 0 stays there.
    EXPECT_EQ(State("j2")["current"].toInt(), 0);
    // The Left key at index 0 wraps the other way, to the last picture.
    EXPECT_EQ(State("j3")["current"].toInt(), 5);
    EXPECT_EQ(State("j4")["current"].toInt(), 0);
}

// A glide, or a jump still waiting out its pause, ends at its target before a key or a command acts:
// End then Left at once is the last but one; a glide that outlives its view would reset the
// organizer's selection at its end, and Delete would take the wrong picture.
TEST_F(ScriptedRunTest, AGlideEndsAtItsTargetBeforeTheNextKeyOrCommand) {
    for (int i = 0; i < 20; ++i) box.WriteJpeg(QStringLiteral("A/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), 32, 24);
    const Result r = Run(Script(QStringLiteral("wait-idle\nkey end\nkey left\nwait-idle\n%1\n"
                                               "key home\nkey right\nwait-idle\n%2\n"
                                               "command 32851\nwait 250\ncommand 32812\nselect 2 3\nwait 1000\n"
                                               "answer ok\ncommand 32795\nwait-idle\n%3")
                                    .arg(StateLine("end"), StateLine("home"), StateLine("del"))),
                         {box.Host("A/p00.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(State("end")["current"].toInt(), 18);
    EXPECT_EQ(State("home")["current"].toInt(), 1);
    const QStringList names = Names(State("del"));
    EXPECT_EQ(names.size(), 18);
    EXPECT_FALSE(names.contains("p02.jpg"));
    EXPECT_FALSE(names.contains("p03.jpg"));
    EXPECT_TRUE(names.contains("p19.jpg"));
}

// A sort keeps the picture that was current, wherever it goes.
TEST_F(ScriptedRunTest, SortKeepsTheCurrentPicture) {
    const int sides[] = {64, 8, 32, 16};
    for (int i = 0; i < 4; ++i) box.WriteJpeg(QStringLiteral("A/%1.jpg").arg(QChar('a' + i)), sides[i], sides[i]);
    const Result r = Run(Script(QStringLiteral("wait-idle\ncommand 32812\ncommand 32874\n%1").arg(StateLine("size"))),
                         {box.Host("A/a.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject s = State("size");
    EXPECT_EQ(Names(s), (QStringList{"b.jpg", "d.jpg", "c.jpg", "a.jpg"}));
    EXPECT_EQ(s["current"].toInt(), 3);
    EXPECT_EQ(s["selected"].toArray(), QJsonArray{3});
}

// The organizer opens at the top while the current row fits there, and scrolls only as far as it
// must for one further down, whatever size the list had before it was shown.
TEST_F(ScriptedRunTest, OrganizerOpensScrolledOnlyAsFarAsTheCurrentRowNeeds) {
    for (int i = 0; i < 40; ++i) box.WriteJpeg(QStringLiteral("A/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), 16, 12);
    // Ten rows show, nine of them whole.
    for (const auto& [start, top] : {std::pair{"p05", 0}, std::pair{"p25", 25 - 9 + 1}}) {
        const Result r = Run(Script(QStringLiteral("wait-idle\ncommand 32812\nwait-idle\n%1").arg(StateLine("o"))),
                             {box.Host(QStringLiteral("A/%1.jpg").arg(start))});
        ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
        const QJsonObject s = State("o");
        ASSERT_EQ(s["listRows"].toArray().size(), 10);
        EXPECT_EQ(s["listTop"].toInt(), top) << start;
    }
}

// A fitted zoom fits a turned picture again; a fixed one stays.
TEST_F(ScriptedRunTest, AFitModeRefitsATurnedPicture) {
    box.WriteJpeg(QStringLiteral("A/wide.jpg"), 480, 240);
    const Result r = Run(Script(QStringLiteral("wait-idle\ncommand 32787\n%1\ncommand 32786\ncommand 32788\n%2\n"
                                               "command 32780\ncommand 32787\n%3")
                                    .arg(StateLine("screen"), StateLine("height"), StateLine("fixed"))),
                         {box.Host("A/wide.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject screen = State("screen");
    const double w = screen["viewWidth"].toDouble(), h = screen["viewHeight"].toDouble();
    EXPECT_NEAR(screen["zoomFactor"].toDouble(), std::min({1.0, w / 240, h / 480}), 1e-4);  // now 240 x 480
    EXPECT_NEAR(State("height")["zoomFactor"].toDouble(), std::min(1.0, h / 240), 1e-4);    // 480 x 240 again
    EXPECT_NEAR(State("fixed")["zoomFactor"].toDouble(), 0.5, 1e-6);
}

// Quarter notches, as a touch pad sends them, add up in the grid and the organizer: four make one
// notch, three lines of the grid or three rows of the list.
TEST_F(ScriptedRunTest, TouchPadStepsScrollTheGridAndTheOrganizer) {
    for (int i = 0; i < 40; ++i) box.WriteJpeg(QStringLiteral("A/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), 16, 12);
    const QString quarters = QStringLiteral("wheel 100 100 -0.25\n").repeated(4);
    const Result r = Run(Script(QStringLiteral("wait-idle\ncommand 32811\nwait-idle\n%1%2\ncommand 32812\n%1%3")
                                    .arg(quarters, StateLine("grid"), StateLine("list"))),
                         {box.Host("A/p00.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(State("grid")["thumbScroll"].toInt(), 30);
    EXPECT_EQ(State("list")["listTop"].toInt(), 3);
}

// The Delete key takes what the view shows: the current picture in a picture view, whatever the
// selection; the selection in the organizer. The question says which, and a cancelled one leaves
// the album unmarked.
TEST_F(ScriptedRunTest, DeleteKeyTakesWhatTheViewShows) {
    for (int i = 0; i < 5; ++i) box.WriteJpeg(QStringLiteral("A/p%1.jpg").arg(i), 32, 24);
    const Result r = Run(Script(QStringLiteral("wait-idle\ncommand 32812\nselect 1 3\nanswer cancel\nkey delete\n%1\n"
                                               "command 32809\nselect 1 3\nanswer ok\nkey delete\n%2\n"
                                               "command 32812\nselect 1 3\nanswer ok\nkey delete\n%3")
                                    .arg(StateLine("cancel"), StateLine("strip"), StateLine("list"))),
                         {box.Host("A/p0.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject cancel = State("cancel");
    EXPECT_FALSE(cancel["modified"].toBool());
    EXPECT_EQ(Names(cancel).size(), 5);
    EXPECT_EQ(Names(State("strip")), (QStringList{"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg"}));
    EXPECT_EQ(Names(State("list")), (QStringList{"p1.jpg", "p3.jpg"}));
    EXPECT_TRUE(State("list")["modified"].toBool());
    QStringList questions;
    for (const auto& m : State("list")["messages"].toArray())
        if (m.toObject()["caption"].toString() == "Delete Files") questions << m.toObject()["text"].toString();
    EXPECT_EQ(questions, (QStringList{"Move 2 files to the trash?", "Move \"p0.jpg\" to the trash?",
                                      "Move 2 files to the trash?"}));
}

TEST_F(ScriptedRunTest, ShotIsTheWholeWindowAndSettingsAreWrittenAtTheEnd) {
    SixPictures();
    const QString shot = box.Host("shot.png");
    const Result r =
        Run(Script(QStringLiteral("wait-idle\nshot ") + shot + "\ncommand 32825\n" + StateLine("t")),
            {box.Host("Six/p0.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QImage image(shot);
    // The height of 294 is the view's 268 plus the 26 that remain when the toolbar is off. The
    // shot was taken before command 32825 hid the toolbar, which does not change the size of the
    // window.
    EXPECT_EQ(image.size(), QSize(240, 294));
    EXPECT_EQ(State("t")["viewHeight"].toInt(), 268);
    EXPECT_EQ(State("t")["toolbar"].toString(), "");
    // A value gone from the store comes back at the next exit: the settings are written as the program ends.
    const QString delay = QStringLiteral("Slide Show Delay");
    {
        // The first run has already written its settings. Deleting one value now shows whether the
        // next run writes it again; the block closes the key before that run starts.
        platform::registry::Key key;
        ASSERT_TRUE(key.Create(platform::registry::Root::HKEY_LOCAL_MACHINE, Settings::kKeyPath));
        ASSERT_TRUE(key.DeleteValue(delay));
    }
    // No first answer is given here, because the store exists by now and the question of a first
    // start does not come.
    const Result again = Run(QStringLiteral("quit\n"));
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_FALSE(again.errors.contains("for the first time")) << again.errors.toStdString();
    platform::registry::Key key;
    ASSERT_TRUE(key.Open(platform::registry::Root::HKEY_LOCAL_MACHINE, Settings::kKeyPath));
    uint32_t value = 0;
    EXPECT_TRUE(key.QueryNumber(delay, value));
    // The toolbar switched off in the menu is a choice of that run only: the setting keeps 1 and the
    // next start shows the toolbar.
    value = 0;
    EXPECT_TRUE(key.QueryNumber(QStringLiteral("Show Toolbar"), value));
    // The first run hid the toolbar with command 32825, yet the stored value is still 1.
    EXPECT_EQ(value, 1u);
    const Result third = Run(Script(StateLine("u")), {box.Host("Six/p0.jpg")});
    ASSERT_EQ(third.exitCode, 0) << third.errors.toStdString();
    EXPECT_TRUE(State("u")["showToolbar"].toBool());
    EXPECT_FALSE(State("u")["toolbar"].toString().isEmpty());
}

// On a screen of device pixel ratio 2 the shot has the screen's pixels, and the picture is drawn in
// them: one-pixel stripes shown at 50 % keep every stripe and a hard edge stays hard, where a window
// drawn at scale 1 and enlarged would show grey and a blend.
TEST_F(ScriptedRunTest, AShotOnARatioTwoScreenIsTwiceTheSizeAndSharp) {
    box.SetScreen(1280, 1024, 2);
    QImage picture(480, 200, QImage::Format_RGB32);
    for (int x = 0; x < 480; ++x) {
        const bool white = x < 240 ? x % 2 == 1 : x >= 360;
        for (int y = 0; y < 200; ++y) picture.setPixel(x, y, white ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    QDir().mkpath(box.Host("H"));
    ASSERT_TRUE(picture.save(box.Host("H/edge.png")));
    const QString shot = box.Host("hidpi.png");
    const Result r = Run(Script(QStringLiteral("wait-idle\nshot %1\n%2").arg(shot, StateLine("h"))),
                         {box.Host("H/edge.png")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject s = State("h");
    ASSERT_EQ(s["viewWidth"].toInt(), 240);
    ASSERT_EQ(s["zoomFactor"].toDouble(), 0.5);
    const QImage image(shot);
    ASSERT_EQ(image.size(), QSize(480, 588));
    // The picture's middle row, 100 points down the 268-point view it is centred in.
    const int y = 2 * (268 / 2);
    for (int x = 0; x < 480; ++x) {
        const bool white = x < 240 ? x % 2 == 1 : x >= 360;
        ASSERT_EQ(image.pixel(x, y), white ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) << x;
    }
}

// The organizer and the grid driven through the window: taps reach the list's rows, its headings and
// the scroll bars; a drag can be looked at in the middle.
TEST_F(ScriptedRunTest, OrganizerAndThumbnailsThroughTheWindow) {
    for (int i = 0; i < 24; ++i) box.WriteJpeg(QStringLiteral("Grid/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), 32, 24);
    const QString start = QStringLiteral("command 32825\ncommand 32812\nwait-idle\n");
    Result r = Run(Script(start + StateLine("g0")), {box.Host("Grid/p00.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject g0 = State("g0");
    EXPECT_EQ(g0["viewHeight"].toInt(), 268);
    EXPECT_EQ(g0["listRowCount"].toInt(), 24);
    EXPECT_EQ(g0["listTop"].toInt(), 0);
    EXPECT_EQ(g0["listSortColumn"].toInt(), -1);
    EXPECT_EQ(g0["panel"].toObject()["name"].toString(), "p00.jpg");
    EXPECT_TRUE(g0["panel"].toObject()["size"].toString().startsWith("32x24  "));
    EXPECT_EQ(g0["pictures"].toArray()[0].toObject()["sourceWidth"].toInt(), 32);
    EXPECT_GT(g0["pictures"].toArray()[0].toObject()["fileSize"].toInt(), 0);
    const QJsonArray rows = g0["listRows"].toArray(), header = g0["listHeader"].toArray();
    ASSERT_GT(rows.size(), 8);
    ASSERT_EQ(header.size(), 3);
    auto rowY = [&](int row) {
        const QJsonArray r = rows[row].toArray();
        return r[2].toInt() + r[4].toInt() / 2;
    };
    auto columnX = [&](int column) {
        const QJsonArray h = header[column].toArray();
        return h[1].toInt() + h[3].toInt() / 2;
    };
    const int headerY = header[0].toArray()[4].toInt() / 2;
    auto at = [](int x, int y) { return QStringLiteral("%1 %2").arg(x).arg(y); };

    const QString body =
        start + "press " + at(columnX(0), rowY(2)) + "\nmove " + at(columnX(0), rowY(5)) + "\n" +
        StateLine("mid") + "\nrelease " + at(columnX(0), rowY(5)) + "\n" + StateLine("up") + "\ntap " +
        at(columnX(2), rowY(7)) + "\n" + StateLine("sel") + "\ntap " + at(columnX(2), headerY) + "\n" +
        StateLine("sorted") + "\nscroll pagedown\nselect 0 23\n" + StateLine("select") +
        "\ncommand 32811\nscroll down\nscroll pagedown\n" + StateLine("t1") + "\nscroll top\ntap 234 250\n" +
        StateLine("t2") + "\nscroll bottom\ntap 200 260\n" + StateLine("t3");
    r = Run(Script(body), {box.Host("Grid/p00.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    auto selected = [&](const char* name) {
        QList<int> rows;
        for (const auto& v : State(QString::fromUtf8(name))["selected"].toArray()) rows << v.toInt();
        return rows;
    };
    EXPECT_EQ(selected("mid"), (QList<int>{2, 3, 4, 5}));
    EXPECT_EQ(State("mid")["current"].toInt(), 0);
    EXPECT_EQ(State("up")["current"].toInt(), 2);
    EXPECT_EQ(selected("sel"), (QList<int>{2, 3, 4, 5, 7}));
    EXPECT_EQ(State("sel")["current"].toInt(), 7);
    // The selection heading brings the selected pictures to the front, without marking the album.
    const QJsonObject sorted = State("sorted");
    EXPECT_EQ(selected("sorted"), (QList<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Names(sorted).mid(0, 6), (QStringList{"p02.jpg", "p03.jpg", "p04.jpg", "p05.jpg", "p07.jpg", "p00.jpg"}));
    EXPECT_EQ(sorted["listSortColumn"].toInt(), 2);
    EXPECT_FALSE(sorted["modified"].toBool());
    const QJsonObject select = State("select");
    EXPECT_EQ(selected("select"), (QList<int>{0, 23}));
    EXPECT_EQ(select["current"].toInt(), 4);  // p07, which the sort took to row 4
    EXPECT_GT(select["listTop"].toInt(), 0);
    EXPECT_TRUE(select["panel"].toObject()["selection"].toString().endsWith(" in 2 selected files"));
    // The grid opens at the current picture's row (4 is in row 1, at 72) and steps 10 and 15.
    EXPECT_EQ(State("t1")["thumbMaxScroll"].toInt(), 6 * 72 - 268);
    EXPECT_EQ(State("t1")["thumbScroll"].toInt(), 72 + 25);
    EXPECT_EQ(State("t2")["thumbScroll"].toInt(), 15);  // a tap in the bar's trough pages down
    EXPECT_EQ(State("t3")["thumbScroll"].toInt(), 6 * 72 - 268);
    // Below the last cell of the last row: the last picture.
    EXPECT_EQ(State("t3")["current"].toInt(), 23);
    EXPECT_EQ(selected("t3"), (QList<int>{23}));
}

// Lines of the view and the state each leaves, run one after another in one program: the strip's
// keys and its hold on the current cell (the image menu, answered with Rotate Right), the grid's scroll
// bar, the organizer's selection.
TEST_F(ScriptedRunTest, ViewLinesEndToEnd) {
    for (int i = 0; i < 24; ++i)
        box.WriteJpeg(QStringLiteral("Grid/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), 32, 24);
    const struct {
        const char* lines;
        const char* key;  // a state key, or "pictures.N.KEY"
        QJsonValue expected;
    } rows[] = {
        {"key right", "current", 1},
        {"key right\nkey left", "current", 1},
        {"key left", "current", 0},
        {"answer 32787\nhold 20 240\nwait-idle", "pictures.0.width", 24},
        {"command 32811\nscroll bottom", "thumbScroll", 188},  // six rows of 72 in a view of 244
        {"scroll up", "thumbScroll", 178},
        {"scroll pageup", "thumbScroll", 163},
        {"command 32812\nselect 1 2", "selected", QJsonArray{1, 2}},
        {"select none", "selected", QJsonArray{}},
    };
    QString body = QStringLiteral("wait-idle\n");
    for (size_t i = 0; i < std::size(rows); ++i)
        body += QString::fromUtf8(rows[i].lines) + "\n" + StateLine(QStringLiteral("v%1").arg(i)) + "\n";
    const Result r = Run(Script(body), {box.Host("Grid/p00.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].lines);
        const QJsonObject state = State(QStringLiteral("v%1").arg(i));
        const QStringList path = QString::fromUtf8(rows[i].key).split(QLatin1Char('.'));
        const QJsonValue value =
            path.size() == 3 ? state[path[0]].toArray()[path[1].toInt()].toObject()[path[2]] : state[path[0]];
        const auto text = [](const QJsonValue& v) {
            return QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString();
        };
        EXPECT_EQ(text(value), text(rows[i].expected));
    }
}

TEST_F(ScriptedRunTest, ALineThatCannotBeDoneStopsTheRun) {
    SixPictures();
    const Result r =
        Run(Script(QStringLiteral("wait-idle\ntap 240 10\n") + StateLine("never")), {box.Host("Six/p0.jpg")});
    // The window is 240 wide, so its columns run from 0 to 239 and a tap at 240 is just outside.
    // Status 3 stands for a script that could not be carried out.
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.errors.contains("script line 3")) << r.errors.toStdString();
    EXPECT_FALSE(QFile::exists(StateFile("never")));
    EXPECT_EQ(Run(QStringLiteral("command 12345\n")).exitCode, 3);
    EXPECT_EQ(Run(QStringLiteral("shot x.png\n")).exitCode, 3);  // no main window without an album
    // Lines that cannot be read fail the same way, before anything runs, naming the line.
    for (const char* line : {"key foo", "scroll track -5", "tap 1", "frobnicate"}) {
        // The bad line follows a quit that would end the run first. The failure therefore shows
        // that the whole script is read before its first line is carried out.
        const Result bad = Run(QStringLiteral("quit\n") + QLatin1String(line) + QStringLiteral("\n"));
        EXPECT_EQ(bad.exitCode, 3) << line;
        EXPECT_TRUE(bad.errors.contains("line 2")) << bad.errors.toStdString();
    }
}

TEST_F(ScriptedRunTest, ABuildFoldersFirstRunWritesDesktopFilesOnlyWhenAsked) {
    // OK on the first run's question: the program's own settings take the picture types either way.
    const QString entry = box.Host(QStringLiteral(".user/data/applications/org.orvanel.Orvanel.desktop"));
    const QString defaults = box.Host(QStringLiteral(".user/config/mimeapps.list"));
    ASSERT_EQ(Run(QStringLiteral("answer ok\nquit\n")).exitCode, 0);
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(QFile::exists(defaults));
    EXPECT_FALSE(QDir(box.Host(QStringLiteral(".user/data"))).exists());

    ASSERT_TRUE(QFile::remove(box.Host(QStringLiteral(".user/config/orvanel/registry.reg"))));
    ASSERT_EQ(Run(QStringLiteral("answer ok\nquit\n"), {QStringLiteral("--register-desktop")}).exitCode, 0);
    EXPECT_TRUE(QFile::exists(entry));
    QFile mimeapps(defaults);
    ASSERT_TRUE(mimeapps.open(QIODevice::ReadOnly));
    EXPECT_TRUE(mimeapps.readAll().contains("image/jpeg=org.orvanel.Orvanel.desktop;"));
}

TEST_F(ScriptedRunTest, SecondStartHandsItsArgumentOver) {
    SixPictures();
    box.WriteJpeg(QStringLiteral("Other/o1.jpg"), 20, 20);
    box.WriteJpeg(QStringLiteral("Other/o2.jpg"), 20, 20);
    {
        COvViewDoc album;
        album.AddFolder(QStringLiteral("\\Other"), false);
        ASSERT_TRUE(album.OnSaveDocument(QStringLiteral("\\other.alb")));
    }
    // The first start stays up while the others come and go, and looks after each hand-over.
    const QString first = Script(QStringLiteral("wait-idle\n%1\nwait-handovers 1\n%2\nwait-handovers 2\n%3")
                                     .arg(StateLine("ready"), StateLine("h1"), StateLine("h3")));
    QProcess* running = Start(first, {box.Host("Six/p0.jpg")}, QStringLiteral("first"));
    for (int i = 0; i < 200 && !QFile::exists(StateFile("ready")); ++i) QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(StateFile("ready")));

    // A picture: the second process ends at once, the first shows that picture's folder.
    const Result picture = Run(QStringLiteral("state never-written\n"), {box.Host("Other/o2.jpg")});
    EXPECT_EQ(picture.exitCode, 0) << picture.errors.toStdString();
    // Without an argument: nothing is handed over; that start runs on its own.
    const Result none = Run(Script(StateLine("alone")));
    EXPECT_EQ(none.exitCode, 0) << none.errors.toStdString();
    // The picture's start ended once its hand-over was handled; the album comes after that state.
    for (int i = 0; i < 200 && !QFile::exists(StateFile("h1")); ++i) QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(StateFile("h1")));
    // An album.
    const Result album = Run(QStringLiteral("quit\n"), {box.Host("other.alb")});
    EXPECT_EQ(album.exitCode, 0) << album.errors.toStdString();

    const Result end = Finish(running);
    ASSERT_EQ(end.exitCode, 0) << end.errors.toStdString();
    EXPECT_EQ(Names(State("ready")).size(), 6);
    const QJsonObject h1 = State("h1");
    EXPECT_EQ(Names(h1), (QStringList{"o1.jpg", "o2.jpg"}));
    EXPECT_EQ(h1["current"].toInt(), 1);
    EXPECT_EQ(h1["albumPath"].toString(), "");
    EXPECT_FALSE(State("alone")["hasAlbum"].toBool());
    EXPECT_FALSE(QFile::exists(box.Host("never-written")));
    const QJsonObject h3 = State("h3");
    EXPECT_EQ(h3["albumPath"].toString(), "\\other.alb");
    EXPECT_EQ(h3["pictureCount"].toInt(), 2);
    EXPECT_EQ(h3["handovers"].toArray().size(), 2) << "the start without an argument hands nothing over";
}

// ---- Edit view and slide show on a 240 x 320 screen, the toolbar off (view 240 x 268)

TEST_F(ScriptedRunTest, EditViewCropsWithTheRubberBand) {
    // The size of the screen must be set before the start, since the child program takes it from
    // the sandbox's environment.
    box.SetScreen(240, 320);
    box.WriteJpeg(QStringLiteral("E/small.jpg"), 100, 80);
    const QString shot = box.Host("band.png");
    const QString script =
        Script(QStringLiteral("command 32825\ncommand 32837\ncommand 32782\nwait-idle\ncommand 32882\n"
                              "press 150 120\nmove 90 60\n%1\nrelease 90 60\n%2\nshot %3\n"
                              "tap 100 100\nwait-idle\n%4")
                   .arg(StateLine("c1"), StateLine("c2"), shot, StateLine("c3")));
    const Result r = Run(script, {box.Host("E/small.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject c1 = State("c1"), c2 = State("c2"), c3 = State("c3");
    EXPECT_EQ(c1["viewWidth"].toInt(), 240);
    EXPECT_EQ(c1["viewHeight"].toInt(), 268);
    // In the middle of the drag the band runs from the anchor to the stylus, not yet in order.
    EXPECT_TRUE(c1["crop"]["mode"].toBool());
    EXPECT_EQ(c1["crop"]["rect"].toArray(), (QJsonArray{150, 120, 90, 60}));
    EXPECT_EQ(c1["crop"]["anchor"].toArray(), (QJsonArray{150, 120}));
    // On release the corners are put in order and kept within the picture. At 100 x 80 in a view
    // of 240 x 268 it begins at (70, 94), because (268 - 80) / 2 = 94. So the drag's 60 becomes
    // 94, while 90 lies inside and stays.
    EXPECT_EQ(c2["crop"]["rect"].toArray(), (QJsonArray{90, 94, 150, 120}));
    EXPECT_TRUE(c2["checked"].toArray().contains(32882));
    EXPECT_TRUE(c2["crop"]["blink"].isBool());
    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    // The band blinks, so its corner may be black or white at the moment of the shot; both are
    // accepted.
    const QRgb corner = image.pixel(90, 94);
    EXPECT_TRUE(corner == qRgb(0, 0, 0) || corner == qRgb(255, 255, 255)) << std::hex << corner;
    EXPECT_FALSE(c3["crop"]["mode"].toBool());
    EXPECT_TRUE(c3["crop"]["rect"].isNull());
    EXPECT_FALSE(c3["checked"].toArray().contains(32882));
    const QJsonObject picture = c3["pictures"].toArray()[0].toObject();
    // The tap inside the band crops the picture: 150 - 90 = 60 wide and 120 - 94 = 26 high.
    EXPECT_EQ(picture["width"].toInt(), 60);
    EXPECT_EQ(picture["height"].toInt(), 26);
    EXPECT_TRUE(picture["modified"].toBool());
    EXPECT_EQ(c3["zoomFactor"].toDouble(), 1.0);
}

// An animated GIF plays in the film strip (state's frame moves on) and in the slide show (two shots a
// frame apart differ).
TEST_F(ScriptedRunTest, AnimatedPicturesPlayInTheViewsAndTheShow) {
    QDir().mkpath(box.Host("A"));
    ASSERT_TRUE(testsupport::WriteFile(box.Host("A/anim.gif").toStdString(), testsupport::AnimatedGif(40, 30, 3, 0, 30)));
    const QString first = box.Host("f1.png"), second = box.Host("f2.png");
    const QString script = Script(QStringLiteral("wait-idle\n%1\nwait 700\n%2\ncommand 32838\nwait 50\nshot %3\n"
                                                 "wait 400\nshot %4\nkey escape\nwait-idle\n")
                                      .arg(StateLine("a"), StateLine("b"), first, second));
    const Result r = Run(script, {box.Host("A/anim.gif")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject a = State("a")["pictures"].toArray()[0].toObject();
    const QJsonObject b = State("b")["pictures"].toArray()[0].toObject();
    EXPECT_EQ(a["frameCount"].toInt(), 3);
    EXPECT_NE(a["frame"].toInt(), b["frame"].toInt());
    EXPECT_NE(QImage(first), QImage(second));
}

TEST_F(ScriptedRunTest, SlideShowRunsFullScreenThroughTheAlbumAndCloses) {
    box.SetScreen(240, 320);
    box.WriteJpeg(QStringLiteral("S/a.jpg"), 640, 480);
    box.WriteJpeg(QStringLiteral("S/b.jpg"), 200, 100);
    box.WriteJpeg(QStringLiteral("S/c.jpg"), 300, 100);
    {
        // Saved before the start, so that the program finds a delay of one second and turning
        // switched on.
        Settings settings;
        settings.SetDefaults();
        settings.slideShowDelay = 1;
        settings.slideShowAutoRotate = 1;
        settings.SaveSettings();
    }
    const QString shot = box.Host("show.png");
    const QString script = Script(QStringLiteral("wait-idle\ncommand 32838\ncommand 32838\n%1\nshot %2\n"
                                                 "wait-idle\n%3")
                                      .arg(StateLine("s0"), shot, StateLine("s1")));
    const Result r = Run(script, {box.Host("S/b.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject s0 = State("s0")["slideShow"].toObject();
    EXPECT_TRUE(s0["running"].toBool());
    EXPECT_EQ(s0["index"].toInt(), 0);
    EXPECT_EQ(s0["screen"].toArray(), (QJsonArray{240, 320}));
    // Turned, the picture is 480 x 640, and at half that size it fills the screen exactly.
    EXPECT_EQ(s0["rect"].toArray(), (QJsonArray{0, 0, 240, 320}));  // 640 x 480 turned
    EXPECT_EQ(s0["history"].toArray().size(), 1);                   // the second 32838 started nothing
    // The shot has the size of the whole screen here, not the 294 of the main window's height.
    EXPECT_EQ(QImage(shot).size(), QSize(240, 320));
    // wait-idle came back when the show had closed by itself, one delay after the last slide.
    const QJsonObject s1 = State("s1")["slideShow"].toObject();
    EXPECT_FALSE(s1["running"].toBool());
    const QJsonArray history = s1["history"].toArray();
    ASSERT_EQ(history.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(history[i]["index"].toInt(), i);
        // Slide i may not come earlier than i seconds after the start; the 50 ms allow for timer
        // and clock differences.
        EXPECT_GE(history[i]["ms"].toDouble(), 1000.0 * i - 50);
    }
    // Three slides of one second each take 3000 ms, less the same 50 ms.
    EXPECT_GE(s1["endMs"].toDouble(), 2950.0);
    // The rectangle holds left, top, width and height, unlike the crop's four edges. At 100 x 300
    // the picture is not enlarged but centred: (240 - 100) / 2 = 70 and (320 - 300) / 2 = 10.
    EXPECT_EQ(s1["rect"].toArray(), (QJsonArray{70, 10, 100, 300}));  // 300 x 100 turned
    // The show began at index 0 and went through to 2, yet the album is still at b.jpg, where it
    // was opened.
    EXPECT_EQ(State("s1")["current"].toInt(), 1);
    EXPECT_EQ(State("s1")["viewMode"].toInt(), 32809);
}

TEST_F(ScriptedRunTest, ATapOrAKeyEndsTheShowAndEditsSurviveIt) {
    box.SetScreen(240, 320);
    box.WriteJpeg(QStringLiteral("T/a.jpg"), 100, 80);
    box.WriteJpeg(QStringLiteral("T/b.jpg"), 100, 80);
    const QString script = Script(QStringLiteral("command 32825\ncommand 32837\ncommand 32782\nwait-idle\n"
                                                 "command 32882\ndrag 150 120 90 60\ntap 100 100\n"
                                                 "command 32838\ntap 10 10\n%1\n"
                                                 "command 32838\nkey escape\n%2")
                                      .arg(StateLine("t1"), StateLine("t2")));
    const Result r = Run(script, {box.Host("T/a.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    for (const char* name : {"t1", "t2"}) {
        const QJsonObject s = State(name);
        const QJsonObject show = s["slideShow"].toObject();
        // Closed at once by the tap or the key: the show itself moves on only a second later.
        EXPECT_FALSE(show["running"].toBool()) << name;
        EXPECT_EQ(show["history"].toArray().size(), 1) << name;
        EXPECT_EQ(s["current"].toInt(), 0) << name;
        const QJsonObject edited = s["pictures"].toArray()[0].toObject();
        EXPECT_TRUE(edited["modified"].toBool()) << name;
        EXPECT_EQ(edited["width"].toInt(), 60) << name;
    }
}

// Every message box and file dialog can be read back, and a save dialog takes its filter from the
// answer: answer-file names it, a plain path picks the one of its extension.
TEST_F(ScriptedRunTest, SaveAsAnswersAndTheirRecord) {
    box.WriteJpeg(QStringLiteral("Pics/p0.jpg"), 40, 30);
    // Command 32787 turns the picture first, so both saves write 30 x 40. Each answer stands
    // before the command whose dialog takes it.
    const QString body = QStringLiteral(
                             "wait-idle\ncommand 32787\nanswer-file 2 %1\ncommand 32895\n"
                             "answer \\Pics\\flat.bmp\ncommand 32895\nanswer cancel\ncommand 32795\n")
                             .arg(box.Host("Pics/copy.tif")) +
                         StateLine("saved");
    const Result r = Run(Script(body), {box.Host("Pics/p0.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject s = State("saved");
    const QJsonArray dialogs = s["fileDialogs"].toArray();
    ASSERT_EQ(dialogs.size(), 2);
    const QJsonObject first = dialogs[0].toObject();
    EXPECT_EQ(first["kind"].toString(), "save");
    // The dialog opened with filter 1, which matches the JPEG; the answer then chose filter 2, and
    // the record keeps both.
    EXPECT_EQ(first["filterIndex"].toInt(), 1);
    EXPECT_EQ(first["defaultExt"].toString(), "JPG");
    EXPECT_EQ(first["initialFolder"].toString(), "\\Pics");
    EXPECT_EQ(first["initialName"].toString(), "p0.jpg");
    EXPECT_EQ(first["answer"].toString(), "\\Pics\\copy.tif");
    EXPECT_EQ(first["answerFilter"].toInt(), 2);
    EXPECT_TRUE(first["filter"].toString().startsWith("JPEG"));
    // After the first save the album entry is copy.tif, so the second dialog starts from that
    // name.
    EXPECT_EQ(dialogs[1].toObject()["initialName"].toString(), "copy.tif");
    // The second answer names no filter; the ending .bmp selects number 3.
    EXPECT_EQ(dialogs[1].toObject()["answerFilter"].toInt(), 3);
    const QJsonArray messages = s["messages"].toArray();
    ASSERT_GE(messages.size(), 3);
    // Counted from the end, because the start may have asked something before. The last three are
    // the two saves and the question about deleting.
    const QJsonObject saved = messages[messages.size() - 3].toObject();
    EXPECT_EQ(saved, (QJsonObject{{"text", "Picture Saved."}, {"caption", "Orvanel"}, {"icon", "information"},
                                  {"buttons", "ok"}, {"answer", "ok"}}));
    const QJsonObject question = messages.last().toObject();
    EXPECT_EQ(question["caption"].toString(), "Delete Files");
    EXPECT_EQ(question["buttons"].toString(), "okcancel");
    EXPECT_EQ(question["icon"].toString(), "warning");
    EXPECT_EQ(question["answer"].toString(), "cancel");
    const QJsonObject picture = s["pictures"].toArray()[0].toObject();
    EXPECT_EQ(picture["name"].toString(), "flat.bmp");
    EXPECT_EQ(picture["type"].toString(), "bmp");
    EXPECT_EQ(QImage(box.Host("Pics/copy.tif")).size(), QSize(30, 40));
    EXPECT_EQ(QImage(box.Host("Pics/flat.bmp")).size(), QSize(30, 40));
    // The first file keeps its size of 40 x 30, since the turned picture went into the two new
    // files.
    EXPECT_EQ(QImage(box.Host("Pics/p0.jpg")).size(), QSize(40, 30));
    EXPECT_EQ(s["album"].toObject(), (QJsonObject{{"title", ""}, {"author", ""}, {"description", ""}}));
}

}  // namespace

TEST_F(ScriptedRunTest, HelpOpensOneViewerARequest) {
    box.WriteJpeg(QStringLiteral("Trip/img1.jpg"), 40, 30);
    const Result r = Run(Script(StateLine("h0") + QStringLiteral("\nhelp\nhelp\n") + StateLine("h2")),
                         {box.Host("Trip/img1.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(State("h0")["helpViewers"].toArray().size(), 0);
    // Two help lines give two entries, so a second request does not reuse the viewer of the first.
    const QJsonArray viewers = State("h2")["helpViewers"].toArray();
    ASSERT_EQ(viewers.size(), 2);
    for (const auto& v : viewers) {
        EXPECT_EQ(v.toObject()["page"].toString(), "ovview.htm");
        EXPECT_EQ(v.toObject()["anchor"].toString(), "User_interface");
        EXPECT_EQ(v.toObject()["language"].toString(), "en");
        EXPECT_TRUE(v.toObject()["found"].toBool());
    }
}

TEST_F(ScriptedRunTest, HelpOfTheWelcomeDialogAndThenOfTheNewAlbum) {
    // Cancelling the welcome dialog begins with a new album.
    const Result r = Run(Script(QStringLiteral("help\ndialog press 2\nhelp\n") + StateLine("c")));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonArray viewers = State("c")["helpViewers"].toArray();
    ASSERT_EQ(viewers.size(), 2);
    // The same help line leads to different places in the page: the dialog on top decides first,
    // and the main window once it is closed.
    EXPECT_EQ(viewers[0].toObject()["anchor"].toString(), "The_Welcome_Screen");
    EXPECT_EQ(viewers[1].toObject()["anchor"].toString(), "User_interface");
    EXPECT_TRUE(State("c")["hasAlbum"].toBool());
}

TEST_F(ScriptedRunTest, StartsAtOnceHandOverEveryPathOnceAndTooLongOnesFail) {
    SixPictures();
    const QString first =
        Script(QStringLiteral("wait-idle\n%1\nwait-handovers 6\n%2").arg(StateLine("ready"), StateLine("end")));
    QProcess* running = Start(first, {box.Host("Six/p0.jpg")}, QStringLiteral("first"));
    for (int i = 0; i < 200 && !QFile::exists(StateFile("ready")); ++i) QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(StateFile("ready")));

    // A device path of exactly the longest length that travels, in folders of a legal name length, and
    // one byte more.
    auto longPath = [](int bytes) {
        QString path;
        while (path.size() < bytes)
            path += QLatin1Char('/') + QString(std::min(200, bytes - int(path.size()) - 1), 'd');
        return path;
    };
    const QString longest = longPath(app::kMaxHandOverPathBytes),
                  tooLong = longPath(app::kMaxHandOverPathBytes + 1);
    // The refused one first: a start ends only once its message was handled, so anything it handed over
    // would be among the six the first start waits for.
    const Result tooLongResult =
        Finish(Start(QStringLiteral("quit\n"), {box.Host(QString()) + tooLong}, QStringLiteral("long")));
    EXPECT_EQ(tooLongResult.exitCode, 1);
    EXPECT_TRUE(tooLongResult.errors.contains(QLatin1String("too long to hand over")))
        << tooLongResult.errors.toStdString();
    QStringList expected;
    std::vector<QProcess*> starts;
    for (int i = 1; i < 6; ++i) {
        starts.push_back(Start(QStringLiteral("quit\n"), {box.Host(QStringLiteral("Six/p%1.jpg").arg(i))},
                               QStringLiteral("second%1").arg(i)));
        expected << QStringLiteral("\"\\Six\\p%1.jpg\"").arg(i);
    }
    starts.push_back(
        Start(QStringLiteral("quit\n"), {box.Host(QString()) + longest}, QStringLiteral("longest")));
    expected << QStringLiteral("\"") + QString(longest).replace('/', '\\') + QStringLiteral("\"");
    for (QProcess* p : starts) {
        const Result r = Finish(p);
        EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    }

    const Result end = Finish(running);
    ASSERT_EQ(end.exitCode, 0) << end.errors.toStdString();
    QStringList handed;
    for (const auto& v : State("end")["handovers"].toArray()) handed << v.toString();
    EXPECT_EQ(handed.size(), expected.size());
    std::sort(handed.begin(), handed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(handed, expected);
}

namespace {

TEST_F(ScriptedRunTest, EndSignalsEndAsExitDoesWithoutQuestions) {
    SixPictures();
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        const QString name = QStringLiteral("sig%1").arg(sig);
        // The long wait keeps the program busy in its script when the signal comes. The dump in
        // front of it tells the test that start-up is over.
        QProcess* process = Start(Script(StateLine(name) + "\nwait 30000\n" + StateLine("never")),
                                  {box.Host("Six/p0.jpg")}, name);
        // Allows up to 600 x 50 ms, thirty seconds, for the start.
        for (int i = 0; i < 600 && !QFile::exists(StateFile(name)); ++i) QThread::msleep(50);
        ASSERT_TRUE(QFile::exists(StateFile(name)));
        ::kill(pid_t(process->processId()), sig);
        const Result r = Finish(process);
        // A program ended by the signal itself would give -1; status 0 means that it took the
        // signal and left in its normal way.
        EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
        EXPECT_FALSE(QFile::exists(StateFile("never")));
        // The window's size is written only when the program ends as Exit ends it.
        platform::registry::Key key;
        uint32_t width = 0;
        ASSERT_TRUE(key.Open(platform::registry::Root::HKEY_LOCAL_MACHINE, Settings::kKeyPath));
        EXPECT_TRUE(key.QueryNumber(QStringLiteral("MainWindowWidth"), width));
        EXPECT_EQ(width, 240u);
        key.Close();
        ASSERT_TRUE(key.Create(platform::registry::Root::HKEY_LOCAL_MACHINE, Settings::kKeyPath));
        // Removed so that the next signal's round has to write the width again and cannot pass
        // with the value of this one.
        ASSERT_TRUE(key.DeleteValue(QStringLiteral("MainWindowWidth")));
    }
}

// A signal while start-up's welcome screen is up (before the main loop runs) still ends the program.
TEST_F(ScriptedRunTest, AnEndSignalDuringTheWelcomeScreenEndsTheProgram) {
    const QString name = QStringLiteral("welcome");
    QProcess* process = Start(Script(StateLine(name) + "\nwait 30000\n" + StateLine("never")), {}, name);
    for (int i = 0; i < 600 && !QFile::exists(StateFile(name)); ++i) QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(StateFile(name)));
    EXPECT_EQ(State(name)["openDialog"].toString(), "CWelcomeDlg");
    ::kill(pid_t(process->processId()), SIGTERM);
    const Result r = Finish(process);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_FALSE(QFile::exists(StateFile("never")));
}

// The welcome screen of a first start, driven by `dialog` lines: a folder chosen in the tree becomes
// the album; the dialogs and their results are in `state`, and the box reaches the settings.
TEST_F(ScriptedRunTest, TheWelcomeScreenAndTheFolderTreeAreDrivenByDialogLines) {
    box.WriteJpeg(QStringLiteral("My Documents/Pictures/a.jpg"), 20, 20);
    box.WriteJpeg(QStringLiteral("My Documents/Pictures/Deep/b.jpg"), 20, 20);
    QDir().mkpath(box.Host("My Documents/Trip"));
    const QString dump = box.Host(".tree.json");
    // The script first dumps the welcome screen, clears its box 1007 and opens the folder tree
    // with 1011. In the tree it chooses the folder, switches subfolders off with 1002 and confirms
    // with Enter.
    const Result r = Run(Script(QStringLiteral("%1\ndialog set 1007 0\ndialog press 1011\n"
                                               "dialog dump %2\ndialog set 1001 My Documents\\Pictures\n"
                                               "dialog set 1002 0\nkey enter\nwait-idle\n%3")
                                    .arg(StateLine("w"), dump, StateLine("a"))));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(State("w")["openDialog"].toString(), "CWelcomeDlg");
    const QJsonObject a = State("a");
    EXPECT_TRUE(a["openDialog"].isNull());
    const QJsonArray dialogs = a["dialogs"].toArray();
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs[0].toObject()["name"].toString(), "CWelcomeDlg");
    // The welcome screen reports its choice as a number, here 3 for the folder button, while the
    // folder tree reports the word "ok".
    EXPECT_EQ(dialogs[0].toObject()["result"].toInt(), 3);
    EXPECT_EQ(dialogs[1].toObject()["result"].toString(), "ok");
    EXPECT_EQ(Names(a), QStringList{"a.jpg"});  // not recursive
    QFile f(dump);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject tree = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_EQ(tree["name"].toString(), "CBrowseFolderDlg");
    bool sawTree = false;
    for (const QJsonValue& c : tree["controls"].toArray()) {
        if (c.toObject()["id"].toInt() != 1001) continue;
        sawTree = true;
        // The tree lists My Documents with its two folders but not Deep, which lies one level
        // further down.
        EXPECT_EQ(c.toObject()["items"].toArray(),
                  (QJsonArray{"My Documents", "My Documents\\Pictures", "My Documents\\Trip"}));
    }
    // Without this flag a dump that lacks the tree would pass, because the check in the loop would
    // not run.
    EXPECT_TRUE(sawTree);
    Settings settings;
    // Read from the shared store after the program has ended, which shows that the cleared box was
    // saved.
    settings.LoadSettings();
    EXPECT_EQ(settings.showWelcome, 0);
}

// A line for a dialog when none is open fails the run; `quit` with one open cancels it first.
TEST_F(ScriptedRunTest, DialogLinesNeedAnOpenDialogAndQuitCancelsIt) {
    // The first press closes the welcome screen, so the second one finds no dialog to act on.
    Result r = Run(QStringLiteral("answer cancel\ndialog press 1002\ndialog press 1\n"));
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.errors.contains("no dialog is open")) << r.errors.toStdString();
    r = Run(QStringLiteral("answer cancel\nquit\n"));
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
}

// Add Directory and Copy Files through the folder tree; the copy never replaces the file already
// there, and nothing else changes on disk.
TEST_F(ScriptedRunTest, AddDirectoryAndCopyFilesThroughTheFolderTree) {
    box.WriteJpeg(QStringLiteral("Pics/p0.jpg"), 20, 20);
    box.WriteJpeg(QStringLiteral("Pics/p1.jpg"), 20, 20);
    box.WriteJpeg(QStringLiteral("Trip/b.jpg"), 20, 20);
    box.WriteJpeg(QStringLiteral("Trip/Deep/c.jpg"), 20, 20);
    box.WriteJpeg(QStringLiteral("Dest/p1.jpg"), 8, 8);
    const std::string kept = testsupport::ReadFile(box.root() + "/Dest/p1.jpg");
    const QString dump = box.Host(".copy.json");
    const Result r = Run(Script(QStringLiteral("wait-idle\ncommand 32805\ndialog set 1001 Trip\ndialog set 1002 1\n"
                                               "dialog press 1\nwait-idle\ncommand 32812\nselect 0 1\ncommand 32855\n"
                                               "dialog dump %1\ndialog set 1001 Dest\ndialog press 1\n"
                                               "wait-idle\n%2")
                                    .arg(dump, StateLine("c"))),
                         {box.Host("Pics/p0.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject s = State("c");
    EXPECT_EQ(Names(s), (QStringList{"p0.jpg", "p1.jpg", "b.jpg", "c.jpg"}));
    QStringList texts;
    for (const auto& m : s["messages"].toArray()) texts << m.toObject()["text"].toString();
    EXPECT_TRUE(texts.contains("Error copying \\Pics\\p1.jpg\nThe file exists.")) << texts.join('|').toStdString();
    EXPECT_EQ(testsupport::ReadFile(box.root() + "/Dest/p1.jpg"), kept);
    EXPECT_EQ(testsupport::ReadFile(box.root() + "/Dest/p0.jpg"), testsupport::ReadFile(box.root() + "/Pics/p0.jpg"));
    QFile f(dump);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject hidden =
        testsupport::DumpedControl(QJsonDocument::fromJson(f.readAll()).object()["controls"].toArray(), 1002);
    ASSERT_FALSE(hidden.isEmpty()) << "no control 1002 in the dump";
    EXPECT_FALSE(hidden["visible"].toBool());
}

// Each way out of the welcome screen: OK and the first row make an album; Cancel and the second row
// open the chooser, which with no albums anywhere says so first; the last row takes the cards.
TEST_F(ScriptedRunTest, WelcomeChoicesAndCodes) {
    box.WriteJpeg(QStringLiteral("Card/DCIM/c.jpg"), 20, 20);
    struct Case {
        const char* line;
        int result;
        bool noAlbums;
        int pictures;
    };
    const Case cases[] = {{"dialog press 1002", 1, false, 0}, {"dialog press 1", 1, false, 0},
                          {"dialog press 1010", 2, true, 0},  {"key escape", 2, true, 0},
                          {"dialog press 1013", 4, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Result r = Run(Script(QStringLiteral("%1\nwait-idle\n%2").arg(c.line, StateLine("w"))),
                             {QStringLiteral("--storage-card"), box.Host("Card")});
        ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
        const QJsonObject w = State("w");
        EXPECT_EQ(w["dialogs"].toArray()[0].toObject()["name"].toString(), "CWelcomeDlg");
        const QJsonValue result = w["dialogs"].toArray()[0].toObject()["result"];
        EXPECT_EQ(result.isString() ? (result.toString() == "ok" ? 1 : 2) : result.toInt(), c.result);
        EXPECT_TRUE(w["hasAlbum"].toBool());
        EXPECT_EQ(w["pictureCount"].toInt(), c.pictures);
        bool told = false;
        for (const QJsonValue& m : w["messages"].toArray())
            told |= m.toObject()["text"].toString().startsWith("No Albums.");
        EXPECT_EQ(told, c.noAlbums);
        // The box was left checked: whichever way the screen ended, Escape too, it shows again.
        Settings settings;
        settings.LoadSettings();
        EXPECT_EQ(settings.showWelcome, 1);
        // Each case is a first start again.
        QFile::remove(StateFile("w"));
        QFile::remove(box.Host(".user/config/orvanel/registry.reg"));
    }
}

// The information and options dialogs through their commands: an unsaved album shows the present
// moment as both dates, OK stores the texts, and the JPEG quality chosen is the one the next save uses.
TEST_F(ScriptedRunTest, InformationAndOptionsDialogsThroughTheirCommands) {
    box.WriteJpeg(QStringLiteral("Pics/p0.jpg"), 320, 240);
    const QString dump = box.Host(".album-info.json");
    // Brightened, not turned: a turn alone is written without encoding, whatever the quality.
    const QString save = QStringLiteral("command 32904\ncommand 32892\n");
    const Result r = Run(
        Script(QStringLiteral("wait-idle\ncommand 32794\ndialog dump %1\ndialog set 1027 Sea trip\n"
                              "dialog set 1024 Ann\ndialog press 1\ncommand 32790\ndialog set 1024 Bob\n"
                              "dialog press 1\ncommand 32796\ndialog set 1062 0\ndialog press 1\n%2%3\n"
                              "command 32796\ndialog set 1062 2\ndialog press 1\n%2%4")
                   .arg(dump, save, StateLine("low"), StateLine("best"))),
        {box.Host("Pics/p0.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    QFile f(dump);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonArray controls = QJsonDocument::fromJson(f.readAll()).object()["controls"].toArray();
    const QString created = testsupport::DumpedControl(controls, 1048)["text"].toString(),
                  modified = testsupport::DumpedControl(controls, 1049)["text"].toString(),
                  count = testsupport::DumpedControl(controls, 1050)["text"].toString();
    EXPECT_EQ(count, "1 pictures");
    EXPECT_FALSE(created.isEmpty());
    EXPECT_EQ(created, modified);
    const QJsonObject low = State("low"), best = State("best");
    EXPECT_EQ(best["album"].toObject()["title"].toString(), "Sea trip");
    EXPECT_EQ(best["album"].toObject()["author"].toString(), "Ann");
    EXPECT_EQ(best["pictures"].toArray()[0].toObject()["author"].toString(), "Bob");
    const int lowSize = low["pictures"].toArray()[0].toObject()["fileSize"].toInt();
    const int bestSize = best["pictures"].toArray()[0].toObject()["fileSize"].toInt();
    EXPECT_GT(lowSize, 0);
    // Saved over the file, Low still writes at the file's own quality (85); Best writes above it.
    EXPECT_LT(lowSize, bestSize);
    QStringList saved;
    for (const auto& m : best["messages"].toArray()) saved << m.toObject()["text"].toString();
    EXPECT_EQ(saved.count("Picture Saved."), 2) << saved.join('|').toStdString();
}

// Album Info on an album never saved: the present moment as both dates, the count, and the texts
// typed there kept on OK, in the main window's place.
TEST_F(ScriptedRunTest, AlbumInfoOfAnUnsavedAlbum) {
    const QString dump = box.Host(".info.json");
    const Result r = Run(Script(QStringLiteral("dialog press 1002\nwait-idle\ncommand 32794\ndialog dump %1\n"
                                               "dialog type 1027 Trip\ndialog set 1024 Ann\ndialog press 1\n%2")
                                    .arg(dump, StateLine("i"))));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    QFile f(dump);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject info = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_EQ(info["name"].toString(), "CAlbumInfoDlg");
    EXPECT_EQ(info["width"].toInt(), 240);  // the main window's width
    const QJsonArray controls = info["controls"].toArray();
    const QString created = testsupport::DumpedControl(controls, 1048)["text"].toString(),
                  modified = testsupport::DumpedControl(controls, 1049)["text"].toString(),
                  count = testsupport::DumpedControl(controls, 1050)["text"].toString();
    EXPECT_EQ(count, "0 pictures");
    EXPECT_FALSE(created.isEmpty());
    EXPECT_EQ(created, modified);
    const QJsonObject album = State("i")["album"].toObject();
    EXPECT_EQ(album["title"].toString(), "Trip");
    EXPECT_EQ(album["author"].toString(), "Ann");
    EXPECT_TRUE(State("i")["modified"].toBool());  // typed texts are the album's to save
}

// Texts typed into Album Info or Image Info are the album's to save; OK on untouched texts is not.
TEST_F(ScriptedRunTest, TypedInformationTextsMarkTheAlbumChanged) {
    box.WriteJpeg(QStringLiteral("Pics/p0.jpg"), 40, 30);
    const Result r = Run(Script(QStringLiteral("wait-idle\ncommand 32794\ndialog press 1\ncommand 32790\n"
                                               "dialog press 1\n%1\ncommand 32790\ndialog type 1043 Dunes\n"
                                               "dialog press 1\n%2")
                                    .arg(StateLine("same"), StateLine("typed"))),
                         {box.Host("Pics/p0.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_FALSE(State("same")["modified"].toBool());
    const QJsonObject typed = State("typed");
    EXPECT_TRUE(typed["modified"].toBool());
    EXPECT_EQ(typed["pictures"].toArray()[0].toObject()["description"].toString(), "Dunes");
}

// Enter presses the push button that has the focus, reached with Tab; elsewhere the default one.
TEST_F(ScriptedRunTest, EnterPressesTheFocusedButtonReachedWithTab) {
    box.WriteJpeg(QStringLiteral("Pics/p0.jpg"), 640, 480);
    const QString dump = box.Host(".resize.json");
    const Result r = Run(
        Script(QStringLiteral("wait-idle\ncommand 32796\ndialog focus 1066\nkey tab\nkey tab\nkey enter\n"
                              "command 32791\ndialog set 1007 50\ndialog focus 1\nkey tab\nkey enter\n"
                              "command 32884\ndialog focus 1036\nkey enter\ndialog dump %1\nkey shift+tab\n"
                              "dialog focus 1027\nkey enter\n%2")
                   .arg(dump, StateLine("e"))),
        {box.Host("Pics/p0.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject e = State("e");
    const QJsonArray runs = e["dialogs"].toArray();
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].toObject()["name"].toString(), "COptionsDlg");
    EXPECT_EQ(runs[0].toObject()["result"].toString(), "cancel");
    EXPECT_EQ(runs[1].toObject()["result"].toInt(-1), 0);  // Brightness/Contrast's own Cancel
    EXPECT_EQ(runs[2].toObject()["result"].toString(), "ok");
    // The preset pressed with Enter left the dialog open at 320 x 240; Enter in the edit confirmed it.
    QFile f(dump);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject width =
        testsupport::DumpedControl(QJsonDocument::fromJson(f.readAll()).object()["controls"].toArray(), 1029);
    ASSERT_FALSE(width.isEmpty()) << "no control 1029 in the dump";
    EXPECT_EQ(width["text"].toString(), "240");
    const QJsonObject picture = e["pictures"].toArray()[0].toObject();
    EXPECT_EQ(picture["width"].toInt(), 320);
    EXPECT_EQ(picture["height"].toInt(), 240);
}

// A picture handed over while an album with texts is open starts a new album without them.
TEST_F(ScriptedRunTest, AHandedOverPictureStartsAnAlbumWithoutTheOldTexts) {
    box.WriteJpeg(QStringLiteral("Trip/a.jpg"), 20, 20);
    box.WriteJpeg(QStringLiteral("Other/o.jpg"), 20, 20);
    {
        COvViewDoc album;
        album.AddFolder(QStringLiteral("\\Trip"), false);
        album.m_title = QStringLiteral("Summer trip 2024");
        album.m_albumAuthor = QStringLiteral("Ann");
        album.m_albumDescription = QStringLiteral("Sea");
        ASSERT_TRUE(album.OnSaveDocument(QStringLiteral("\\trip.alb")));
    }
    QProcess* running =
        Start(Script(QStringLiteral("wait-idle\n%1\nwait-handovers 1\nwait-idle\n%2").arg(StateLine("ready"), StateLine("h"))),
              {box.Host("trip.alb")}, QStringLiteral("first"));
    for (int i = 0; i < 200 && !QFile::exists(StateFile("ready")); ++i) QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(StateFile("ready")));
    const Result picture = Run(QStringLiteral("quit\n"), {box.Host("Other/o.jpg")});
    EXPECT_EQ(picture.exitCode, 0) << picture.errors.toStdString();
    const Result end = Finish(running);
    ASSERT_EQ(end.exitCode, 0) << end.errors.toStdString();
    EXPECT_EQ(State("ready")["album"].toObject()["title"].toString(), "Summer trip 2024");
    const QJsonObject h = State("h");
    EXPECT_EQ(Names(h), QStringList{"o.jpg"});
    EXPECT_EQ(h["album"].toObject(), (QJsonObject{{"title", ""}, {"author", ""}, {"description", ""}}));
}

}  // namespace

// The picture dialogs driven as a user would, through the script's dialog lines.
TEST_F(ScriptedRunTest, PictureDialogsThroughTheScript) {
    box.WriteJpeg(QStringLiteral("Trip/big.jpg"), 640, 480);
    const QString dump = box.Host(QStringLiteral(".resize.json"));
    const QString shot = box.Host(QStringLiteral(".histogram.png"));
    const Result r = Run(Script(QStringLiteral("wait-idle\ncommand 32884\ndialog type 1027 320\ndialog dump %1\n"
                                               "help\ndialog press 1\n%2\n"
                                               "command 32791\ndialog set 1004 -255\ndialog press 1003\n"
                                               "command 32792\ndialog set 1007 10\nkey enter\n"
                                               "command 32896\ndialog set 1040 1\ndialog shot %3\n%4")
                                    .arg(dump, StateLine("r"), shot, StateLine("o"))),
                         {box.Host("Trip/big.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    QFile f(dump);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject d = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_EQ(d["name"].toString(), "CResizeDlg");
    const QJsonObject width = testsupport::DumpedControl(d["controls"].toArray(), 1029);
    ASSERT_FALSE(width.isEmpty()) << "no control 1029 in the dump";
    EXPECT_EQ(width["text"].toString(), "240");
    const QJsonObject resized = State("r");
    EXPECT_EQ(resized["pictures"].toArray()[0].toObject()["width"].toInt(), 320);
    EXPECT_EQ(resized["pictures"].toArray()[0].toObject()["height"].toInt(), 240);
    EXPECT_EQ(resized["helpViewers"].toArray()[0].toObject()["anchor"].toString(), "Editing_Images");
    const QJsonObject open = State("o");
    EXPECT_EQ(open["openDialog"].toString(), "CHistogramDlg");
    const QJsonArray runs = open["dialogs"].toArray();
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].toObject()["result"].toString(), "ok");
    EXPECT_EQ(runs[1].toObject()["name"].toString(), "CBrightnessContrastDlg");
    EXPECT_TRUE(runs[1].toObject()["result"].isDouble());
    EXPECT_EQ(runs[1].toObject()["result"].toInt(), 0);
    EXPECT_EQ(runs[2].toObject()["result"].toString(), "ok");
    EXPECT_TRUE(open["pictures"].toArray()[0].toObject()["modified"].toBool());
    EXPECT_EQ(QImage(shot).width(), 240);
}

namespace {

// A small JPEG whose frame header claims 20000 x 20000: too large to hold, found out only when decoding.
void WriteHugeHeaderJpeg(const apptest::Sandbox& box, const QString& relative) {
    box.WriteJpeg(relative, 8, 8);
    QFile f(box.Host(relative));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    for (int at : {5, 7}) {
        bytes[sof + at] = char(20000 >> 8);
        bytes[sof + at + 1] = char(20000 & 0xFF);
    }
    f.seek(0);
    f.write(bytes);
}

// A width the ratio cannot follow within the height's limit: the height stops at 2000 and the width
// follows it back, so OK resizes instead of doing nothing.
TEST_F(ScriptedRunTest, ResizeHoldsTheFollowingSideAtItsLimit) {
    box.WriteJpeg(QStringLiteral("Pics/tall.jpg"), 40, 400);
    const Result r = Run(Script(QStringLiteral("wait-idle\ncommand 32884\ndialog type 1027 2000\ndialog press 1\n"
                                               "wait-idle\n%1")
                                    .arg(StateLine("r"))),
                         {box.Host("Pics/tall.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject picture = State("r")["pictures"].toArray()[0].toObject();
    EXPECT_EQ(picture["width"].toInt(), 200);
    EXPECT_EQ(picture["height"].toInt(), 2000);
    for (const QJsonValue& m : State("r")["messages"].toArray())
        EXPECT_FALSE(m.toObject()["text"].toString().contains("Memory")) << m.toObject()["text"].toString().toStdString();
}

}  // namespace

// The picture decoded ahead at start-up fails on its worker thread: the interface thread tells it once,
// and each view of a picture that does not decode says which file and why.
TEST_F(ScriptedRunTest, APictureThatDoesNotDecodeIsToldOnceAndItsViewSaysWhy) {
    WriteHugeHeaderJpeg(box, QStringLiteral("P/huge.jpg"));
    QDir().mkpath(box.Host("P"));
    QFile bad(box.Host("P/bad.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture at all");
    bad.close();
    const QString shot = box.Host(QStringLiteral(".huge.png"));
    const Result r = Run(Script(QStringLiteral("wait-idle\nshot %1\n%2").arg(shot, StateLine("s"))),
                         {box.Host("P/huge.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_FALSE(r.errors.contains("worker thread")) << r.errors.toStdString();
    const QJsonObject s = State("s");
    int told = 0;
    for (const auto& m : s["messages"].toArray())
        told += m.toObject()["text"].toString().startsWith("Not enough storage");
    EXPECT_EQ(told, 1);
    const QJsonArray pictures = s["pictures"].toArray();
    ASSERT_EQ(Names(s), (QStringList{"bad.jpg", "huge.jpg"}));
    EXPECT_EQ(pictures[1].toObject()["loadFailure"].toString(), "The picture is too large to be held in memory.");
    EXPECT_EQ(pictures[0].toObject()["loadFailure"].toString(),
              "The file is damaged or is not a picture that can be read.");
    // The name and the reason are drawn in white over the empty picture area.
    const QImage view(shot);
    int white = 0;
    for (int y = 0; y < view.height() / 2; ++y)
        for (int x = 0; x < view.width(); ++x) white += view.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_GT(white, 50);
    // The neighbour that failed while decoded ahead shows its "Can't load" cell at the strip's left.
    int cantLoad = 0;
    for (int y = view.height() / 2; y < view.height(); ++y)
        for (int x = 0; x < 64; ++x) {
            const QColor c = view.pixelColor(x, y);
            cantLoad += c.red() > 200 && c.green() < 170 && c.blue() < 170;  // the cell's pink text
        }
    EXPECT_GT(cantLoad, 10);
}

// Add Directory on the whole device with Recursive on: links to folders (back to the root, or two to
// each next folder of a chain) are not entered, so every picture joins once.
TEST_F(ScriptedRunTest, RecursiveAddDirectoryEntersNoLinkToAFolder) {
    box.WriteJpeg(QStringLiteral("Pics/p0.jpg"), 20, 20);
    std::string chain = box.root() + "/Chain";
    for (int i = 0; i < 15; ++i) {
        std::filesystem::create_directories(chain + "/n");
        std::filesystem::create_directory_symlink(chain + "/n", chain + "/a");
        std::filesystem::create_directory_symlink(chain + "/n", chain + "/b");
        chain += "/n";
    }
    box.WriteJpeg(QString::fromStdString(chain.substr(box.root().size() + 1) + "/deep.jpg"), 20, 20);
    std::filesystem::create_directory_symlink(box.root(), box.root() + "/Pics/root");
    const Result r = Run(Script(QStringLiteral("wait-idle\ncommand 32805\ndialog set 1001 \ndialog set 1002 1\n"
                                               "dialog press 1\nwait-idle\n%1")
                                    .arg(StateLine("w"))),
                         {box.Host("Pics/p0.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(Names(State("w")), (QStringList{"p0.jpg", "deep.jpg", "p0.jpg"}));
}

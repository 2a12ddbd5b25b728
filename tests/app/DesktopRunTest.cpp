#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include "ScriptedRun.h"
#include "support/TestSupport.h"
#include "core/meta/CameraData.h"

namespace {

// The real program in the desktop presentation, through its script lines.
class DesktopRunTest : public ScriptedRunTest {
protected:
    QStringList Desktop(const QStringList& more = {}) const {
        return QStringList{QStringLiteral("--presentation"), QStringLiteral("desktop")} + more;
    }
};

TEST_F(DesktopRunTest, WindowSizesAndMenuLines) {
    SixPictures();
    const QString pic = box.Host("Six/p0.jpg");
    Result r = Run(Script(StateLine("w1") + "\nresize 900 600\n" + StateLine("w2")), Desktop({pic}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(State("w1")["presentation"].toString(), "desktop");
    EXPECT_EQ(State("w1")["window"].toObject()["client"].toArray(), (QJsonArray{1280, 800}));
    EXPECT_EQ(State("w2")["window"].toObject()["client"].toArray(), (QJsonArray{900, 600}));
    EXPECT_FALSE(State("w2")["window"].toObject()["maximized"].toBool());
    // The first start's question in the desktop's words, No its default; "cancel" closes it as No.
    const QJsonObject question = State("w1")["messages"].toArray()[0].toObject();
    EXPECT_EQ(question["text"].toString(),
              "Open JPEG, TIFF, GIF, BMP, PNG, WebP, HEIF, AVIF, JPEG XL and camera RAW pictures with Orvanel by "
              "default?");
    EXPECT_EQ(question["buttons"].toString(), "yesno");
    EXPECT_EQ(question["answer"].toString(), "no");

    r = Run(Script(StateLine("d")), {QStringLiteral("--window"), QStringLiteral("320x400"), pic});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(State("d")["presentation"].toString(), "device");
    EXPECT_EQ(State("d")["window"].toObject()["client"].toArray(), (QJsonArray{320, 400}));

    // A menu line picks an item by its texts as shown, and names what it cannot find.
    r = Run(Script("menu View > Organizer\n" + StateLine("m")), {pic});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(State("m")["viewMode"].toInt(), 32812);
    for (const char* line : {"menu View>Nothing", "menu Nowhere>Organizer", "menu View", "menu View>Zoom"}) {
        SCOPED_TRACE(line);
        r = Run(Script(line), {pic});
        EXPECT_EQ(r.exitCode, 3) << r.errors.toStdString();
    }
}

// The item of a `menuBar` state at a path of texts; an empty object when there is none.
QJsonObject MenuItemAt(const QJsonObject& state, const QStringList& path) {
    QJsonArray items;
    for (const auto& m : state["menuBar"].toArray())
        if (m.toObject()["title"].toString() == path[0]) items = m.toObject()["items"].toArray();
    QJsonObject found;
    for (qsizetype i = 1; i < path.size(); ++i) {
        found = {};
        for (const auto& item : items)
            if (item.toObject()["text"].toString() == path[i]) found = item.toObject();
        items = found["items"].toArray();
    }
    return found;
}

TEST_F(DesktopRunTest, TheMenuBarShowsEveryItemWithItsNumberAndKey) {
    SixPictures();
    const Result r = Run(Script("wait-idle\n" + StateLine("bar")), Desktop({box.Host("Six/p0.jpg")}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject s = State("bar");
    QStringList titles;
    for (const auto& m : s["menuBar"].toArray()) titles << m.toObject()["title"].toString();
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "View", "Image", "Help"}));
    const struct {
        const char* path;
        int command;
        const char* shortcut;
    } items[] = {
        {"File>New Album", 57600, "Ctrl+N"},
        {"File>Open Album...", 57601, "Ctrl+O"},
        {"File>Open Folder...", 32920, ""},
        {"File>Open Picture...", 32921, ""},
        {"File>Save Image", 32892, "Ctrl+S"},
        {"File>Save Image As...", 32895, "Ctrl+Shift+S"},
        {"File>Save Album", 57603, "Ctrl+Alt+S"},
        {"File>Save Album As...", 57604, ""},
        {"File>Send Picture via E-mail...", 32897, ""},
        {"File>Quit", 32798, "Ctrl+Q"},
        {"File>Save All Edited", 32910, "Ctrl+Shift+A"},
        {"Edit>Undo", 57643, "Ctrl+Z"},
        {"Edit>Redo", 57644, "Ctrl+Y"},
        {"Edit>Select All", 32922, "Ctrl+A"},
        {"Edit>Copy To Folder...", 32855, ""},
        {"Edit>Move To Folder...", 32856, ""},
        {"Edit>Move to Trash", 32795, "Del"},
        {"Edit>Add Picture...", 32804, ""},
        {"Edit>Add Folder...", 32805, ""},
        {"Edit>Remove from album>Remove Selected", 32802, ""},
        {"Edit>Album Info...", 32794, ""},
        {"Edit>Preferences...", 32796, ""},
        {"View>Film Strip", 32809, "Ctrl+1"},
        {"View>Mini Strip", 32810, "Ctrl+2"},
        {"View>Thumbnails", 32811, "Ctrl+3"},
        {"View>Organizer", 32812, "Ctrl+4"},
        {"View>Edit Mode", 32837, "Ctrl+5"},
        {"View>Slide Show", 32838, "F5"},
        {"View>Full Screen", 32820, "F11"},
        {"View>Zoom In", 32817, "Ctrl++"},
        {"View>Zoom Out", 32818, "Ctrl+-"},
        {"View>Actual Size", 32782, "Ctrl+0"},
        {"View>Fit to Screen", 32785, ""},
        {"View>Fit Height", 32786, ""},
        {"View>Zoom>50%", 32780, ""},
        {"View>Sort By>Size", 32874, ""},
        {"View>Tool Bar", 32825, ""},
        {"View>On-screen Info", 32797, ""},
        {"View>Status Bar", 32925, ""},
        {"Image>Rotate>90° Clockwise", 32787, "Ctrl+R"},
        {"Image>Rotate>90° Counter Clockwise", 32788, "Ctrl+Shift+R"},
        {"Image>Image Info...", 32790, "Alt+Return"},
        {"Image>Resize...", 32884, ""},
        {"Help>Contents", 32923, "F1"},
        {"Help>Keyboard Shortcuts", 32924, ""},
        {"Help>About Orvanel", 57664, ""},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.path);
        const QJsonObject o = MenuItemAt(s, QString::fromUtf8(item.path).split('>'));
        EXPECT_EQ(o["command"].toInt(), item.command);
        EXPECT_EQ(o["shortcut"].toString(), item.shortcut);
        EXPECT_TRUE(o["visible"].toBool());
    }
    EXPECT_TRUE(MenuItemAt(s, {"View", "Film Strip"})["checked"].toBool());
    EXPECT_TRUE(MenuItemAt(s, {"View", "Status Bar"})["checked"].toBool());
    EXPECT_TRUE(MenuItemAt(s, {"View", "Fit to Screen"})["checked"].toBool());
    // The status line tells of the current picture.
    EXPECT_TRUE(s["status"].toString().startsWith(QStringLiteral("1 of 6 \u00b7 p0.jpg \u00b7 32 \u00d7 24")))
        << s["status"].toString().toStdString();
}

// Beam shows only where a program can beam, whatever this machine has installed.
TEST_F(DesktopRunTest, BeamShowsOnlyWithABeamProgram) {
    SixPictures();
    QDir().mkpath(box.Host("bin"));
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed);
        if (installed) {
            QFile program(box.Host("bin/bluetooth-sendto"));
            ASSERT_TRUE(program.open(QIODevice::WriteOnly));
            program.write("#!/bin/sh\n");
            program.close();
            program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        environmentOverrides = {{QStringLiteral("PATH"), box.Host("bin")}};
        const Result r = Run(Script(StateLine("beam")), Desktop({box.Host("Six/p0.jpg")}));
        ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
        const QJsonObject beam = MenuItemAt(State("beam"), {"File", "Beam Picture..."});
        EXPECT_EQ(beam["command"].toInt(), 32806);
        EXPECT_EQ(beam["visible"].toBool(), installed);
    }
}

// Every dialog is a window of its own size centred on the main window, the full-screen ones too.
TEST_F(DesktopRunTest, DialogsAreCentredAtTheirNaturalSize) {
    SixPictures();
    const int commands[] = {32796, 32794, 32790, 32884, 32791, 32896, 57664};
    QString body = QStringLiteral("wait-idle\n");
    for (int command : commands)
        body += QStringLiteral("command %1\ndialog dump %2\ndialog press 2\n")
                    .arg(command)
                    .arg(StateFile(QString::number(command)));
    const Result r = Run(Script(body), Desktop({box.Host("Six/p0.jpg")}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    for (int command : commands) {
        SCOPED_TRACE(command);
        const QJsonObject dump = State(QString::number(command));
        const QJsonArray frame = dump["frame"].toArray(), main = dump["mainFrame"].toArray();
        ASSERT_EQ(frame.size(), 4);
        ASSERT_EQ(main.size(), 4);
        EXPECT_LT(frame[2].toInt(), main[2].toInt() * 3 / 4);
        EXPECT_LT(frame[3].toInt(), main[3].toInt() * 3 / 4);
        EXPECT_NEAR(frame[0].toInt() + frame[2].toInt() / 2, main[0].toInt() + main[2].toInt() / 2, 3);
        EXPECT_NEAR(frame[1].toInt() + frame[3].toInt() / 2, main[1].toInt() + main[3].toInt() / 2, 3);
    }
    // The pocket layouts that need room draw their previews and bars larger.
    EXPECT_GE(State("32791")["width"].toInt(), 2 * 240);
    EXPECT_GE(State("32896")["width"].toInt(), 2 * 204);
}

// Folders read as the host's paths; the album keeps the device's form.
TEST_F(DesktopRunTest, FoldersShowAsHostPaths) {
    SixPictures();
    const QString script = QStringLiteral(
                               "wait-idle\nmenu View>Organizer\n%1\ncommand 32790\ndialog dump %2\n"
                               "dialog press 2\n")
                               .arg(StateLine("paths"), StateFile("info"));
    const Result r = Run(Script(script), Desktop({box.Host("Six/p0.jpg")}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject s = State("paths");
    EXPECT_EQ(s["panel"].toObject()["folder"].toString(), box.Host("Six"));
    EXPECT_EQ(s["pictures"].toArray()[0].toObject()["folder"].toString(), "\\Six");
    QString shownName;
    for (const auto& c : State("info")["controls"].toArray())
        if (c.toObject()["id"].toInt() == 1053) shownName = c.toObject()["text"].toString();
    EXPECT_EQ(shownName, box.Host("Six/p0.jpg"));
}

// Folders are chosen in a folder window that starts at the current picture's folder; the script's
// answer picks one, the Recursive box as it starts or as answer-file sets it.
TEST_F(DesktopRunTest, FolderWindowsStartAtThePicturesFolder) {
    SixPictures();
    box.WriteJpeg(QStringLiteral("More/m0.jpg"), 16, 16);
    box.WriteJpeg(QStringLiteral("More/Deep/d0.jpg"), 16, 16);
    box.WriteJpeg(QStringLiteral("Other/o0.jpg"), 16, 16);
    const QString script = QStringLiteral(
                               "wait-idle\nanswer-file 1 %1\nmenu Edit>Add Folder...\nwait-idle\n%3\n"
                               "answer %2\nmenu Edit>Add Folder...\nwait-idle\n%4\n")
                               .arg(box.Host("More"), box.Host("Other"), StateLine("f1"), StateLine("f2"));
    const Result r = Run(Script(script), Desktop({box.Host("Six/p2.jpg")}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject first = State("f1")["fileDialogs"].toArray().last().toObject();
    EXPECT_EQ(first["kind"].toString(), "folder");
    EXPECT_EQ(first["initialFolder"].toString(), "\\Six");
    EXPECT_EQ(State("f1")["pictureCount"].toInt(), 7);  // Recursive cleared: More alone
    EXPECT_EQ(State("f2")["fileDialogs"].toArray().last().toObject()["initialFolder"].toString(), "\\More");
    EXPECT_EQ(State("f2")["pictureCount"].toInt(), 8);
}

// "Browse CF" shows on the welcome screen only while a storage card is there.
TEST_F(DesktopRunTest, TheWelcomeScreenOffersCardsOnlyWithACard) {
    QDir().mkpath(box.Host("card"));
    for (bool card : {false, true}) {
        SCOPED_TRACE(card);
        QStringList args = Desktop();
        if (card)
            args << QStringLiteral("--storage-card") << box.Host("card");
        else
            environmentOverrides = {{QStringLiteral("ORVANEL_STORAGE_CARDS"), box.Host("nowhere")}};
        const Result r = Run(Script("dialog dump " + StateFile("welcome") + "\ndialog press 2"), args);
        ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
        int shown = -1;  // -1: no such button in the dump
        for (const auto& c : State("welcome")["controls"].toArray())
            if (c.toObject()["id"].toInt() == 1005) shown = c.toObject()["visible"].toBool() ? 1 : 0;
        EXPECT_EQ(shown, card ? 1 : 0);
        environmentOverrides.clear();
    }
}

// An album on a storage card is one the Open Album window lists: with no other album there, the welcome
// screen's Open Album offers it rather than saying there is none.
TEST_F(DesktopRunTest, OpenAlbumListsTheAlbumsOnStorageCards) {
    SixPictures();
    const testsupport::TempDir outside;  // a card beside the device root, not below it
    const QStringList card{QStringLiteral("--storage-card"), QString::fromStdString(outside.path())};
    Result r = Run(Script("wait-idle\nanswer \\Storage Card\\trip.alb\nmenu File>Save Album\n" + StateLine("made")),
                   Desktop(card + QStringList{box.Host("Six/p0.jpg")}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    ASSERT_EQ(State("made")["albumPath"].toString(), "\\Storage Card\\trip.alb");
    // The first run's question was answered in the run before.
    r = Run("answer \\Storage Card\\trip.alb\ndialog press 1003\nwait-idle\n" + StateLine("opened") + "\nquit\n",
            Desktop(card));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject s = State("opened");
    EXPECT_EQ(s["albumPath"].toString(), "\\Storage Card\\trip.alb");
    EXPECT_EQ(s["pictureCount"].toInt(), 6);
}

// A save tells of itself on the status line, with no box; a failure is still a box.
// The digit keys rate the current picture: kept in the file's XMP where other programs read it, shown in
// state at once and after the file is read again.
TEST_F(DesktopRunTest, DigitsRateThePicture) {
    SixPictures();
    const Result r = Run(Script(QStringLiteral("wait-idle\nkey 4\n%1\nkey right\nkey 0\n%2\nmenu Image>Rate>2 Stars\n%3\n"
                                               "key right\nkey 5\nmenu View>Sort By>Rating\n%4\n")
                                    .arg(StateLine("rated"), StateLine("second"), StateLine("menu"), StateLine("sorted"))),
                         Desktop({box.Host("Six/p0.jpg")}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(State("rated")["pictures"].toArray()[0].toObject()["rating"].toInt(), 4);
    EXPECT_EQ(State("second")["pictures"].toArray()[1].toObject()["rating"].toInt(), 0);
    EXPECT_EQ(State("menu")["pictures"].toArray()[1].toObject()["rating"].toInt(), 2) << "Image > Rate";
    // Most stars first, the unrated after them in their order.
    QStringList order;
    for (const auto& p : State("sorted")["pictures"].toArray()) order << p.toObject()["name"].toString();
    EXPECT_EQ(order, (QStringList{"p2.jpg", "p0.jpg", "p1.jpg", "p3.jpg", "p4.jpg", "p5.jpg"}));
    const auto data = ReadCameraData(box.Host("Six/p0.jpg").toStdString());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->rating, 4);
    EXPECT_EQ(State("second")["zoomFactor"].toDouble(), State("rated")["zoomFactor"].toDouble())
        << "0 rates, it does not zoom";
}

// A rating given to a picture with unsaved changes survives their save: the save writes the packet held.
TEST_F(DesktopRunTest, ARatingGivenWhileEditedIsSavedWithTheEdit) {
    SixPictures();
    const Result r = Run(Script(QStringLiteral("wait-idle\ncommand 32787\nkey 3\nanswer %1\ncommand 32895\nwait-idle\n"
                                               "key right\ncommand 32787\nkey 2\nanswer %2\ncommand 32895\nwait-idle\n")
                                    .arg(box.Host("Six/turned.tif"), box.Host("Six/turned.jpg"))),
                         Desktop({box.Host("Six/p0.jpg")}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    for (const auto& [name, stars] : {std::pair{"Six/turned.tif", 3}, std::pair{"Six/turned.jpg", 2}}) {
        SCOPED_TRACE(name);
        const auto data = ReadCameraData(box.Host(name).toStdString());
        ASSERT_TRUE(data);
        EXPECT_EQ(data->rating, stars);
    }
}

// View > Show Only Rated: the views and state show what passes, the status line counts both, a picture
// rated below the filter gives way to the next one, and nothing passing is an empty album view.
TEST_F(DesktopRunTest, ShowOnlyRatedFiltersWhatTheViewsShow) {
    SixPictures();
    const Result r = Run(
        Script(QStringLiteral("wait-idle\nkey 4\nkey right\nkey 2\nkey right\nkey 5\nkey left\n"
                              "menu View>Show Only Rated>3 Stars or More\n%1\nkey 1\n%2\n"
                              "menu View>Show Only Rated>5 Stars\nmenu View>Thumbnails\n%3\n"
                              "menu View>Show Only Rated>All Pictures\n%4\n"
                              "menu View>Show Only Rated>1 Star or More\nmenu File>New Album\n%5\n")
                   .arg(StateLine("filtered"), StateLine("rerated"), StateLine("empty"), StateLine("all"),
                        StateLine("new"))),
        Desktop({box.Host("Six/p0.jpg")}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const auto names = [this](const char* state) {
        QStringList shown;
        for (const auto& p : State(state)["pictures"].toArray()) shown << p.toObject()["name"].toString();
        return shown;
    };
    EXPECT_EQ(names("filtered"), (QStringList{"p0.jpg", "p2.jpg"}));
    const QJsonObject filter = State("filtered")["filter"].toObject();
    EXPECT_EQ(filter["minRating"].toInt(), 3);
    EXPECT_EQ(filter["total"].toInt(), 6);
    EXPECT_EQ(filter["setAside"].toArray().size(), 4);
    EXPECT_EQ(State("filtered")["current"].toInt(), 1) << "p1 was set aside: the next shown, p2";
    EXPECT_TRUE(State("filtered")["status"].toString().startsWith("2 of 2 (6 in the album)"));
    EXPECT_EQ(names("rerated"), QStringList{"p0.jpg"}) << "rated below the filter, p2 leaves";
    EXPECT_EQ(State("rerated")["current"].toInt(), 0);
    EXPECT_TRUE(names("empty").isEmpty());
    EXPECT_EQ(State("empty")["status"].toString(), "No pictures with 5 stars or more (6 in the album)");
    EXPECT_EQ(names("all"), (QStringList{"p0.jpg", "p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg"}));
    EXPECT_EQ(State("all")["filter"].toObject()["minRating"].toInt(), 0);
    EXPECT_FALSE(State("all")["modified"].toBool()) << "a filter is no change to the album";
    const QStringList menu{"View", "Show Only Rated"};
    EXPECT_TRUE(MenuItemAt(State("filtered"), menu + QStringList{"3 Stars or More"})["checked"].toBool());
    EXPECT_FALSE(MenuItemAt(State("filtered"), menu + QStringList{"All Pictures"})["checked"].toBool());
    // A new album shows every picture again, and the menu says so.
    EXPECT_EQ(State("new")["filter"].toObject()["minRating"].toInt(), 0);
    EXPECT_TRUE(MenuItemAt(State("new"), menu + QStringList{"All Pictures"})["checked"].toBool());
}

TEST_F(DesktopRunTest, SavesAreStatusMessages) {
    SixPictures();
    // 24 rows: the turn asks whether to trim the 8 that do not fill an MCU.
    const Result r =
        Run(Script(QStringLiteral(
                       "wait-idle\nmenu Image>Rotate>90° Clockwise\nanswer trim\nmenu File>Save Image\n"
                       "answer %1\nmenu File>Save Album\n%2\n")
                       .arg(box.Host("Six/six.alb"), StateLine("saved"))),
            Desktop({box.Host("Six/p0.jpg")}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject s = State("saved");
    EXPECT_EQ(s["statusMessages"].toArray(), (QJsonArray{"Picture Saved.", "Album Saved."}));
    EXPECT_EQ(s["status"].toString(), "Album Saved.");
    for (const auto& m : s["messages"].toArray())
        EXPECT_NE(m.toObject()["text"].toString(), "Picture Saved.");
    EXPECT_EQ(s["albumPath"].toString(), "\\Six\\six.alb");
    EXPECT_FALSE(s["modified"].toBool());
}

// Save All Edited tells how many pictures it wrote, on the status line alone.
TEST_F(DesktopRunTest, SaveAllEditedCountsOnTheStatusLine) {
    SixPictures();
    const QString turn = QStringLiteral("menu Image>Rotate>90° Clockwise\nanswer trim\n");
    const Result r = Run(Script("wait-idle\n" + turn + "key right\nwait-idle\n" + turn +
                                "menu File>Save All Edited\n" + StateLine("all")),
                         Desktop({box.Host("Six/p0.jpg")}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject s = State("all");
    EXPECT_EQ(s["statusMessages"].toArray(), (QJsonArray{"2 Pictures Saved."}));
    for (const auto& m : s["messages"].toArray())
        EXPECT_FALSE(m.toObject()["text"].toString().contains("Saved")) << m.toObject()["text"].toString().toStdString();
}

// An album's error names its file as the host does on a desktop, and as the device does on it.
TEST_F(DesktopRunTest, AlbumErrorsNameTheFileAsItsPresentationShowsPaths) {
    SixPictures();
    {
        QFile bad(box.Host("Six/bad.alb"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not an album");
    }
    for (bool desktop : {true, false}) {
        SCOPED_TRACE(desktop);
        const QStringList args{QStringLiteral("--presentation"), desktop ? QStringLiteral("desktop") : QStringLiteral("device"),
                               box.Host("Six/bad.alb")};
        const Result r = Run(Script("answer ok\n" + StateLine("bad")), args);
        ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
        QStringList texts;
        for (const auto& m : State("bad")["messages"].toArray()) texts << m.toObject()["text"].toString();
        const QString shown = desktop ? box.Host("Six/bad.alb") : QStringLiteral("\\Six\\bad.alb");
        EXPECT_TRUE(texts.join('|').contains("\"" + shown + "\"")) << texts.join('|').toStdString();
    }
}

// View > Colour Management is a check item that turns the setting off and on, and the setting is kept.
TEST_F(DesktopRunTest, ColourManagementIsAViewToggleKeptInTheSettings) {
    SixPictures();
    const Result r = Run(Script(QStringLiteral("wait-idle\n%1\nmenu View>Colour Management\n%2\n")
                                    .arg(StateLine("on"), StateLine("off"))),
                         Desktop({box.Host("Six/p0.jpg")}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    auto checked = [this](const char* state) {
        for (const auto& menu : State(state)["menuBar"].toArray())
            for (const auto& item : menu.toObject()["items"].toArray())
                if (item.toObject()["command"].toInt() == 32970)
                    return item.toObject()["checked"].toBool() ? 1 : 0;
        return -1;
    };
    EXPECT_EQ(checked("on"), 1);
    EXPECT_EQ(checked("off"), 0);
    // Preferences carries the same option on a desktop: ticked again there, the menu follows.
    const QString dump = box.Host("options.json");
    const Result again = Run(Script(QStringLiteral("%1\ncommand 32796\ndialog dump %2\ndialog set 1067 1\n"
                                                   "dialog press 1\n%3\n")
                                        .arg(StateLine("kept"), dump, StateLine("back"))),
                             Desktop({box.Host("Six/p0.jpg")}));
    ASSERT_EQ(again.exitCode, 0) << again.errors.toStdString();
    EXPECT_EQ(checked("kept"), 0);
    const QJsonObject box1067 = testsupport::DumpedControl(
        QJsonDocument::fromJson(QByteArray::fromStdString(testsupport::ReadFile(dump.toStdString())))
            .object()["controls"]
            .toArray(),
        1067);
    EXPECT_TRUE(box1067["visible"].toBool());
    EXPECT_EQ(box1067["value"].toInt(), 0);
    EXPECT_EQ(checked("back"), 1);
    // The device's Options dialog does not show it.
    const Result device = Run(Script(QStringLiteral("command 32796\ndialog dump %1\ndialog press 2\n").arg(dump)),
                              {box.Host("Six/p0.jpg")});
    ASSERT_EQ(device.exitCode, 0) << device.errors.toStdString();
    EXPECT_FALSE(testsupport::DumpedControl(
                     QJsonDocument::fromJson(QByteArray::fromStdString(testsupport::ReadFile(dump.toStdString())))
                         .object()["controls"]
                         .toArray(),
                     1067)["visible"]
                     .toBool());
}

}  // namespace

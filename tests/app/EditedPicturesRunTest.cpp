// Edited pictures through the real program: kept when left, marked, undone step by step, and asked
// about before they go.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QThread>
#include <csignal>
#include <string>
#include <vector>

#include "ScriptedRun.h"
#include "core/Image.h"
#include "res/CommandIds.h"
#include "settings/Settings.h"
#include "core/ops/NamedOperation.h"
#include "support/TestSupport.h"

namespace {

constexpr const char* kRotate = "command 32787\n";
constexpr const char* kBrighten = "command 32904\n";
constexpr const char* kNext = "command 32843\n";
constexpr const char* kPrevious = "command 32841\n";
constexpr const char* kUndo = "command 57643\n";
constexpr const char* kRedo = "command 57644\n";
constexpr const char* kExit = "command 32798\n";

class EditedPicturesRun : public ScriptedRunTest {
protected:
    void ThreePictures() {
        for (const char* name : {"a", "b", "c"}) box.WriteJpeg(QStringLiteral("P/%1.jpg").arg(name), 40, 30);
    }
    std::string Bytes(const char* relative) const {
        return testsupport::ReadFile(box.Host(relative).toStdString());
    }
    QJsonObject Picture(const QJsonObject& state, int index) const {
        return state["pictures"].toArray()[index].toObject();
    }
    QJsonObject LastMessage(const QJsonObject& state) const {
        return state["messages"].toArray().last().toObject();
    }
    // Pixels of a BMP against a record's: the number that differ.
    static int Differing(const QString& bmp, const Image& expected) {
        const QImage saved = QImage(bmp).convertToFormat(QImage::Format_RGB888);
        const PixelBuffer& px = *expected.m_pixels;
        if (saved.size() != QSize(px.width, px.height)) return -1;
        int differing = 0;
        for (int y = 0; y < px.height; ++y)
            for (int x = 0; x < px.width; ++x) {
                const uint8_t* e = px.bits + size_t(y) * px.stride + 3 * size_t(x);
                const uchar* s = saved.constScanLine(y) + 3 * x;
                differing += s[0] != e[2] || s[1] != e[1] || s[2] != e[0];
            }
        return differing;
    }
    // The picture file decoded as the program decodes it, with `ops` applied.
    static std::unique_ptr<Image> Expected(const char* name, std::initializer_list<const char*> ops) {
        std::unique_ptr<Image> expected = Image::CreateForFile(name, "\\P", "jpg");
        EXPECT_TRUE(expected->LoadPicture(800, 600));
        std::string error;
        for (const char* op : ops) EXPECT_TRUE(ApplyNamedOperation(*expected, op, error)) << error;
        return expected;
    }
};

TEST_F(EditedPicturesRun, AnEditStaysWhenLeftAndIsMarked) {
    ThreePictures();
    const QString body = QStringLiteral("wait-idle\n") + kRotate + kNext + kPrevious + StateLine("back") +
                         "\n" + kNext + StateLine("away") + "\nanswer discard\n";
    const Result r = Run(Script(body), {box.Host("P/a.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject back = State("back");
    EXPECT_EQ(back["current"].toInt(), 0);
    EXPECT_EQ(Picture(back, 0)["width"].toInt(), 30) << "still turned";
    EXPECT_EQ(Picture(back, 0)["height"].toInt(), 40);
    EXPECT_TRUE(Picture(back, 0)["modified"].toBool());
    EXPECT_EQ(back["edited"].toArray(), QJsonArray{0});
    EXPECT_TRUE(back["windowTitle"].toString().startsWith("a.jpg* "))
        << back["windowTitle"].toString().toStdString();
    EXPECT_EQ(back["undo"].toObject(), (QJsonObject{{"text", "Undo ROTATE"}, {"enabled", true}}));
    EXPECT_EQ(back["redo"].toObject(), (QJsonObject{{"text", "Redo"}, {"enabled", false}}));
    // Two pictures on, the edited one is still held; the title and the menu follow the current one.
    const QJsonObject away = State("away");
    EXPECT_EQ(away["edited"].toArray(), QJsonArray{0});
    EXPECT_TRUE(away["windowTitle"].toString().startsWith("b.jpg "));
    EXPECT_EQ(away["undo"].toObject()["enabled"].toBool(), false);
}

// Exit asks once for all edited pictures; each answer does what it says, on disk too.
TEST_F(EditedPicturesRun, ExitAsksOnceAndEachAnswerKeepsItsWord) {
    struct Case {
        const char* answer;
        bool ends;
        bool saved;
    } cases[] = {{"discard", true, false}, {"save", true, true}, {"cancel", false, false}};
    bool firstRun = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ThreePictures();
        const std::string a = Bytes("P/a.jpg"), b = Bytes("P/b.jpg"), other = Bytes("P/c.jpg");
        // The end of the script asks again after Cancel: that second question is discarded.
        // 30 rows: saving the turn asks whether to trim the 14 that do not fill an MCU.
        const QString reencode = c.saved ? "answer re-encode\n" : "";
        const QString body = QStringLiteral("wait-idle\n") + kRotate + kNext + kBrighten + "answer " + c.answer +
                             "\n" + reencode + kExit + "wait 200\n" + StateLine("after") + "\nanswer discard\n";
        QFile::remove(StateFile("after"));
        // Only the first run is asked the first-run question.
        const Result r = Run(firstRun ? Script(body) : body + "\nquit\n", {box.Host("P/a.jpg")});
        firstRun = false;
        ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
        EXPECT_EQ(QFile::exists(StateFile("after")), !c.ends);
        EXPECT_TRUE(r.errors.contains("\"Save changes to 2 edited pictures?\"")) << r.errors.toStdString();
        EXPECT_EQ(Bytes("P/c.jpg"), other);
        if (c.saved) {
            QImageReader reader(box.Host("P/a.jpg"));
            reader.setAutoTransform(true);  // whatever orientation the file claims, it shows turned
            EXPECT_EQ(reader.read().size(), QSize(30, 40));
            EXPECT_EQ(QImage(box.Host("P/a.jpg")).size(), QSize(30, 40)) << "stored upright";
            EXPECT_NE(Bytes("P/b.jpg"), b);
        } else {
            EXPECT_EQ(Bytes("P/a.jpg"), a) << "byte for byte";
            EXPECT_EQ(Bytes("P/b.jpg"), b);
        }
        if (!c.ends) {
            const QJsonObject s = State("after");
            EXPECT_EQ(s["edited"].toArray(), (QJsonArray{0, 1}));
            EXPECT_EQ(LastMessage(s), (QJsonObject{{"text", "Save changes to 2 edited pictures?"},
                                                   {"caption", "Orvanel"},
                                                   {"icon", "warning"},
                                                   {"buttons", "savealldiscardcancel"},
                                                   {"answer", "cancel"}}));
        }
    }
}

// New Album asks the same question before the album goes; Cancel keeps it as it was.
TEST_F(EditedPicturesRun, NewAlbumAsksFirstAndCancelKeepsTheAlbum) {
    ThreePictures();
    const QString body = QStringLiteral("wait-idle\n") + kRotate + "answer cancel\ncommand 57600\n" +
                         StateLine("kept") + "\nanswer discard\ncommand 57600\n" + StateLine("new");
    const Result r = Run(Script(body), {box.Host("P/a.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject kept = State("kept");
    EXPECT_EQ(kept["pictureCount"].toInt(), 3);
    EXPECT_EQ(kept["edited"].toArray(), QJsonArray{0});
    EXPECT_EQ(LastMessage(kept)["text"].toString(), "Save changes to a.jpg?");
    EXPECT_EQ(LastMessage(kept)["buttons"].toString(), "savealldiscardcancel");
    EXPECT_EQ(State("new")["pictureCount"].toInt(), 0);
}

// Past the memory bound for edited pictures, leaving one asks about it alone.
TEST_F(EditedPicturesRun, PastTheMemoryBoundLeavingAPictureAsksAboutIt) {
    ThreePictures();
    const std::string b = Bytes("P/b.jpg");
    qputenv("ORVANEL_EDIT_MEMORY", "100");
    const QString body = QStringLiteral("wait-idle\n") + kRotate + "answer cancel\n" + kNext + StateLine("stayed") +
                         "\nanswer save\nanswer re-encode\n" + kNext + StateLine("saved") + "\n" + kBrighten + "answer discard\n" +
                         kNext + StateLine("discarded");
    const Result r = Run(Script(body), {box.Host("P/a.jpg")});
    qunsetenv("ORVANEL_EDIT_MEMORY");
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject stayed = State("stayed");
    EXPECT_EQ(stayed["current"].toInt(), 0);
    EXPECT_EQ(stayed["edited"].toArray(), QJsonArray{0});
    EXPECT_EQ(LastMessage(stayed)["text"].toString(), "Save changes to a.jpg?");
    EXPECT_EQ(LastMessage(stayed)["buttons"].toString(), "savediscardcancel");
    const QJsonObject saved = State("saved");
    EXPECT_EQ(saved["current"].toInt(), 1);
    EXPECT_EQ(saved["edited"].toArray(), QJsonArray{});
    EXPECT_EQ(QImage(box.Host("P/a.jpg")).size(), QSize(30, 40));
    const QJsonObject discarded = State("discarded");
    EXPECT_EQ(discarded["current"].toInt(), 2);
    EXPECT_EQ(discarded["edited"].toArray(), QJsonArray{});
    EXPECT_FALSE(Picture(discarded, 1)["modified"].toBool());
    EXPECT_EQ(LastMessage(discarded)["text"].toString(), "Save changes to b.jpg?");
    EXPECT_EQ(Bytes("P/b.jpg"), b);
}

// Undo and redo over a mixed sequence give exactly the pixels of the shorter sequence applied to the file.
TEST_F(EditedPicturesRun, UndoAndRedoGiveThePixelsOfTheShorterSequence) {
    ThreePictures();
    const QString body = QStringLiteral("wait-idle\n") + kRotate + kBrighten +
                         "command 32816\ncommand 32813\n" + kUndo + kUndo + kRedo + StateLine("steps") +
                         "\nanswer-file 3 " + box.Host("P/out.bmp") + "\ncommand 32895\n" + kUndo + kUndo +
                         kUndo + StateLine("start") + "\nanswer discard\n";
    const Result r = Run(Script(body), {box.Host("P/a.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonObject steps = State("steps");
    EXPECT_EQ(steps["undo"].toObject()["text"].toString(), "Undo FLIP");
    EXPECT_EQ(steps["redo"].toObject(), (QJsonObject{{"text", "Redo SHARPEN"}, {"enabled", true}}));

    EXPECT_EQ(Differing(box.Host("P/out.bmp"), *Expected("a.jpg", {"rotate-cw", "brightness=30", "flip-v"})),
              0);

    // The saved picture keeps its steps: undone to the decoded file, it is edited again, with nothing left.
    const QJsonObject start = State("start");
    EXPECT_EQ(Picture(start, 0)["width"].toInt(), 40);
    EXPECT_EQ(start["edited"].toArray(), QJsonArray{0});
    EXPECT_EQ(start["undo"].toObject(), (QJsonObject{{"text", "Undo"}, {"enabled", false}}));
}

// Ended from outside with edited pictures, the program writes them aside; the next start offers them
// back, and restores them exactly, undoable, or deletes them.
TEST_F(EditedPicturesRun, AnEndSignalWritesEditsAsideAndTheNextStartOffersThem) {
    ThreePictures();
    const QString folder = box.Host(".user/state/orvanel/recovery");
    for (const char* answer : {"yes", "no"}) {
        SCOPED_TRACE(answer);
        const std::string a = Bytes("P/a.jpg");
        const QString name = QStringLiteral("ended-%1").arg(answer);
        QProcess* process = Start(Script(QStringLiteral("wait-idle\n") + kRotate + kNext + kBrighten +
                                         "command 32816\n" + StateLine(name) + "\nwait 30000\n"),
                                  {box.Host("P/a.jpg")}, name);
        for (int i = 0; i < 600 && !QFile::exists(StateFile(name)); ++i) QThread::msleep(50);
        ASSERT_TRUE(QFile::exists(StateFile(name)));
        ::kill(pid_t(process->processId()), SIGTERM);
        const Result ended = Finish(process);
        EXPECT_EQ(ended.exitCode, 0) << ended.errors.toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
        EXPECT_EQ(Bytes("P/a.jpg"), a) << "nothing is written over the pictures";

        const QString body = QStringLiteral("answer %1\n").arg(answer) + StateLine("next") +
                             "\nanswer-file 3 " + box.Host("P/back.bmp") + "\ncommand 32895\n" +
                             StateLine("saved") + "\nanswer discard\n";
        const Result next = Run(body + "quit\n", {box.Host("P/c.jpg")});
        ASSERT_EQ(next.exitCode, 0) << next.errors.toStdString();
        EXPECT_TRUE(next.errors.contains("Orvanel was closed with 2 edited pictures. Restore them?"))
            << next.errors.toStdString();
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
        const QJsonObject s = State("next");
        if (QLatin1String(answer) == QLatin1String("yes")) {
            EXPECT_EQ(s["edited"].toArray(), (QJsonArray{0, 1}));
            EXPECT_EQ(s["current"].toInt(), 0);
            EXPECT_EQ(Picture(s, 0)["width"].toInt(), 30);
            EXPECT_EQ(Differing(box.Host("P/back.bmp"), *Expected("a.jpg", {"rotate-cw"})), 0);
            const QJsonObject saved = State("saved");
            EXPECT_EQ(saved["edited"].toArray(), QJsonArray{1});
            EXPECT_EQ(saved["undo"].toObject()["text"].toString(), "Undo ROTATE")
                << "the steps came back too";
        } else {
            EXPECT_EQ(s["edited"].toArray(), QJsonArray{});
            EXPECT_EQ(Names(s).value(s["current"].toInt()), "c.jpg") << "the argument opens as usual";
        }
    }
}

}  // namespace

// A turn that cannot keep the edge rows asks; "trim always" trims and keeps the answer for the next time.
TEST_F(EditedPicturesRun, TheTrimQuestionAndItsEveryTimeBox) {
    ThreePictures();
    const QString save = QStringLiteral("command %1\n").arg(res::ID_SAVE_IMAGE);
    const QString body = QStringLiteral("wait-idle\n") + kRotate + "answer trim always\n" + save + StateLine("first") +
                         "\n" + kRotate + save + StateLine("second");
    const Result r = Run(Script(body), {box.Host("P/a.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QJsonArray first = State("first")["messages"].toArray();
    ASSERT_GE(first.size(), 2);
    const QJsonObject question = first[first.size() - 2].toObject();
    EXPECT_EQ(question["text"].toString(), "Turn without loss by trimming the last 14 pixels of the bottom edge?");
    EXPECT_EQ(question["choices"].toArray(), (QJsonArray{"Trim", "Re-encode"}));
    EXPECT_EQ(question["check"].toString(), "Do this every time");
    EXPECT_TRUE(question["checked"].toBool());
    EXPECT_EQ(question["answer"].toString(), "yes");
    EXPECT_EQ(Picture(State("first"), 0)["width"].toInt(), 16);
    // Asked no more: 16 x 40 has 8 rows over a whole MCU, trimmed as kept, and turns to 32 x 16.
    const QJsonArray second = State("second")["messages"].toArray();
    EXPECT_EQ(second.size(), first.size() + 1) << "only Picture Saved.";
    EXPECT_EQ(QImage(box.Host("P/a.jpg")).size(), QSize(32, 16));
    Settings settings;
    settings.LoadSettings();
    EXPECT_EQ(settings.losslessTrim, 1);
}

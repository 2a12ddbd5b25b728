#include "app/script/ScriptCommand.h"

#include <gtest/gtest.h>

#include "platform/Keys.h"

using app::ParseScript;
using app::ScriptCommand;

TEST(ScriptParser, ReadsEveryCommandWithItsArguments) {
    std::vector<ScriptCommand> c;
    QString error;
    ASSERT_TRUE(
        ParseScript("answer ok\n# a comment\n\ncommand 32811\ntap 10 20\ndrag 1 2 3 4\n"
                    "drag 1 2 -3 4 7\nhold 5 6\nkey enter\nanswer My Album\nwait-idle\nwait 250\n"
                    "shot out dir/a b.png\nstate s.json\nquit\n",
                    c, error))
        << error.toStdString();
    ASSERT_EQ(c.size(), 13u);
    EXPECT_EQ(c[0].kind, ScriptCommand::Kind::Answer);
    EXPECT_EQ(c[0].text, "ok");
    EXPECT_EQ(c[1].number, 32811);
    EXPECT_EQ(c[1].line, 4);
    EXPECT_EQ(c[2].x1, 10);
    EXPECT_EQ(c[2].y1, 20);
    EXPECT_EQ(c[3].steps, 10);
    EXPECT_EQ(c[4].x2, -3);
    EXPECT_EQ(c[4].steps, 7);
    EXPECT_EQ(c[5].kind, ScriptCommand::Kind::Hold);
    EXPECT_EQ(c[6].key, Qt::Key_Return);
    EXPECT_EQ(c[7].text, "My Album");
    EXPECT_EQ(c[9].number, 250);
    EXPECT_EQ(c[10].text, "out dir/a b.png");
    EXPECT_EQ(c[12].kind, ScriptCommand::Kind::Quit);
}

TEST(ScriptParser, ReadsTheStepsOfAStylusActionEscapeAndAWaitForHandOvers) {
    std::vector<ScriptCommand> c;
    QString error;
    ASSERT_TRUE(ParseScript("press 1 2\nmove -3 4\nrelease 5 6\nkey escape\nwait-handovers 3\n", c, error))
        << error.toStdString();
    ASSERT_EQ(c.size(), 5u);
    const ScriptCommand::Kind kinds[] = {ScriptCommand::Kind::Press, ScriptCommand::Kind::Move,
                                         ScriptCommand::Kind::Release};
    const int xs[] = {1, -3, 5}, ys[] = {2, 4, 6};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c[size_t(i)].kind, kinds[i]);
        EXPECT_EQ(c[size_t(i)].x1, xs[i]);
        EXPECT_EQ(c[size_t(i)].y1, ys[i]);
    }
    EXPECT_EQ(c[3].key, Qt::Key_Escape);
    EXPECT_EQ(c[4].kind, ScriptCommand::Kind::WaitHandOvers);
    EXPECT_EQ(c[4].number, 3);
}

TEST(ScriptParser, ReadsWheelLinesInEighthsOfADegree) {
    std::vector<ScriptCommand> c;
    QString error;
    ASSERT_TRUE(ParseScript("wheel 3 4 -0.25\nwheel 5 6 2 ctrl\n", c, error)) << error.toStdString();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].kind, ScriptCommand::Kind::Wheel);
    EXPECT_EQ(c[0].x1, 3);
    EXPECT_EQ(c[0].y1, 4);
    EXPECT_EQ(c[0].number, -30);
    EXPECT_EQ(c[1].number, 240);
    EXPECT_EQ(c[1].text, QStringLiteral("ctrl"));
}

TEST(ScriptParser, ReadsKeysAndClicksWithTheirModifiers) {
    std::vector<ScriptCommand> c;
    QString error;
    ASSERT_TRUE(ParseScript("key ctrl+a\nkey shift+pagedown\nkey ctrl+shift+tab\nkey plus\ntap 3 4 ctrl\n"
                            "tap 3 4 shift\ndblclick 5 6\n",
                            c, error))
        << error.toStdString();
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(c[0].key, Qt::Key_A);
    EXPECT_TRUE(c[0].ctrl);
    EXPECT_FALSE(c[0].shift);
    EXPECT_EQ(c[1].key, Qt::Key_PageDown);
    EXPECT_TRUE(c[1].shift);
    EXPECT_EQ(c[2].key, Qt::Key_Backtab);
    EXPECT_TRUE(c[2].ctrl && c[2].shift);
    EXPECT_EQ(c[3].key, Qt::Key_Plus);
    EXPECT_TRUE(c[4].ctrl);
    EXPECT_EQ(c[4].kind, ScriptCommand::Kind::Tap);
    EXPECT_TRUE(c[5].shift);
    EXPECT_EQ(c[6].kind, ScriptCommand::Kind::DoubleClick);
    EXPECT_EQ(c[6].x1, 5);
}

TEST(ScriptParser, RejectsBadLinesNamingThem) {
    const char* bad[] = {"jump 1",        "command",    "command 0",      "command 70000", "tap 1",
                         "tap a b",       "drag 1 2 3", "drag 1 2 3 4 0", "key spaces",    "wait -1",
                         "wait-idle now", "shot",       "answer",         "quit now",      "tap 1 2 3",
                         "help me",       "press 1",    "move a b",       "release 1 2 3", "wait-handovers",
                         "wait-handovers 0", "wheel 1 2",  "wheel 1 2 x",    "wheel 1 2 1 alt", "wheel -1 2 1",
                         "key ctrl+",     "key alt+a",  "key ctrl+ab",    "tap 1 2 alt",   "hold 1 2 ctrl",
                         "dblclick 1"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        std::vector<ScriptCommand> c;
        QString error;
        EXPECT_FALSE(ParseScript(QStringLiteral("wait 1\n") + line, c, error));
        EXPECT_TRUE(error.startsWith("line 2:")) << error.toStdString();
    }
}

TEST(ScriptParser, ReadsDialogLinesWithTheirValues) {
    std::vector<ScriptCommand> c;
    QString error;
    ASSERT_TRUE(ParseScript("dialog set 1001 My Documents\\Trip 2\ndialog set 1001\ndialog type 1061 45\n"
                            "dialog press 1\ndialog focus 1062\ndialog dump d.json\ndialog shot a b.png\n"
                            "key escape\n",
                            c, error))
        << error.toStdString();
    ASSERT_EQ(c.size(), 8u);
    using Verb = ScriptCommand::DialogVerb;
    EXPECT_EQ(c[0].kind, ScriptCommand::Kind::Dialog);
    EXPECT_EQ(c[0].dialogVerb, Verb::Set);
    EXPECT_EQ(c[0].number, 1001);
    EXPECT_EQ(c[0].text, "My Documents\\Trip 2");
    EXPECT_EQ(c[1].text, "");
    EXPECT_EQ(c[2].dialogVerb, Verb::Type);
    EXPECT_EQ(c[2].text, "45");
    EXPECT_EQ(c[3].dialogVerb, Verb::Press);
    EXPECT_EQ(c[4].dialogVerb, Verb::Focus);
    EXPECT_EQ(c[5].dialogVerb, Verb::Dump);
    EXPECT_EQ(c[6].text, "a b.png");
    EXPECT_EQ(c[7].key, Qt::Key_Escape);
    for (const char* line : {"dialog", "dialog press", "dialog press x", "dialog press 1 2", "dialog dump",
                             "dialog open 1", "dialog set 123456 1"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(ParseScript(line, c, error));
    }
}

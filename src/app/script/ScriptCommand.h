#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace app {

// One line of an automation script (orvanel --script FILE).
struct ScriptCommand {
    enum class Kind {
        Command, Tap, DoubleClick, Drag, Hold, Key, Answer, AnswerFile, WaitIdle, WaitHandOvers, Wait, Shot, State, Quit, Dialog,
        Help,
        Select, Scroll, Press, Move, Release, Wheel,  // ScriptViewLine.h
        Resize, Menu, Drop                      // ScriptFrameLine.h
    };
    // What a `dialog` line does to the open dialog (ScriptDialogLine.h).
    enum class DialogVerb { Set, Type, Press, Focus, Dump, Shot };

    Kind kind = Kind::Quit;
    int line = 0;        // 1-based, for messages
    int number = 0;      // command number, milliseconds for wait, filter for answer-file, hand-overs to wait for
    int x1 = 0, y1 = 0;  // tap, hold, press, move, release, drag start
    int x2 = 0, y2 = 0;  // drag end
    int steps = 0;       // drag steps
    int key = 0;         // key: the Qt key
    bool shift = false;  // key, tap, dblclick: with Shift held
    bool ctrl = false;   // key, tap, dblclick: with Ctrl held
    bool right = false;  // tap: with the right button
    QString text;        // answer text, the file of shot/state, a dialog line's value or file, a menu path
    QStringList paths;   // drop: the files and folders dropped
    DialogVerb dialogVerb = DialogVerb::Press;  // with number: the control
    std::vector<int> rows;  // select; a scroll line's code is in number, its track position in x1
};

// A whole decimal number of a script line within [min, max].
bool ScriptNumber(const QString& text, int& out, int min, int max);

// Parses a script: blank lines and lines starting with '#' are skipped. False with a message naming
// the line when a line cannot be understood; nothing is run then.
bool ParseScript(const QString& script, std::vector<ScriptCommand>& commands, QString& error);

}  // namespace app

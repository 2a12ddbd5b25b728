#include "app/script/ScriptCommand.h"

#include <QStringList>
#include <cstring>
#include <utility>
#include <Qt>

#include "app/script/ScriptDialogLine.h"
#include "app/script/ScriptFrameLine.h"
#include "app/script/ScriptViewLine.h"

namespace app {

namespace {

bool ToInt(const QString& s, int& out, int min, int max) {
    bool ok = false;
    // Parsed as a 64-bit number so that a value too large for int fails the range test instead of
    // wrapping. On failure out keeps its old value.
    const long long v = s.toLongLong(&ok, 10);
    if (!ok || v < min || v > max) return false;
    out = int(v);
    return true;
}

constexpr int kCoordMax = 1 << 20;

// A key name with any "ctrl+" and "shift+" before it: "down", "shift+pagedown", "ctrl+a".
bool ParseKey(QString name, ScriptCommand& c) {
    for (bool more = true; more;) {
        more = false;
        for (const auto& [prefix, flag] : {std::pair{"ctrl+", &c.ctrl}, std::pair{"shift+", &c.shift}})
            if (name.startsWith(QLatin1String(prefix)) && name.size() > int(std::strlen(prefix))) {
                *flag = true;
                name = name.mid(int(std::strlen(prefix)));
                more = true;
            }
    }
    static const std::pair<const char*, int> keys[] = {
        {"left", Qt::Key_Left},   {"right", Qt::Key_Right},       {"up", Qt::Key_Up},
        {"down", Qt::Key_Down},   {"enter", Qt::Key_Return},      {"escape", Qt::Key_Escape},
        {"home", Qt::Key_Home},   {"end", Qt::Key_End},           {"delete", Qt::Key_Delete},
        {"tab", Qt::Key_Tab},     {"pageup", Qt::Key_PageUp},     {"pagedown", Qt::Key_PageDown},
        {"space", Qt::Key_Space}, {"f1", Qt::Key_F1},             {"f5", Qt::Key_F5},
        {"f11", Qt::Key_F11},     {"plus", Qt::Key_Plus},         {"minus", Qt::Key_Minus},
        {"0", Qt::Key_0},         {"1", Qt::Key_1},               {"2", Qt::Key_2},
        {"3", Qt::Key_3},         {"4", Qt::Key_4},               {"5", Qt::Key_5},
    };
    for (const auto& [word, key] : keys)
        if (name == QLatin1String(word)) {
            c.key = key == Qt::Key_Tab && c.shift ? Qt::Key_Backtab : key;
            return true;
        }
    // A single letter, for the Ctrl shortcuts.
    if (name.size() == 1 && name[0] >= QLatin1Char('a') && name[0] <= QLatin1Char('z')) {
        c.key = Qt::Key_A + (name[0].unicode() - 'a');
        return true;
    }
    return false;
}

}  // namespace

bool ScriptNumber(const QString& text, int& out, int min, int max) {
    return ToInt(text, out, min, max);
}

bool ParseScript(const QString& script, std::vector<ScriptCommand>& commands, QString& error) {
    commands.clear();
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString& verb = w[0];
        ScriptCommand c;
        c.line = i + 1;
        bool ok = true;
        auto coords = [&](int from, int count, std::initializer_list<int*> outs) {
            if (w.size() < from + count) return false;
            int k = from;
            for (int* o : outs)
                if (!ToInt(w[k++], *o, -kCoordMax, kCoordMax)) return false;
            return true;
        };
        if (verb == QLatin1String("command")) {
            c.kind = ScriptCommand::Kind::Command;
            ok = w.size() == 2 && ToInt(w[1], c.number, 1, 65535);
        } else if (verb == QLatin1String("tap") || verb == QLatin1String("hold") || verb == QLatin1String("dblclick")) {
            c.kind = verb == QLatin1String("tap")    ? ScriptCommand::Kind::Tap
                     : verb == QLatin1String("hold") ? ScriptCommand::Kind::Hold
                                                     : ScriptCommand::Kind::DoubleClick;
            ok = (w.size() == 3 || (w.size() == 4 && c.kind != ScriptCommand::Kind::Hold)) && coords(1, 2, {&c.x1, &c.y1});
            if (ok && w.size() == 4) {
                c.ctrl = w[3] == QLatin1String("ctrl");
                c.shift = w[3] == QLatin1String("shift");
                c.right = w[3] == QLatin1String("right") && c.kind == ScriptCommand::Kind::Tap;
                ok = c.ctrl || c.shift || c.right;
            }
        } else if (verb == QLatin1String("drag")) {
            c.kind = ScriptCommand::Kind::Drag;
            c.steps = 10;
            ok = (w.size() == 5 || w.size() == 6) && coords(1, 4, {&c.x1, &c.y1, &c.x2, &c.y2}) &&
                 (w.size() == 5 || ToInt(w[5], c.steps, 1, 10000));
        } else if (verb == QLatin1String("key")) {
            c.kind = ScriptCommand::Kind::Key;
            ok = w.size() == 2 && ParseKey(w[1], c);
        } else if (verb == QLatin1String("answer")) {
            c.kind = ScriptCommand::Kind::Answer;
            c.text = line.mid(verb.size()).trimmed();
            ok = !c.text.isEmpty();
        } else if (verb == QLatin1String("answer-file")) {
            c.kind = ScriptCommand::Kind::AnswerFile;
            ok = w.size() >= 3 && ToInt(w[1], c.number, 1, 99);
            if (ok) c.text = line.mid(line.indexOf(w[1], verb.size()) + w[1].size()).trimmed();
        } else if (verb == QLatin1String("wait-idle")) {
            c.kind = ScriptCommand::Kind::WaitIdle;
            ok = w.size() == 1;
        } else if (verb == QLatin1String("wait-handovers")) {
            c.kind = ScriptCommand::Kind::WaitHandOvers;
            ok = w.size() == 2 && ToInt(w[1], c.number, 1, 100000);
        } else if (verb == QLatin1String("wait")) {
            c.kind = ScriptCommand::Kind::Wait;
            ok = w.size() == 2 && ToInt(w[1], c.number, 0, 600000);
        } else if (verb == QLatin1String("shot") || verb == QLatin1String("state")) {
            c.kind = verb == QLatin1String("shot") ? ScriptCommand::Kind::Shot : ScriptCommand::Kind::State;
            c.text = line.mid(verb.size()).trimmed();
            ok = !c.text.isEmpty();
        } else if (verb == QLatin1String("dialog")) {
            ok = ParseDialogLine(line, c);
        } else if (verb == QLatin1String("help")) {
            c.kind = ScriptCommand::Kind::Help;
            ok = w.size() == 1;
        } else if (ParseViewLine(w, c, ok)) {
        } else if (ParseFrameLine(w, line, c, ok)) {
        } else if (verb == QLatin1String("quit")) {
            c.kind = ScriptCommand::Kind::Quit;
            ok = w.size() == 1;
        } else {
            error = QStringLiteral("line %1: unknown script command \"%2\"").arg(i + 1).arg(verb);
            return false;
        }
        if (!ok) {
            error = QStringLiteral("line %1: cannot read \"%2\"").arg(i + 1).arg(line);
            return false;
        }
        commands.push_back(c);
    }
    return true;
}

}  // namespace app

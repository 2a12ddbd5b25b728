#include "app/script/ScriptCommand.h"

#include <QStringList>

#include "app/script/ScriptDialogLine.h"
#include "app/script/ScriptFrameLine.h"
#include "app/script/ScriptViewLine.h"
#include "platform/Keys.h"

namespace app {

namespace {

bool ToInt(const QString& s, int& out, int min, int max) {
    bool ok = false;
    const long long v = s.toLongLong(&ok, 10);
    if (!ok || v < min || v > max) return false;
    out = int(v);
    return true;
}

constexpr int kCoordMax = 1 << 20;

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
        } else if (verb == QLatin1String("tap") || verb == QLatin1String("hold")) {
            c.kind = verb == QLatin1String("tap") ? ScriptCommand::Kind::Tap : ScriptCommand::Kind::Hold;
            ok = w.size() == 3 && coords(1, 2, {&c.x1, &c.y1});
        } else if (verb == QLatin1String("drag")) {
            c.kind = ScriptCommand::Kind::Drag;
            c.steps = 10;
            ok = (w.size() == 5 || w.size() == 6) && coords(1, 4, {&c.x1, &c.y1, &c.x2, &c.y2}) &&
                 (w.size() == 5 || ToInt(w[5], c.steps, 1, 10000));
        } else if (verb == QLatin1String("key")) {
            c.kind = ScriptCommand::Kind::Key;
            struct Named {
                const char* name;
                int code;
                bool shift;
            };
            static const Named keys[] = {
                {"left", platform::kKeyLeft, false},    {"right", platform::kKeyRight, false},
                {"up", platform::kKeyUp, false},        {"down", platform::kKeyDown, false},
                {"enter", platform::kKeyReturn, false}, {"escape", platform::kKeyEscape, false},
                {"home", platform::kKeyHome, false},    {"end", platform::kKeyEnd, false},
                {"delete", platform::kKeyDelete, false}, {"tab", platform::kKeyTab, false},
                {"shift+tab", platform::kKeyTab, true}};
            ok = false;
            if (w.size() == 2)
                for (const Named& k : keys)
                    if (w[1] == QLatin1String(k.name)) {
                        c.key = k.code;
                        c.shift = k.shift;
                        ok = true;
                    }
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

/*
 * Turns a `dialog` line into a ScriptCommand and later carries it out on the dialog that is open
 * at that moment. Parsing only fills fields: a control number and text for set, type, press and
 * focus, a file name for dump and shot. Running looks the dialog up afresh, so no dialog pointer
 * is kept between lines, and hands the fields to platform::dialogscript.
 */
#include "app/script/ScriptDialogLine.h"

#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

#include "platform/qt/dialog/Dialog.h"
#include "platform/qt/dialog/DialogScript.h"

namespace app {

namespace ds = platform::dialogscript;
using Verb = ScriptCommand::DialogVerb;

bool ParseDialogLine(const QString& line, ScriptCommand& c) {
    c.kind = ScriptCommand::Kind::Dialog;
    // The value of set and type is the rest of the line, spaces and all; set without one clears.
    static const QRegularExpression withId(
        QStringLiteral("^dialog\\s+(set|type|press|focus)\\s+(\\d{1,5})(?:\\s(.*))?$"));
    static const QRegularExpression withFile(QStringLiteral("^dialog\\s+(dump|shot)\\s+(\\S.*)$"));
    if (const auto m = withId.match(line); m.hasMatch()) {
        const QString verb = m.captured(1);
        // The pattern admits at most five digits, so toInt cannot overflow.
        c.number = m.captured(2).toInt();
        c.text = m.captured(3);
        if (verb == QLatin1String("set")) {
            c.dialogVerb = Verb::Set;
        } else if (verb == QLatin1String("type")) {
            c.dialogVerb = Verb::Type;
        } else {
            // press and focus take no value: "dialog press 12" is accepted, "dialog press 12 x" is
            // not.
            c.dialogVerb = verb == QLatin1String("press") ? Verb::Press : Verb::Focus;
            return c.text.trimmed().isEmpty();
        }
        return true;
    }
    if (const auto m = withFile.match(line); m.hasMatch()) {
        c.dialogVerb = m.captured(1) == QLatin1String("dump") ? Verb::Dump : Verb::Shot;
        c.text = m.captured(2).trimmed();
        return true;
    }
    // c may already be changed here (its kind is Dialog), so after false it must not be run.
    return false;
}

bool RunDialogLine(const ScriptCommand& c, QString& error) {
    platform::CDialog* dialog = platform::OpenDialog();
    if (!dialog) {
        error = QStringLiteral("no dialog is open");
        return false;
    }
    switch (c.dialogVerb) {
        case Verb::Set:
            return ds::Set(*dialog, c.number, c.text, error);
        case Verb::Type:
            return ds::Type(*dialog, c.number, c.text, error);
        case Verb::Press:
            return ds::Press(*dialog, c.number, error);
        case Verb::Focus:
            return ds::Focus(*dialog, c.number, error);
        case Verb::Dump: {
            QFile file(c.text);
            const QByteArray json = QJsonDocument(ds::Dump(*dialog)).toJson(QJsonDocument::Indented);
            // A write shorter than the JSON counts as failed too, not just a file that does not
            // open.
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(json) != json.size()) {
                error = QStringLiteral("cannot write \"%1\"").arg(c.text);
                return false;
            }
            return true;
        }
        case Verb::Shot:
            return ds::Shot(*dialog, c.text, error);
    }
    return false;
}

}  // namespace app

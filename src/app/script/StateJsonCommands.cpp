#include <QJsonArray>

#include "album/OvViewDoc.h"
#include "app/ViewerApp.h"
#include "app/script/ScriptUi.h"
#include "app/script/StateJson.h"

namespace app {

namespace ui = platform::ui;

namespace {

// Values without a case of their own come out as "none", so a new icon needs a case here to be
// told apart.
const char* IconName(ui::Icon icon) {
    switch (icon) {
        case ui::Icon::Information:
            return "information";
        case ui::Icon::Question:
            return "question";
        case ui::Icon::Warning:
            return "warning";
        case ui::Icon::Error:
            return "error";
        default:
            return "none";
    }
}

const char* ButtonsName(ui::Buttons buttons) {
    switch (buttons) {
        case ui::Buttons::OkCancel:
            return "okcancel";
        case ui::Buttons::YesNo:
        case ui::Buttons::NoYes:
            return "yesno";
        case ui::Buttons::YesNoCancel:
            return "yesnocancel";
        case ui::Buttons::RetryCancel:
            return "retrycancel";
        case ui::Buttons::SaveDiscardCancel:
            return "savediscardcancel";
        case ui::Buttons::SaveAllDiscardCancel:
            return "savealldiscardcancel";
        default:
            return "ok";
    }
}

// The enum's number is the index, so the words must stay in the order of ui::Answer and the value
// must lie within 0 to 4. Number 2, for example, gives "yes".
const char* AnswerName(ui::Answer answer) {
    static const char* names[] = {"ok", "cancel", "yes", "no", "retry"};
    return names[int(answer)];
}

QJsonArray Messages(const ScriptUi& ui) {
    QJsonArray messages;
    for (const ScriptUi::MessageRecord& m : ui.Messages()) {
        QJsonObject message{{QStringLiteral("text"), m.text},
                            {QStringLiteral("caption"), m.caption},
                            {QStringLiteral("icon"), QLatin1String(IconName(m.icon))},
                            {QStringLiteral("buttons"), QLatin1String(ButtonsName(m.buttons))},
                            {QStringLiteral("answer"), QLatin1String(AnswerName(m.answer))}};
        if (!m.choices.isEmpty()) {
            message.insert(QStringLiteral("choices"), QJsonArray::fromStringList(m.choices));
            message.insert(QStringLiteral("check"), m.checkText);
            message.insert(QStringLiteral("checked"), m.checked);
        }
        messages.append(message);
    }
    return messages;
}

QJsonArray FileDialogs(const ScriptUi& ui) {
    QJsonArray dialogs;
    for (const ScriptUi::FileDialogRecord& d : ui.FileDialogs()) {
        QJsonObject o{{QStringLiteral("kind"), d.folder ? QStringLiteral("folder")
                                               : d.save ? QStringLiteral("save")
                                                        : QStringLiteral("open")},
                      {QStringLiteral("filter"), d.options.filter},
                      {QStringLiteral("filterIndex"), d.options.filterIndex},
                      {QStringLiteral("defaultExt"), d.options.defaultExtension},
                      {QStringLiteral("initialFolder"), d.options.initialFolder},
                      {QStringLiteral("initialName"), d.options.initialName},
                      {QStringLiteral("answer"), d.chosen ? QJsonValue(d.path) : QJsonValue(QStringLiteral("cancel"))}};
        if (d.chosen) o[QStringLiteral("answerFilter")] = d.filterIndex;
        dialogs.append(o);
    }
    return dialogs;
}

}  // namespace

void AddCommandState(QJsonObject& state, const CViewerApp& app) {
    const COvViewDoc* album = app.Album();
    // Both branches are wrapped in QJsonValue because the conditional operator needs one common
    // type for the object and the null.
    state[QStringLiteral("album")] =
        album ? QJsonValue(QJsonObject{{QStringLiteral("title"), album->m_title},
                                       {QStringLiteral("author"), album->m_albumAuthor},
                                       {QStringLiteral("description"), album->m_albumDescription}})
              : QJsonValue(QJsonValue::Null);
    // Casting the address gives null when the interface is of another type; a cast to a reference
    // would throw instead.
    const auto* scripted = dynamic_cast<const ScriptUi*>(&ui::Ui());
    state[QStringLiteral("messages")] = scripted ? Messages(*scripted) : QJsonArray();
    state[QStringLiteral("fileDialogs")] = scripted ? FileDialogs(*scripted) : QJsonArray();
}

}  // namespace app

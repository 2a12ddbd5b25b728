#include "platform/qt/dialog/DataExchange.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTextDocument>
#include <QVariant>

#include "platform/qt/dialog/Dialog.h"
#include "platform/qt/dialog/DialogControls.h"
#include "platform/ui/UiServices.h"
#include "res/Strings.h"

namespace platform {

namespace {
constexpr int kEnterWholeNumber = 61450;  // "Please enter a whole number."

// What a multi-line edit was given and what it showed of it then: the editor turns every CR LF or
// lone CR into one kind of break, which must not reach the file when nobody touched the text.
const char kGivenText[] = "orvanelGivenText";
const char kShownText[] = "orvanelShownText";

// A text with every kind of break as LF, as the edit shows it; everything else stays as typed
// (non-breaking spaces too).
QString WithLineFeeds(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QChar brk : {QChar(u'\r'), QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator)})
        text.replace(brk, QLatin1Char('\n'));
    return text;
}

QString ShownText(const QPlainTextEdit& edit) {
    return WithLineFeeds(edit.document()->toRawText());
}

// An edit that shows the value already is left alone (no change notification).
void WriteMulti(QPlainTextEdit& edit, const QString& value) {
    if (ShownText(edit) != WithLineFeeds(value)) edit.setPlainText(value);
    edit.setProperty(kGivenText, value);
    edit.setProperty(kShownText, ShownText(edit));
}

// Untouched, the text given; changed, the text shown, its breaks CR LF where the given text had them.
QString ReadMulti(const QPlainTextEdit& edit) {
    const QString shown = ShownText(edit);
    const QVariant given = edit.property(kGivenText);
    if (!given.isValid()) return shown;
    if (shown == edit.property(kShownText).toString()) return given.toString();
    if (!given.toString().contains(QLatin1String("\r\n"))) return shown;
    QString text = shown;
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

}  // namespace

QWidget* DataExchange::Control(int id) {
    return m_failed ? nullptr : m_dialog.GetDlgItem(id);
}

void DataExchange::Text(int id, QString& value) {
    QWidget* w = Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (m_saving)
            value = edit->text();
        else if (edit->text() != value)
            edit->setText(value);
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
        if (m_saving)
            value = ReadMulti(*multi);
        else
            WriteMulti(*multi, value);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        if (m_saving)
            value = label->text();
        else if (label->text() != value)
            label->setText(value);
    }
}

void DataExchange::Number(int id, int& value) {
    auto* edit = qobject_cast<QLineEdit*>(Control(id));
    if (!edit) return;
    if (!m_saving) {
        const QString text = QString::number(value);
        if (edit->text() != text) edit->setText(text);
        return;
    }
    bool ok = false;
    // " 12 " reads as 12; an empty text, "1.5" or a number too large for int clears ok, and the
    // field keeps its old value.
    const int read = edit->text().trimmed().toInt(&ok);
    if (!ok) {
        m_failed = true;
        ui::Ui().MessageBox(res::LoadString(kEnterWholeNumber), QString(), ui::Buttons::Ok,
                            ui::Icon::Warning);
        // Comes after the message box, which takes the focus while it is open.
        edit->setFocus();
        edit->selectAll();
        return;
    }
    value = read;
}

void DataExchange::Check(int id, bool& value) {
    auto* button = qobject_cast<QAbstractButton*>(Control(id));
    if (!button) return;
    if (m_saving)
        value = button->isChecked();
    else if (button->isChecked() != value)
        button->setChecked(value);
}

// firstId only serves to find the group; the index is the position in the group's buttons() list,
// not a control number.
void DataExchange::Radio(int firstId, int& index) {
    auto* first = qobject_cast<QAbstractButton*>(Control(firstId));
    QButtonGroup* group = first ? first->group() : nullptr;
    if (!group) return;
    const QList<QAbstractButton*> buttons = group->buttons();
    if (m_saving) {
        index = -1;
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked()) index = i;
        return;
    }
    if (index >= 0 && index < buttons.size()) {
        buttons[index]->setChecked(true);
    } else if (QAbstractButton* marked = group->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for a moment to reach the state with none marked.
        group->setExclusive(false);
        marked->setChecked(false);
        group->setExclusive(true);
    }
}

void DataExchange::Index(int id, int& index) {
    QWidget* w = Control(id);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // An index outside the list shows as no selection: 7 in a box of 3 entries becomes -1.
        if (m_saving)
            index = combo->currentIndex();
        else if (combo->currentIndex() != index)
            combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        // A list can have a current row that is not selected; that counts as -1 too.
        if (m_saving)
            index = list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
        else if (index >= 0 && index < list->count())
            list->setCurrentRow(index);
        else
            list->setCurrentRow(-1);
    }
}

void DataExchange::Position(int id, int& position) {
    QWidget* w = Control(id);
    if (auto* slider = qobject_cast<QSlider*>(w)) {
        // A slider keeps its value within its range: 15 written to a range of 0 to 10 reads back
        // as 10.
        if (m_saving)
            position = slider->value();
        else if (slider->value() != position)
            slider->setValue(position);
    } else if (auto* spin = qobject_cast<SpinArrows*>(w)) {
        if (m_saving)
            position = spin->Position();
        else
            spin->SetPosition(position);
    }
}

}  // namespace platform

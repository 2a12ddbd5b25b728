#include "platform/qt/dialog/DialogScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>

#include "platform/qt/dialog/Dialog.h"
#include "platform/qt/dialog/DialogControls.h"

namespace platform::dialogscript {

namespace {

QString PathOf(const QTreeWidgetItem* item) {
    QStringList parts;
    // Climbs from the item to its root and puts each text in front, so B under A gives A\B.
    for (; item; item = item->parent()) parts.prepend(item->text(0));
    return parts.join(QLatin1Char('\\'));
}

QTreeWidgetItem* FindPath(QTreeWidget& tree, const QString& path) {
    QTreeWidgetItem* item = nullptr;
    for (const QString& part : path.split(QLatin1Char('\\'))) {
        // The count is read after the parent was expanded in the round before, so children added
        // by that expansion are found.
        const int count = item ? item->childCount() : tree.topLevelItemCount();
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem* child = item ? item->child(i) : tree.topLevelItem(i);
            // The text must match exactly, including case, and the first of several equal siblings
            // wins.
            if (child->text(0) == part) next = child;
        }
        // Branches opened on the way stay open when a later part is not found.
        if (!next) return nullptr;
        item = next;
        // A branch that fills when it opens is opened on the way, as a user would.
        if (item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator || item->childCount() > 0)
            item->setExpanded(true);
    }
    return item;
}

void AddPaths(const QTreeWidgetItem* item, QJsonArray& out) {
    // A parent comes before its children, and collapsed branches are listed too. A branch that
    // fills on opening shows only what it holds now.
    out.append(PathOf(item));
    for (int i = 0; i < item->childCount(); ++i) AddPaths(item->child(i), out);
}

bool ToInt(const QString& s, int& out) {
    bool ok = false;
    // Spaces around the number are allowed. On failure `out` is 0, so callers must look at the
    // result first.
    out = s.trimmed().toInt(&ok);
    return ok;
}

QWidget* Control(CDialog& dialog, int id, QString& error) {
    QWidget* w = dialog.GetDlgItem(id);
    if (!w) error = QStringLiteral("the dialog has no control %1").arg(id);
    return w;
}

void SendKey(QWidget* target, int key, const QString& text,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

// What a user can reach: enabled and shown.
bool Usable(const CDialog& dialog, const QWidget* w) {
    // isVisibleTo asks whether the control would show if the window did, so this also works before
    // the window is on screen. Without a window nothing is usable.
    return w->isEnabled() && dialog.Window() && w->isVisibleTo(dialog.Window());
}

void Activate(CDialog& dialog) {
    if (QDialog* window = dialog.Window(); window && !window->isActiveWindow()) {
        // This only asks the window system, which may answer later or not at all. The next call
        // makes Qt treat the window as active at once, so that a focus set right afterwards takes
        // effect.
        window->activateWindow();
        QApplication::setActiveWindow(window);
    }
}

}  // namespace

bool Set(CDialog& dialog, int id, const QString& value, QString& error) {
    QWidget* w = Control(dialog, id, error);
    if (!w) return false;
    if (!Usable(dialog, w)) {
        error = QStringLiteral("control %1 is disabled or hidden").arg(id);
        return false;
    }
    int n = 0;
    // Parsed once for all kinds, but a failure counts only where needNumber is called; edits and
    // trees take the value as text.
    const bool number = ToInt(value, n);
    auto needNumber = [&] {
        if (!number) error = QStringLiteral("\"%1\" is no number").arg(value);
        return number;
    };
    if (auto* slider = qobject_cast<QSlider*>(w)) {
        if (!needNumber()) return false;
        // A value outside the range is no error: the slider limits it, as SpinArrows does in
        // SetPosition.
        slider->setValue(n);
    } else if (auto* spin = qobject_cast<SpinArrows*>(w)) {
        if (!needNumber()) return false;
        spin->SetPosition(n);
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        // This branch must come before the one for checkable buttons, since a radio button is one
        // too. 0 is refused because an exclusive button is cleared by choosing another.
        if (!needNumber() || n != 1) {
            error = QStringLiteral("a radio button is only set to 1");
            return false;
        }
        // click() emits the clicked signal, which setChecked() would not. A button already chosen
        // is left alone.
        if (!radio->isChecked()) radio->click();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable()) {
        if (!needNumber() || (n != 0 && n != 1)) {
            error = QStringLiteral("a check box is set to 0 or 1");
            return false;
        }
        // A click toggles, so it is sent only when the state differs from the wanted one.
        if (button->isChecked() != (n == 1)) button->click();
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // -1 clears the selection; with 5 items, -1 to 4 are accepted. The list below follows the
        // same rule.
        if (!needNumber() || n < -1 || n >= combo->count()) {
            error = QStringLiteral("the combo box has no item %1").arg(value);
            return false;
        }
        combo->setCurrentIndex(n);
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        if (!needNumber() || n < -1 || n >= list->count()) {
            error = QStringLiteral("the list has no item %1").arg(value);
            return false;
        }
        list->setCurrentRow(n);
    } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        if (value.isEmpty()) {
            // Current item and selection are separate in Qt, so both are cleared. Dump then
            // reports an empty value, the same one that was passed in.
            tree->setCurrentItem(nullptr);
            tree->clearSelection();
            return true;
        }
        QTreeWidgetItem* item = FindPath(*tree, value);
        if (!item) {
            error = QStringLiteral("the tree has no item \"%1\"").arg(value);
            return false;
        }
        tree->setCurrentItem(item);
        tree->scrollToItem(item);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // setText skips the validator and also works on a read-only edit. Type sends keys instead
        // and is subject to both.
        edit->setText(value);
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
        multi->setPlainText(value);
    } else {
        error = QStringLiteral("control %1 takes no value").arg(id);
        return false;
    }
    return true;
}

bool Type(CDialog& dialog, int id, const QString& text, QString& error) {
    QWidget* w = Control(dialog, id, error);
    if (!w) return false;
    auto* edit = qobject_cast<QLineEdit*>(w);
    auto* multi = qobject_cast<QPlainTextEdit*>(w);
    if (!edit && !multi) {
        error = QStringLiteral("control %1 is no edit").arg(id);
        return false;
    }
    // Focus also checks that the control is usable, so there is no separate test here.
    if (!Focus(dialog, id, error)) return false;
    if (edit)
        edit->selectAll();
    else
        multi->selectAll();
    // The characters go one by one, so a validator judges each: "1a2" typed into a digits-only
    // edit leaves "12".
    for (const QChar ch : text) SendKey(w, 0, QString(ch));
    return true;
}

bool Press(CDialog& dialog, int id, QString& error) {
    QWidget* w = dialog.GetDlgItem(id);
    if (!w && (id == 1 || id == 2)) {
        // The caption's OK box, and Escape.
        if (id == 1)
            dialog.Click(1);
        else
            dialog.Cancel();
        return true;
    }
    if (!Control(dialog, id, error)) return false;
    if (!Usable(dialog, w)) {
        error = QStringLiteral("control %1 cannot be pressed now").arg(id);
        return false;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // As a tap: the button takes the focus first, so the control losing it has its say (and may
        // end the dialog or take the button away) before the click.
        if (button->focusPolicy() & Qt::ClickFocus) {
            Activate(dialog);
            button->setFocus(Qt::MouseFocusReason);
            // A handler that complained and took the focus back (or ended the dialog) swallowed the tap.
            if (!dialog.IsRunning() || !Usable(dialog, button) || dialog.Window()->focusWidget() != button)
                return true;
        }
        button->click();
    } else if (qobject_cast<ClickLabel*>(w)) {
        dialog.Click(id);
    } else {
        error = QStringLiteral("control %1 is no button").arg(id);
        return false;
    }
    return true;
}

bool Focus(CDialog& dialog, int id, QString& error) {
    QWidget* w = Control(dialog, id, error);
    if (!w) return false;
    if (!Usable(dialog, w)) {
        error = QStringLiteral("control %1 cannot take the focus now").arg(id);
        return false;
    }
    // The window must be active first, or the focus would only be remembered for later.
    Activate(dialog);
    // With this reason a line edit does not select its whole text, as it would when reached by
    // Tab. Success means the focus was requested, not that the control took it.
    w->setFocus(Qt::OtherFocusReason);
    return true;
}

void Key(CDialog& dialog, int qtKey) {
    if (qtKey == Qt::Key_Escape) {
        dialog.Cancel();
        return;
    }
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) {
        dialog.Confirm();
        return;
    }
    // Tab and Backtab walk the tab order from the focused control, as the window's own keys do.
    const bool tab = qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab;
    if (tab) Activate(dialog);
    QWidget* target = dialog.Window() ? dialog.Window()->focusWidget() : nullptr;
    if (!target) target = dialog.Window();
    if (target)
        SendKey(target, qtKey, QString(), qtKey == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
}

QJsonObject Dump(const CDialog& dialog) {
    QJsonObject out;
    out[QStringLiteral("name")] = QString::fromUtf8(dialog.ClassName());
    const QDialog* window = dialog.Window();
    out[QStringLiteral("title")] = window ? window->windowTitle() : QString();
    out[QStringLiteral("width")] = window ? window->width() : 0;
    out[QStringLiteral("height")] = window ? window->height() : 0;
    // Where the dialog stands on the screen, and the window it belongs to.
    const auto rect = [](const QRect& r) { return QJsonArray{r.x(), r.y(), r.width(), r.height()}; };
    const QWidget* owner = window && window->parentWidget() ? window->parentWidget()->window() : nullptr;
    out[QStringLiteral("frame")] = window ? QJsonValue(rect(window->frameGeometry())) : QJsonValue();
    out[QStringLiteral("mainFrame")] = owner ? QJsonValue(rect(owner->frameGeometry())) : QJsonValue();
    QJsonArray controls;
    for (const auto& [id, w] : dialog.Controls()) {
        QJsonObject c;
        c[QStringLiteral("id")] = id;
        const res::ControlTemplate* t = dialog.Template().Find(id);
        c[QStringLiteral("kind")] = QString::fromUtf8(KindName(t ? t->kind : res::ControlKind::Picture));
        QString text;
        QJsonValue value, min, max;
        QJsonArray items;
        bool hasItems = false;
        if (auto* box = qobject_cast<WrapCheckBox*>(w)) {
            text = box->FullText().isEmpty() ? box->text() : box->FullText();
            value = box->isChecked() ? 1 : 0;
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            text = qobject_cast<PictureButton*>(w) ? button->accessibleName() : button->text();
            value = button->isCheckable() ? QJsonValue(button->isChecked() ? 1 : 0) : QJsonValue();
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            text = label->text();
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            text = edit->text();
        } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
            text = multi->toPlainText();
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            text = combo->currentText();
            value = combo->currentIndex();
            hasItems = true;
            for (int i = 0; i < combo->count(); ++i) items.append(combo->itemText(i));
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            value = list->currentRow();
            text = list->currentItem() ? list->currentItem()->text() : QString();
            hasItems = true;
            for (int i = 0; i < list->count(); ++i) items.append(list->item(i)->text());
        } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            const QTreeWidgetItem* current = tree->currentItem();
            value = current && current->isSelected() ? PathOf(current) : QString();
            hasItems = true;
            for (int i = 0; i < tree->topLevelItemCount(); ++i) AddPaths(tree->topLevelItem(i), items);
        } else if (auto* slider = qobject_cast<QSlider*>(w)) {
            value = slider->value();
            min = slider->minimum();
            max = slider->maximum();
        } else if (auto* spin = qobject_cast<SpinArrows*>(w)) {
            value = spin->Position();
            min = spin->Min();
            max = spin->Max();
        }
        c[QStringLiteral("text")] = text;
        c[QStringLiteral("value")] = value;
        c[QStringLiteral("min")] = min;
        c[QStringLiteral("max")] = max;
        if (hasItems) c[QStringLiteral("items")] = items;
        if (t && (t->style & res::kLink)) c[QStringLiteral("link")] = true;
        c[QStringLiteral("enabled")] = w->isEnabled();
        c[QStringLiteral("visible")] = window ? w->isVisibleTo(window) : false;
        const QRect r = w->geometry();
        c[QStringLiteral("rect")] = QJsonArray{r.x(), r.y(), r.width(), r.height()};
        controls.append(c);
    }
    out[QStringLiteral("controls")] = controls;
    return out;
}

bool Shot(const CDialog& dialog, const QString& file, QString& error) {
    QDialog* window = dialog.Window();
    // grab() renders the window itself, so other windows on top do not appear. The format is PNG
    // whatever the file's extension. A missing window and a failed save give the same message.
    if (!window || !window->grab().save(file, "PNG")) {
        error = QStringLiteral("cannot write \"%1\"").arg(file);
        return false;
    }
    return true;
}

}  // namespace platform::dialogscript

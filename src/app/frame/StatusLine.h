#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QTimer;

namespace app {

// The line at the bottom of a desktop main window: what the current picture is, and for a while a
// transient message ("Picture Saved.") in its place. Every message is kept, for scripts.
class StatusLine : public QWidget {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent = nullptr);

    void SetText(const QString& text);
    void ShowMessage(const QString& message);
    // What to do next ("Drag to choose the part to keep; Enter crops"), shown in place of the text
    // while it is not empty; a message still goes over it while it lasts.
    void SetHint(const QString& hint);

    // What the line shows now: the message while it lasts, else the text.
    QString Shown() const;
    const QStringList& Messages() const { return m_messages; }

private:
    QLabel* m_label = nullptr;
    QTimer* m_timer = nullptr;
    QString Lasting() const { return m_hint.isEmpty() ? m_text : m_hint; }

    QString m_text;
    QString m_hint;
    QStringList m_messages;
};

}  // namespace app

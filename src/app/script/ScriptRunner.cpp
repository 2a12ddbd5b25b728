#include "app/script/ScriptRunner.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "app/ViewerApp.h"
#include "app/commands/WalkProgress.h"
#include "app/frame/CommandActions.h"
#include "app/frame/MainFrame.h"
#include "app/script/ScriptDialogLine.h"
#include "app/script/ScriptFrameLine.h"
#include "app/script/ScriptHelp.h"
#include "app/frame/SlideShowControl.h"
#include "app/script/ScriptUi.h"
#include "app/script/ScriptViewLine.h"
#include "app/script/StateJson.h"
#include "platform/Keys.h"
#include "platform/fs/AtomicSave.h"
#include "platform/qt/dialog/Dialog.h"
#include "platform/qt/dialog/DialogScript.h"
#include "res/CommandIds.h"

namespace app {

namespace {

// A `wait-idle` that never comes to rest is a fault of the program, not a long task.
constexpr qint64 kIdleTimeoutMs = 120000;
constexpr int kIdlePollMs = 5;

// Only numbers listed in res::kCommandNames pass, so a mistyped number ends the script with a
// message instead of reaching the command handlers.
bool KnownCommand(int command) {
    for (const res::CommandName& c : res::kCommandNames)
        if (c.command == command) return true;
    return false;
}

Qt::KeyboardModifiers Modifiers(const ScriptCommand& c) {
    return (c.shift ? Qt::ShiftModifier : Qt::NoModifier) | (c.ctrl ? Qt::ControlModifier : Qt::NoModifier);
}

// While a slide show runs it covers the screen: stylus, keys and shots go to its window.
QWidget* SlideShowWindow(const CMainFrame* frame) {
    return frame ? frame->SlideShow().Running() : nullptr;
}

}  // namespace

ScriptRunner::ScriptRunner(CViewerApp& app, ScriptUi& ui, std::vector<ScriptCommand> commands,
                           QObject* parent)
    : QObject(parent), m_app(app), m_ui(ui), m_commands(std::move(commands)) {}

// Stops at the first line that is not an answer. Moving m_next past the queued lines keeps Next
// from queueing them a second time; answers further down are queued when Next reaches them.
void ScriptRunner::QueueLeadingAnswers() {
    while (m_next < m_commands.size() && (m_commands[m_next].kind == ScriptCommand::Kind::Answer ||
                                           m_commands[m_next].kind == ScriptCommand::Kind::AnswerFile)) {
        const ScriptCommand& c = m_commands[m_next++];
        if (c.kind == ScriptCommand::Kind::Answer)
            m_ui.Queue(c.text);
        else
            m_ui.QueueFile(c.text, c.number);
    }
}

// The zero timer makes Start return at once; the first line runs from the event loop.
void ScriptRunner::Start() {
    QTimer::singleShot(0, this, &ScriptRunner::Next);
}

// Ends the run but not the calling method: callers have to return right after it without posting
// Next. The message is kept for Error() and printed as well, and the exit code is 3.
void ScriptRunner::Fail(const ScriptCommand& c, const QString& why) {
    m_error = QStringLiteral("script line %1: %2").arg(c.line).arg(why);
    std::fprintf(stderr, "orvanel: %s\n", m_error.toUtf8().constData());
    Finish(3);
}

// May be entered many times for one ending. Each pass closes the dialog on top, then a timer tries
// again until no dialog is open and start-up is done; only then is `finished` emitted.
void ScriptRunner::Finish(int exitCode) {
    // An open dialog is closed as Cancel first, and start-up is let finish, so that the program
    // ends from its main loop with nothing modal left.
    if (platform::CDialog* dialog = platform::OpenDialog()) {
        dialog->Cancel();
        // A dialog may still be running after Cancel, so it is then ended directly. The comparison
        // makes sure that it is still the open dialog before it is used again.
        if (dialog == platform::OpenDialog() && dialog->IsRunning()) dialog->EndDialog(2);
    }
    // A dialog's loop may need to unwind first, or another dialog may lie beneath it, so the rest
    // waits for a later turn of the event loop.
    if (platform::OpenDialog() || !m_app.m_startupDone) {
        QTimer::singleShot(kIdlePollMs, this, [this, exitCode] { Finish(exitCode); });
        return;
    }
    emit finished(exitCode);
}

// Finds the window for a stylus point, a running slide show before the frame's shown view, and
// checks that the point is inside it. On false it has already called Fail, so the caller just
// returns. In a view of 240 x 320 the last valid point is (239, 319); (240, 0) fails.
bool ScriptRunner::ViewPoint(const ScriptCommand& c, int x, int y, QWidget*& view, QPoint& p) {
    CMainFrame* frame = m_app.MainFrame();
    view = SlideShowWindow(frame);
    if (!view) view = frame && frame->isVisible() ? frame->ShownView() : nullptr;
    if (!view) {
        Fail(c, QStringLiteral("there is no view to touch"));
        return false;
    }
    if (x < 0 || y < 0 || x >= view->width() || y >= view->height()) {
        Fail(c, QStringLiteral("(%1, %2) lies outside the view of %3 x %4")
                    .arg(x)
                    .arg(y)
                    .arg(view->width())
                    .arg(view->height()));
        return false;
    }
    p = QPoint(x, y);
    return true;
}

void ScriptRunner::Mouse(QWidget* view, int type, QPoint p) {
    SendStylus(view, type, p);
}

void ScriptRunner::WaitFor(const ScriptCommand& c, const std::function<bool()>& done, const QString& why,
                           qint64 deadline) {
    if (done()) {
        QTimer::singleShot(0, this, &ScriptRunner::Next);
        return;
    }
    if (QDateTime::currentMSecsSinceEpoch() > deadline) {
        Fail(c, why);
        return;
    }
    QTimer::singleShot(kIdlePollMs, this, [this, c, done, why, deadline] { WaitFor(c, done, why, deadline); });
}

void ScriptRunner::Next() {
    // The lines wait for start-up to finish or to show its first modal dialog.
    if (!m_app.m_startupDone && !platform::OpenDialog()) {
        QTimer::singleShot(kIdlePollMs, this, &ScriptRunner::Next);
        return;
    }
    if (m_next >= m_commands.size()) {
        Finish(0);
        return;
    }
    const ScriptCommand c = m_commands[m_next++];
    using Kind = ScriptCommand::Kind;
    CMainFrame* frame = m_app.MainFrame();
    QWidget* view = nullptr;
    QPoint p;
    switch (c.kind) {
        case Kind::Command:
            if (!KnownCommand(c.number)) return Fail(c, QStringLiteral("%1 is no command").arg(c.number));
            // The next line is due first: a command that runs a modal dialog returns only when the
            // dialog ends, and the lines that act on the dialog run inside its loop.
            QTimer::singleShot(0, this, &ScriptRunner::Next);
            if (frame) {
                // As a click would: a check button changes its own state before its command runs.
                if (frame->Actions().Has(c.number) && frame->Actions().Get(c.number)->isEnabled())
                    frame->Actions().Get(c.number)->trigger();
                else
                    frame->ExecuteCommand(c.number);
            } else {
                m_app.OnCommand(c.number);
            }
            return;
        case Kind::Tap:
            if (!ViewPoint(c, c.x1, c.y1, view, p)) return;
            SendStylus(view, QEvent::MouseButtonPress, p, Modifiers(c), c.right ? Qt::RightButton : Qt::LeftButton);
            SendStylus(view, QEvent::MouseButtonRelease, p, Modifiers(c), c.right ? Qt::RightButton : Qt::LeftButton);
            break;
        case Kind::DoubleClick:
            if (!ViewPoint(c, c.x1, c.y1, view, p)) return;
            for (int type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                             QEvent::MouseButtonRelease})
                SendStylus(view, type, p, Modifiers(c));
            break;
        case Kind::Drag: {
            if (!ViewPoint(c, c.x1, c.y1, view, p)) return;
            QPoint end;
            if (!ViewPoint(c, c.x2, c.y2, view, end)) return;
            const int steps = c.steps > 0 ? c.steps : 10;
            Mouse(view, QEvent::MouseButtonPress, p);
            for (int i = 1; i <= steps; ++i) Mouse(view, QEvent::MouseMove, p + (end - p) * i / steps);
            Mouse(view, QEvent::MouseButtonRelease, end);
            break;
        }
        case Kind::Hold: {
            if (!ViewPoint(c, c.x1, c.y1, view, p)) return;
            Mouse(view, QEvent::MouseButtonPress, p);
            const int hold = QGuiApplication::styleHints()->mousePressAndHoldInterval() + 50;
            QPointer<QWidget> target(view);
            QTimer::singleShot(hold, this, [this, target, p] {
                if (target) Mouse(target, QEvent::MouseButtonRelease, p);
                Next();
            });
            return;
        }
        case Kind::Key: {
            if (platform::CDialog* dialog = platform::OpenDialog()) {
                platform::dialogscript::Key(*dialog, c.key);
                break;
            }
            QWidget* target = SlideShowWindow(frame);
            // A long folder walk's window takes the keys while it is up (Escape stops the walk).
            if (const WalkProgress* walk = WalkProgress::Current(); walk && walk->Window() && walk->Window()->isVisible())
                target = walk->Window();
            if (!target && (!frame || !frame->isVisible()))
                return Fail(c, QStringLiteral("there is no main window"));
            if (!target) target = frame->ShownView() ? frame->ShownView() : frame;
            const Qt::KeyboardModifiers modifiers = Modifiers(c);
            // A Ctrl key that is a shortcut of the window's menus triggers it, as the window system would.
            if (c.ctrl && frame && target != SlideShowWindow(frame) && frame->Actions().TriggerShortcut(QKeySequence(QKeyCombination(modifiers, Qt::Key(c.key)))))
                break;
            QKeyEvent press(QEvent::KeyPress, c.key, modifiers);
            QCoreApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, c.key, modifiers);
            QCoreApplication::sendEvent(target, &release);
            break;
        }
        case Kind::Answer:
            m_ui.Queue(c.text);
            break;
        case Kind::AnswerFile:
            m_ui.QueueFile(c.text, c.number);
            break;
        case Kind::WaitIdle:
            m_app.WakeIdle();
            QTimer::singleShot(0, this, [this, c] {
                WaitFor(c, [this] { return m_app.IsIdle(); }, QStringLiteral("the program did not come to rest"),
                        QDateTime::currentMSecsSinceEpoch() + kIdleTimeoutMs);
            });
            return;
        case Kind::WaitHandOvers:
            WaitFor(c, [this, c] { return m_app.HandOvers().size() >= c.number; },
                    QStringLiteral("%1 hand-overs did not come").arg(c.number),
                    QDateTime::currentMSecsSinceEpoch() + kIdleTimeoutMs);
            return;
        case Kind::Wait:
            QTimer::singleShot(c.number, this, &ScriptRunner::Next);
            return;
        case Kind::Shot: {
            QWidget* shown = SlideShowWindow(frame);
            if (!shown && (!frame || !frame->isVisible()))
                return Fail(c, QStringLiteral("there is no main window"));
            if (!(shown ? shown : frame)->grab().save(c.text, "PNG"))
                return Fail(c, QStringLiteral("cannot write \"%1\"").arg(c.text));
            break;
        }
        case Kind::State: {
            // Whole or not at all: whoever waits for the file may read it the moment it appears.
            const QByteArray json = QJsonDocument(ProgramState(m_app)).toJson(QJsonDocument::Indented);
            platform::fs::AtomicSave file;
            if (!file.BeginHost(QFile::encodeName(c.text).toStdString()) ||
                std::fwrite(json.constData(), 1, size_t(json.size()), file.File()) != size_t(json.size()) ||
                !file.Commit())
                return Fail(c, QStringLiteral("cannot write \"%1\"").arg(c.text));
            break;
        }
        case Kind::Help:
            if (!SendHelpRequest(m_app)) return Fail(c, QStringLiteral("there is no window to ask for help"));
            break;
        case Kind::Quit:
            Finish(0);
            return;
        case Kind::Dialog: {
            QString why;
            if (!RunDialogLine(c, why)) return Fail(c, why);
            break;
        }
        case Kind::Select:
        case Kind::Scroll: {
            QString why;
            if (!RunViewLine(c, m_app, why)) return Fail(c, why);
            break;
        }
        case Kind::Resize: {
            QString why;
            if (!RunResizeLine(c, m_app, why)) return Fail(c, why);
            break;
        }
        case Kind::Drop: {
            QString why;
            if (!RunDropLine(c, m_app, why)) return Fail(c, why);
            break;
        }
        case Kind::Menu: {
            QString why;
            QAction* item = MenuLineItem(c, m_app, why);
            if (!item) return Fail(c, why);
            // As for a command: the item may run a modal dialog, whose lines run inside its loop.
            QTimer::singleShot(0, this, &ScriptRunner::Next);
            item->trigger();
            return;
        }
        case Kind::Press:
            if (!ViewPoint(c, c.x1, c.y1, view, p)) return;
            Mouse(view, QEvent::MouseButtonPress, p);
            break;
        case Kind::Wheel:
            if (!ViewPoint(c, c.x1, c.y1, view, p)) return;
            SendWheel(view, c);
            break;
        case Kind::Move:
        case Kind::Release:
            // The stylus may leave the view while it is down; the window that took the press follows it.
            view = SlideShowWindow(frame);
            if (!view && frame && frame->isVisible()) view = frame->ShownView();
            if (!view) return Fail(c, QStringLiteral("there is no view to touch"));
            Mouse(view, c.kind == Kind::Move ? QEvent::MouseMove : QEvent::MouseButtonRelease, QPoint(c.x1, c.y1));
            break;
    }
    QTimer::singleShot(0, this, &ScriptRunner::Next);
}

}  // namespace app

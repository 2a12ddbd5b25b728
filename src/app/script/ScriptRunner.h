#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

#include "app/script/ScriptCommand.h"

class QWidget;

namespace app {

class CViewerApp;
class ScriptUi;

// Runs a parsed script against the running program, one line at a time, letting the event loop run
// between lines and during waits. A line that cannot be done ends the run with a message naming it.
class ScriptRunner : public QObject {
    Q_OBJECT
public:
    ScriptRunner(CViewerApp& app, ScriptUi& ui, std::vector<ScriptCommand> commands,
                 QObject* parent = nullptr);

    // Queues the answers at the top of the script, so that they answer start-up's own questions.
    void QueueLeadingAnswers();
    // Runs the rest; `finished` follows.
    void Start();

    const QString& Error() const { return m_error; }

signals:
    // 0 at `quit` or at the end of the script, non-zero when a line failed.
    void finished(int exitCode);

private:
    void Next();
    void Fail(const ScriptCommand& c, const QString& why);
    void Finish(int exitCode);
    bool ViewPoint(const ScriptCommand& c, int x, int y, QWidget*& view, QPoint& p);
    void Mouse(QWidget* view, int type, QPoint p);
    // Goes on with the next line once `done` holds; fails the line with `why` after the deadline.
    void WaitFor(const ScriptCommand& c, const std::function<bool()>& done, const QString& why, qint64 deadline);

    CViewerApp& m_app;
    ScriptUi& m_ui;
    std::vector<ScriptCommand> m_commands;
    size_t m_next = 0;
    QString m_error;
};

}  // namespace app

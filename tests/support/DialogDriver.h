#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTimer>
#include <deque>
#include <functional>

#include "platform/qt/dialog/Dialog.h"
#include "platform/qt/dialog/DialogScript.h"

namespace testsupport {

// Acts as the user of modal dialogs: each step runs on the next dialog that opens, in order, from the
// dialog's own event loop. Steps use the scripted mode's functions, so they act as a script would.
class DialogDriver {
public:
    using Step = std::function<void(platform::CDialog&)>;

    DialogDriver() {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    void Then(Step step) { steps_.push_back(std::move(step)); }
    // A step of script-like lines: "press 1011", "set 1001 A\B", "type 1061 45", "focus 1062",
    // "key enter", "key escape".
    void Then(std::initializer_list<QString> lines) {
        std::vector<QString> copy(lines);
        Then([copy](platform::CDialog& d) {
            for (const QString& line : copy) Do(d, line);
        });
    }
    bool Done() const { return steps_.empty(); }

    static void Do(platform::CDialog& d, const QString& line) {
        namespace ds = platform::dialogscript;
        const QString verb = line.section(' ', 0, 0);
        const int id = line.section(' ', 1, 1).toInt();
        const QString value = line.section(' ', 2);
        QString error;
        bool ok = false;
        if (verb == "press")
            ok = ds::Press(d, id, error);
        else if (verb == "set")
            ok = ds::Set(d, id, value, error);
        else if (verb == "type")
            ok = ds::Type(d, id, value, error);
        else if (verb == "focus")
            ok = ds::Focus(d, id, error);
        else if (verb == "key")
            ds::Key(d, line.endsWith("escape") ? Qt::Key_Escape : Qt::Key_Return), ok = true;
        if (!ok) ADD_FAILURE() << line.toStdString() << ": " << error.toStdString();
    }

private:
    void Poll() {
        platform::CDialog* open = platform::OpenDialog();
        if (!open || steps_.empty() || !open->Window() || !open->Window()->isVisible()) return;
        // A later dialog may live at the same address: the count of finished runs tells them apart.
        const size_t runs = platform::DialogRuns().size();
        if (open == last_ && runs == lastRuns_) return;
        last_ = open;
        lastRuns_ = runs;
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(*open);
    }

    QTimer timer_;
    std::deque<Step> steps_;
    platform::CDialog* last_ = nullptr;
    size_t lastRuns_ = 0;
};

}  // namespace testsupport

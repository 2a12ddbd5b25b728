#include "app/script/ScriptViewLine.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>

#include "album/OvViewDoc.h"
#include "app/ViewerApp.h"
#include "app/frame/MainFrame.h"
#include "platform/qt/DeviceScrollBar.h"

namespace app {

namespace {

using platform::ScrollCode;

const std::pair<const char*, ScrollCode> kScrollWords[] = {
    {"up", ScrollCode::LineUp},       {"down", ScrollCode::LineDown}, {"pageup", ScrollCode::PageUp},
    {"pagedown", ScrollCode::PageDown}, {"top", ScrollCode::Top},     {"bottom", ScrollCode::Bottom},
    {"track", ScrollCode::ThumbTrack},
};

// 16777216, the upper limit for row numbers and for track positions alike.
constexpr int kMaxRow = 1 << 24;

// The window holding the stylus between a press and its release.
QPointer<QWidget>& Grab() {
    // The guarded pointer turns null by itself when the widget is destroyed, so a dead widget is
    // never sent an event.
    static QPointer<QWidget> grab;
    return grab;
}

}  // namespace

bool ParseViewLine(const QStringList& w, ScriptCommand& c, bool& ok) {
    const QString& verb = w[0];
    ok = true;
    if (verb == QLatin1String("select")) {
        c.kind = ScriptCommand::Kind::Select;
        if (w.size() == 2 && w[1] == QLatin1String("none")) return true;
        ok = w.size() >= 2;
        for (int k = 1; ok && k < w.size(); ++k) {
            int row = 0;
            ok = ScriptNumber(w[k], row, 0, kMaxRow);
            c.rows.push_back(row);
        }
        return true;
    }
    if (verb == QLatin1String("scroll")) {
        c.kind = ScriptCommand::Kind::Scroll;
        ok = false;
        for (const auto& [word, code] : kScrollWords) {
            if (w.size() < 2 || w[1] != QLatin1String(word)) continue;
            c.number = int(code);
            ok = code == ScrollCode::ThumbTrack ? w.size() == 3 && ScriptNumber(w[2], c.x1, 0, kMaxRow) : w.size() == 2;
        }
        return true;
    }
    const std::pair<const char*, ScriptCommand::Kind> steps[] = {{"press", ScriptCommand::Kind::Press},
                                                                 {"move", ScriptCommand::Kind::Move},
                                                                 {"release", ScriptCommand::Kind::Release}};
    if (verb == QLatin1String("wheel")) {
        // NOTCHES in notches of 15 degrees, fractions as a touch pad sends them; kept in eighths of a
        // degree.
        c.kind = ScriptCommand::Kind::Wheel;
        bool number = false;
        const double notches = w.size() >= 4 ? w[3].toDouble(&number) : 0.0;
        ok = (w.size() == 4 || (w.size() == 5 && (w[4] == QLatin1String("ctrl") || w[4] == QLatin1String("shift")))) &&
             ScriptNumber(w[1], c.x1, 0, 1 << 20) && ScriptNumber(w[2], c.y1, 0, 1 << 20) && number &&
             std::abs(notches) <= 1000.0;
        if (ok) c.number = int(std::lround(notches * 120.0));
        if (w.size() == 5) c.text = w[4];
        return true;
    }
    for (const auto& [word, kind] : steps) {
        if (verb != QLatin1String(word)) continue;
        c.kind = kind;
        ok = w.size() == 3 && ScriptNumber(w[1], c.x1, -(1 << 20), 1 << 20) && ScriptNumber(w[2], c.y1, -(1 << 20), 1 << 20);
        return true;
    }
    return false;
}

bool RunViewLine(const ScriptCommand& c, CViewerApp& app, QString& error) {
    COvViewDoc* album = app.Album();
    CMainFrame* frame = app.MainFrame();
    if (c.kind == ScriptCommand::Kind::Select) {
        if (!album) {
            error = QStringLiteral("there is no album to select in");
            return false;
        }
        const int count = album->GetPictureCount();
        // All rows are checked before the selection is touched, so a bad row leaves it as it was.
        // In an album of 10 pictures row 9 is the last.
        for (int row : c.rows) {
            if (row >= count) {
                error = QStringLiteral("row %1 is not in the album of %2 pictures").arg(row).arg(count);
                return false;
            }
        }
        AlbumSelection& selection = album->GetSelectionList();
        if (selection.GetItemCount() != count) selection.SetItemCount(count);
        selection.ClearSelection();
        for (int row : c.rows) selection.SetSelected(row, true);
        // As a change of the list's own: every view shows it, the current picture stays.
        album->UpdateAllViews();
        return true;
    }
    QWidget* view = frame && frame->isVisible() ? frame->ShownView() : nullptr;
    platform::DeviceScrollBar* bar = view ? view->findChild<platform::DeviceScrollBar*>() : nullptr;
    if (!bar) {
        error = QStringLiteral("the shown view has no scroll bar");
        return false;
    }
    // number holds the ScrollCode that ParseViewLine stored as an int. x1 is the track position
    // and stays 0 for the other words.
    bar->Deliver(ScrollCode(c.number), c.x1);
    return true;
}

void SendWheel(QWidget* view, const ScriptCommand& c) {
    const QPoint p(c.x1, c.y1);
    QWidget* target = view->childAt(p);
    if (!target) target = view;
    const QPoint local = target->mapFrom(view, p);
    const Qt::KeyboardModifiers modifiers = c.text == QLatin1String("ctrl")    ? Qt::ControlModifier
                                            : c.text == QLatin1String("shift") ? Qt::ShiftModifier
                                                                               : Qt::NoModifier;
    // Positive notches turn the wheel away from the user: up.
    QWheelEvent event(QPointF(local), QPointF(target->mapToGlobal(local)), QPoint(), QPoint(0, c.number), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
}

void SendStylus(QWidget* view, int type, QPoint p, Qt::KeyboardModifiers modifiers, Qt::MouseButton pressed) {
    const auto eventType = QEvent::Type(type);
    QPointer<QWidget>& grab = Grab();
    QWidget* target = nullptr;
    if (eventType == QEvent::MouseButtonPress || !grab) {
        target = view->childAt(p);
        if (!target) target = view;
        if (eventType == QEvent::MouseButtonPress) grab = target;
    } else {
        target = grab;
    }
    const QPoint local = target->mapFrom(view, p);
    const Qt::MouseButtons buttons = eventType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(pressed);
    const Qt::MouseButton button = eventType == QEvent::MouseMove ? Qt::NoButton : pressed;
    QMouseEvent event(eventType, QPointF(local), QPointF(target->mapToGlobal(local)), button, buttons, modifiers);
    QCoreApplication::sendEvent(target, &event);
    if (eventType == QEvent::MouseButtonRelease) grab = nullptr;
    if (eventType == QEvent::MouseButtonDblClick) grab = target;
}

}  // namespace app

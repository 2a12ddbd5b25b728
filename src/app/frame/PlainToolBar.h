#pragma once

#include <QWidget>

#include "res/Toolbars.h"

class QHBoxLayout;
class QToolButton;

namespace app {

class CommandActions;

// A mode toolbar along the bottom of the frame: the buttons of a toolbar resource, taps go straight to
// them (no dragging, no docking).
class CPlainToolBar : public QWidget {
    Q_OBJECT
public:
    // Pictures at `iconSize`, the bar `height` high.
    CPlainToolBar(const res::Toolbar& toolbar, CommandActions& actions, const QString& name, QSize iconSize,
                  int height, QWidget* parent = nullptr);

    int Resource() const { return resource_; }
    QToolButton* ButtonOf(int command) const;
    // Puts a widget at the right end of the bar (the "Sort" button).
    void AddRightWidget(QWidget* widget);
    // A separator and buttons for these commands after the resource's buttons.
    void AddButtons(const std::vector<int>& commands);

private:
    CommandActions& actions_;
    QSize iconSize_;
    int resource_;
    QHBoxLayout* layout_;
};

// A toolbar separator as the bars draw it.
QWidget* MakeBarSeparator(QWidget* parent);
// A flat button of a bar for a command's action.
QToolButton* MakeBarButton(QAction* action, QSize iconSize, QWidget* parent);
// Adds a toolbar resource's buttons and separators to a bar's layout; check buttons become checkable
// actions with their initial state.
void AddToolbarButtons(const res::Toolbar& toolbar, CommandActions& actions, QSize iconSize, QHBoxLayout* layout,
                       QWidget* parent);

}  // namespace app

#pragma once

#include <QString>

class QWidget;

namespace platform {

class CDialog;

// Copies dialog fields and controls into each other: reading (`Saving()`) copies controls into
// fields, writing copies fields into controls. A text or number written into a control that already
// shows it changes nothing, so no change notification runs. A number that cannot be read stops the
// exchange: the user is told, the control takes the focus, and Failed() is true.
class DataExchange {
public:
    DataExchange(CDialog& dialog, bool saving) : m_dialog(dialog), m_saving(saving) {}

    bool Saving() const { return m_saving; }
    bool Failed() const { return m_failed; }

    // Edit or static text.
    void Text(int id, QString& value);
    // Edit holding a whole number.
    void Number(int id, int& value);
    // Check box: checked or not.
    void Check(int id, bool& value);
    // Radio group starting at button `firstId`: the index of the marked button in the group, -1 none.
    void Radio(int firstId, int& index);
    // List or combo box: the selected index, -1 none.
    void Index(int id, int& index);
    // Slider or spin arrows: the position.
    void Position(int id, int& position);

private:
    QWidget* Control(int id);

    CDialog& m_dialog;
    bool m_saving;
    bool m_failed = false;
};

}  // namespace platform

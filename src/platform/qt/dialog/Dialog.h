#pragma once

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/qt/dialog/DataExchange.h"
#include "platform/qt/dialog/DialogBuilder.h"
#include "res/DialogTemplate.h"

#include <QDialog>
class QPainter;
class QTreeWidgetItem;

namespace platform {

class DialogWindow;

// How a dialog is coloured. `body` fills the client area (invalid: the style's own background); a
// band of `bandHeight` pixels across the top takes `band`; static texts, check boxes and radio buttons
// are drawn in `text` on a transparent background; a static with the kTitle style is `titleText` on
// `band` across its whole rectangle. Edits, lists and buttons keep the style's colours.
struct DialogLook {
    QColor body;
    QColor band = QColor(195, 125, 3);
    int bandHeight = 0;
    QColor text;
    QColor titleText = Qt::white;

    // The orange band of 20 pixels over the dark body, white texts (information and options dialogs).
    static DialogLook Banded();
};

// The base of a modal dialog. A dialog is a template (res/DialogTemplate.h, in src/res/dialogs/) and
// a class with its fields and handlers:
//
//     class CFooDlg : public platform::CDialog {
//     public:
//         explicit CFooDlg(QWidget* parent = nullptr) : CDialog(res::FooDialogTemplate(), parent) {}
//         const char* ClassName() const override { return "CFooDlg"; }
//         QString m_name;  bool m_big = false;                       // the fields
//     protected:
//         void DoDataExchange(platform::DataExchange& dx) override {
//             dx.Text(1001, m_name);
//             dx.Check(1002, m_big);
//         }
//         bool OnCommand(int id) override;                           // clicks
//     };
//
// A caller constructs it, sets fields, calls DoModal() (1 for OK, 2 for Cancel, or what EndDialog was
// given) and reads the fields. DoModal builds the widgets from the template (each control's object
// name is its number), runs OnInitDialog (by default: write the fields into the controls), runs the
// window modally and destroys it again; the fields outlive it. Handlers:
//  - OnCommand(id): a button, check box, radio button or clicking static text was clicked; return
//    true when handled. Unhandled 1 runs OnOK (read the controls; end with 1 when they could be
//    read), unhandled 2 runs OnCancel (end with 2). Enter presses the push button that has the
//    focus; on any other control it gives the default button, or OnOK when there is none. Escape
//    and the window's close box give OnCancel; F1 gives OnHelp (HelpAnchor()).
//  - OnChange(id): an edit's text changed (always, as the device notified it), or the user changed a
//    list, combo, tree, slider or spin (not while UpdateData(false) writes them).
//  - OnKillFocus(id): control `id` lost the input focus.
//  - OnDrawItem(id, painter, rect), OnPictureClick(id, point): the owner-drawn Picture areas.
//  - OnTreeExpand(id, item): a tree branch opens (fill it lazily there).
//  - OnSize(w, h): the client area changed size.
// Dialogs with the kFullScreen style fill the main window's place (the parent's window).
class CDialog {
public:
    CDialog(const res::DialogTemplate& tmpl, QWidget* parent);
    virtual ~CDialog();
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    int DoModal();
    // The class name that the scripted mode's `dialogs` and `openDialog` report.
    virtual const char* ClassName() const = 0;

    // While the dialog runs:
    void EndDialog(int result);
    QWidget* GetDlgItem(int id) const;
    template <class W>
    W* Item(int id) const {
        return qobject_cast<W*>(GetDlgItem(id));
    }
    // Reads the controls into the fields (true) or writes the fields into them (false); false when a
    // control could not be read.
    bool UpdateData(bool saveAndValidate = true);
    bool IsRunning() const { return m_window != nullptr; }
    QDialog* Window() const;
    const res::DialogTemplate& Template() const { return m_template; }
    const DialogUnits& Units() const { return m_units; }
    // How much larger than on the device a dialog draws its own pictures (previews, bars): the
    // template's desktop scale at the natural size, else 1. Known before the dialog runs.
    float DrawScale() const;
    // Every control, in template order.
    std::vector<std::pair<int, QWidget*>> Controls() const;
    // The number of the control with the focus, 0 for none.
    int FocusedId() const;

    // What a user's actions do, as the keys and clicks above; the scripted mode calls them too.
    void Click(int id);  // a click on button, box or clicking static `id`
    void Confirm();      // Enter: the focused push button, else the default one, else OK
    void Cancel() { OnCancel(); }
    void Help() { OnHelp(); }
    void NotifyChange(int id);  // a change notification of control `id`

    // The widest a dialog may be when it has no parent window to fit (tests render at 240).
    static void SetDefaultMaxWidth(int pixels);

protected:
    virtual void DoDataExchange(DataExchange&) {}
    virtual void OnInitDialog() { UpdateData(false); }
    virtual bool OnCommand(int) { return false; }
    virtual void OnOK();
    virtual void OnCancel() { EndDialog(2); }
    virtual void OnChange(int) {}
    virtual void OnKillFocus(int) {}
    virtual void OnHelp();
    virtual QString HelpAnchor() const { return QString(); }
    virtual void OnSize(int, int) {}
    virtual void OnDrawItem(int, QPainter&, const QRect&) {}
    virtual void OnPictureClick(int, QPoint) {}
    virtual void OnTreeExpand(int, QTreeWidgetItem*) {}

    // Looks and the parent; set in the constructor.
    DialogLook m_look;
    QWidget* Parent() const { return m_parent; }
    // Repaints owner-drawn area `id`.
    void InvalidateItem(int id);

private:
    friend class DialogWindow;
    void Connect(int id, QWidget* w);
    void ApplyLook();
    void OnFocusChanged(QWidget* old, QWidget* now);
    int IdOf(const QWidget* w) const;

    const res::DialogTemplate& m_template;
    QPointer<QWidget> m_parent;
    DialogWindow* m_window = nullptr;
    std::map<int, QWidget*> m_controls;
    DialogUnits m_units;
    int m_quiet = 0;        // > 0 while UpdateData(false) writes controls
    int m_inKillFocus = 0;  // > 0 while OnKillFocus runs
    int m_endCode = 0;
    bool m_ended = false;
};

// The window a dialog made without a parent belongs to and, when it is full screen, fills (the
// program gives its main window while one shows; none: such dialogs stand alone).
void SetDialogOwnerFallback(std::function<QWidget*()> owner);

// The help viewer the dialogs' OnHelp opens (the program sets it; none: the request is dropped).
void SetDialogHelpHandler(std::function<void(const QString& anchor)> handler);

// The dialogs running now (the last is in front) and every modal run since the process began.
CDialog* OpenDialog();
struct DialogRun {
    QString name;
    int result = 0;
};
const std::vector<DialogRun>& DialogRuns();

}  // namespace platform

#include "platform/qt/dialog/Dialog.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTreeWidget>

#include "platform/Presentation.h"
#include "platform/qt/dialog/DialogControls.h"
#include "platform/qt/dialog/DialogWindow.h"
#include "res/Strings.h"

namespace platform {

namespace {

// Like the accessors below, keeps its object as a local static, made on first use, so it is ready
// even for code that runs during static initialisation.
std::vector<CDialog*>& OpenStack() {
    static std::vector<CDialog*> stack;
    return stack;
}

std::vector<DialogRun>& Runs() {
    static std::vector<DialogRun> runs;
    return runs;
}

std::function<void(const QString&)>& HelpHandler() {
    static std::function<void(const QString&)> handler;
    return handler;
}

std::function<QWidget*()>& OwnerFallback() {
    static std::function<QWidget*()> owner;
    return owner;
}

int& DefaultMaxWidth() {
    static int width = 240;
    return width;
}

// Counts a nested pair of calls, so that one flag covers re-entered writes.
struct Counter {
    // Keeps a reference, so the counted variable must outlive the Counter. The destructor takes
    // the count back on every way out of the scope.
    explicit Counter(int& n) : n_(n) { ++n_; }
    ~Counter() { --n_; }
    int& n_;
};

}  // namespace

DialogLook DialogLook::Banded() {
    DialogLook look;
    look.body = QColor(70, 70, 100);
    look.bandHeight = 20;
    look.text = Qt::white;
    return look;
}

// The template is kept by reference and must outlive the dialog.
CDialog::CDialog(const res::DialogTemplate& tmpl, QWidget* parent) : m_template(tmpl), m_parent(parent) {}

// The window lives on DoModal's stack and is gone when it returns.
CDialog::~CDialog() = default;

void CDialog::SetDefaultMaxWidth(int pixels) {
    DefaultMaxWidth() = pixels > 0 ? pixels : 240;
}

int CDialog::DoModal() {
    if (m_window) return -1;  // already running
    QWidget* owner = m_parent ? m_parent->window() : (OwnerFallback() ? OwnerFallback()() : nullptr);
    // At its natural size a dialog never fills its owner, whatever its template says.
    DialogSizing sizing;
    sizing.natural = Presentation::Current().Rules().naturalSizeDialogs;
    sizing.desktopControls = Presentation::Current().IsDesktop();
    const bool fullScreen = !sizing.natural && (m_template.style & res::kFullScreen) && owner;
    sizing.maxWidth = sizing.natural ? 0 : owner ? qMax(owner->width(), 1) : DefaultMaxWidth();
    DialogWindow window(*this, owner);
    m_window = &window;
    m_ended = false;
    m_endCode = 0;
    window.setObjectName(QString::number(m_template.resourceId));
    window.setWindowTitle(m_template.captionId ? res::LoadString(m_template.captionId) : res::ProgramName());
    BuiltDialog built = BuildDialog(m_template, window, sizing);
    if (sizing.natural && (m_template.style & res::kFullScreen)) {
        const QSize units = NaturalTemplateSize(m_template);
        built.size = QSize(built.units.X(units.width()), built.units.Y(units.height()));
    }
    m_units = built.units;
    m_controls = built.controls;
    for (const auto& [id, w] : m_controls) Connect(id, w);
    // The palette's colours where the presentation follows the theme: the title band in the highlight.
    if (Presentation::Current().Rules().paletteColours) {
        const QPalette palette = window.palette();
        DialogLook look;
        look.band = palette.color(QPalette::Highlight);
        look.titleText = palette.color(QPalette::HighlightedText);
        look.bandHeight = m_look.bandHeight;
        m_look = look;
    }
    // At the natural size the title band grows with the title's text.
    if (sizing.natural && m_look.bandHeight > 0)
        for (const res::ControlTemplate& c : m_template.controls)
            if (c.kind == res::ControlKind::Static && (c.style & res::kTitle))
                m_look.bandHeight = qMax(m_look.bandHeight, built.units.Y(c.y + c.height + 2));
    ApplyLook();
    if (fullScreen) {
        window.setGeometry(owner->geometry());
    } else {
        window.setFixedSize(built.size);
        if (owner)
            window.move(owner->geometry().center() - QPoint(built.size.width() / 2, built.size.height() / 2));
    }
    const QMetaObject::Connection focus =
        QObject::connect(qApp, &QApplication::focusChanged, &window,
                         [this](QWidget* old, QWidget* now) { OnFocusChanged(old, now); });
    OpenStack().push_back(this);
    OnInitDialog();
    int result = m_endCode;
    if (!m_ended) {
        window.show();
        window.activateWindow();
        result = window.exec();
    }
    QObject::disconnect(focus);
    OpenStack().erase(std::remove(OpenStack().begin(), OpenStack().end(), this), OpenStack().end());
    m_controls.clear();
    m_window = nullptr;
    Runs().push_back({QString::fromUtf8(ClassName()), result});
    return result;
}

float CDialog::DrawScale() const {
    if (!Presentation::Current().Rules().naturalSizeDialogs || m_template.desktopScale <= 0.0f) return 1.0f;
    return m_template.desktopScale;
}

void CDialog::EndDialog(int result) {
    // Set before done(), because closing the window moves the focus and OnFocusChanged must
    // already see the dialog as ended. Before the window is visible there is no loop to leave, and
    // DoModal picks up the code itself.
    m_ended = true;
    m_endCode = result;
    if (m_window && m_window->isVisible()) m_window->done(result);
}

QWidget* CDialog::GetDlgItem(int id) const {
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

QDialog* CDialog::Window() const {
    return m_window;
}

// Walks the template because m_controls is sorted by number, not by template order.
std::vector<std::pair<int, QWidget*>> CDialog::Controls() const {
    std::vector<std::pair<int, QWidget*>> out;
    for (const res::ControlTemplate& c : m_template.controls)
        if (QWidget* w = GetDlgItem(c.id)) out.emplace_back(c.id, w);
    return out;
}

// Climbs the parents, so an inner widget, such as the line edit inside an editable combo box,
// yields its control's number. A null widget or one of another window gives 0.
int CDialog::IdOf(const QWidget* w) const {
    for (; w && w != m_window; w = w->parentWidget())
        for (const auto& [id, control] : m_controls)
            if (control == w) return id;
    return 0;
}

int CDialog::FocusedId() const {
    return m_window ? IdOf(m_window->focusWidget()) : 0;
}

bool CDialog::UpdateData(bool saveAndValidate) {
    if (!m_window) return false;
    int reading = 0;
    // Only writing raises m_quiet; reading counts in a throwaway variable. Being a count, it stays
    // above zero when a write nested in another one finishes.
    const Counter quiet(saveAndValidate ? reading : m_quiet);
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

void CDialog::OnOK() {
    // When a number cannot be read, the dialog stays open for the user to correct it.
    if (UpdateData(true)) EndDialog(1);
}

void CDialog::OnHelp() {
    const QString anchor = HelpAnchor();
    if (!anchor.isEmpty() && HelpHandler()) HelpHandler()(anchor);
}

void CDialog::Click(int id) {
    if (OnCommand(id)) return;
    if (id == 1)
        OnOK();
    else if (id == 2)
        OnCancel();
}

void CDialog::Confirm() {
    // A push button that has the focus is what Enter presses; the default one answers elsewhere.
    if (const int focused = FocusedId()) {
        auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(focused));
        if (button && !button->isCheckable() && button->isEnabled()) {
            Click(focused);
            return;
        }
    }
    for (const auto& [id, w] : m_controls) {
        auto* button = qobject_cast<QPushButton*>(w);
        if (button && button->isDefault() && button->isEnabled() && button->isVisible()) {
            Click(id);
            return;
        }
    }
    Click(1);
}

void CDialog::NotifyChange(int id) {
    OnChange(id);
}

void CDialog::InvalidateItem(int id) {
    if (QWidget* w = GetDlgItem(id)) w->update();
}

void CDialog::Connect(int id, QWidget* w) {
    // With the window as context, the connections vanish together with it and cannot call into a
    // later run.
    QObject* ctx = m_window;
    auto change = [this, id] {
        if (m_quiet == 0) OnChange(id);
    };
    if (auto* label = qobject_cast<ClickLabel*>(w)) {
        QObject::connect(label, &ClickLabel::clicked, ctx, [this, id] { Click(id); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // clicked is not emitted by setChecked, so UpdateData(false) can set boxes and radio
        // buttons without triggering OnCommand.
        QObject::connect(button, &QAbstractButton::clicked, ctx, [this, id] { Click(id); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // Bypasses m_quiet, so text written by the program notifies as well. An OnChange handler
        // that writes the fields back does not loop as long as the texts are equal, since
        // DataExchange then skips the write.
        QObject::connect(edit, &QLineEdit::textChanged, ctx, [this, id] { OnChange(id); });
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
        QObject::connect(multi, &QPlainTextEdit::textChanged, ctx, [this, id] { OnChange(id); });
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QObject::connect(combo, &QComboBox::currentIndexChanged, ctx, change);
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        QObject::connect(list, &QListWidget::currentRowChanged, ctx, change);
    } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        QObject::connect(tree, &QTreeWidget::currentItemChanged, ctx, change);
        QObject::connect(tree, &QTreeWidget::itemExpanded, ctx,
                         [this, id](QTreeWidgetItem* item) { OnTreeExpand(id, item); });
    } else if (auto* slider = qobject_cast<QSlider*>(w)) {
        QObject::connect(slider, &QSlider::valueChanged, ctx, change);
    } else if (auto* spin = qobject_cast<SpinArrows*>(w)) {
        QObject::connect(spin, &SpinArrows::positionChanged, ctx, change);
    } else if (auto* area = qobject_cast<PictureArea*>(w)) {
        area->SetPainter([this, id](QPainter& p, const QRect& r) { OnDrawItem(id, p, r); });
        QObject::connect(area, &PictureArea::clicked, ctx, [this, id](QPoint at) { OnPictureClick(id, at); });
    }
}

// Runs before OnInitDialog, so changes to m_look made there come too late for the control colours
// of this run.
void CDialog::ApplyLook() {
    for (const res::ControlTemplate& c : m_template.controls) {
        QWidget* w = GetDlgItem(c.id);
        if (!w) continue;
        const bool title = c.kind == res::ControlKind::Static && (c.style & res::kTitle);
        const bool textual = c.kind == res::ControlKind::Static || c.kind == res::ControlKind::Check ||
                             c.kind == res::ControlKind::Radio;
        QPalette pal = w->palette();
        if (title) {
            pal.setColor(QPalette::Window, m_look.band);
            pal.setColor(QPalette::WindowText, m_look.titleText);
            // A plain child widget does not paint its Window colour by itself; without this the
            // band would not show behind the title.
            w->setAutoFillBackground(true);
        } else if (textual && m_look.text.isValid()) {
            pal.setColor(QPalette::WindowText, m_look.text);
            pal.setColor(QPalette::ButtonText, m_look.text);
            // A box's or radio button's mark is drawn in Text on the box's Base: only the statics
            // take the dialog's text colour there, or the mark vanishes white on white.
            if (c.kind == res::ControlKind::Static) pal.setColor(QPalette::Text, m_look.text);
        }
        w->setPalette(pal);
    }
}

void CDialog::OnFocusChanged(QWidget* old, QWidget* now) {
    // A handler that complains (a message box takes the focus) must not run itself again.
    // Nor does a dialog that has ended: its fields are final.
    if (!m_window || !old || m_inKillFocus || m_ended) return;
    const int from = IdOf(old);
    // Focus moving between parts of one control is no loss, nor is leaving a widget outside this
    // dialog. A null `now`, as when the application loses the focus, gives 0 and does count.
    if (!from || from == IdOf(now)) return;
    const Counter busy(m_inKillFocus);
    OnKillFocus(from);
}

void SetDialogOwnerFallback(std::function<QWidget*()> owner) {
    OwnerFallback() = std::move(owner);
}

void SetDialogHelpHandler(std::function<void(const QString&)> handler) {
    HelpHandler() = std::move(handler);
}

CDialog* OpenDialog() {
    return OpenStack().empty() ? nullptr : OpenStack().back();
}

// Runs are added as they end, so a dialog opened from another one's handler stands before it in
// the list.
const std::vector<DialogRun>& DialogRuns() {
    return Runs();
}

}  // namespace platform

#include "platform/qt/dialog/DialogBuilder.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTreeWidget>
#include <QVariant>

#include "platform/qt/dialog/DialogControls.h"
#include "res/Bitmaps.h"
#include "res/Strings.h"

namespace platform {

namespace {

constexpr char kKindProperty[] = "controlKind";
// Below this the texts stop being readable; a dialog that still does not fit is clipped instead.
constexpr int kMinPixelSize = 8;

// A string number takes precedence over the literal, and 0 means there is no number. With neither,
// the text is empty.
QString TextOf(const res::ControlTemplate& c) {
    if (c.textId) return res::LoadString(c.textId);
    return c.literal ? QString::fromUtf8(c.literal) : QString();
}

QPixmap BitmapOf(const QString& name) {
    const QByteArray bytes = res::LoadBitmap(name);
    QImage image;
    // Missing or undecodable data gives a null pixmap, which PictureButton tests for before it
    // sizes itself or draws.
    if (bytes.isEmpty() || !image.loadFromData(bytes)) return QPixmap();
    return QPixmap::fromImage(image);
}

QWidget* MakeControl(const res::ControlTemplate& c, QWidget& dialog, QButtonGroup*& radioGroup) {
    using K = res::ControlKind;
    const QString text = TextOf(c);
    switch (c.kind) {
        case K::Static: {
            QLabel* label =
                (c.style & res::kNotify) ? new ClickLabel(text, &dialog) : new QLabel(text, &dialog);
            // Statics show names and texts from files: never markup.
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            Qt::Alignment align = Qt::AlignTop;
            align |= (c.style & res::kCenter)  ? Qt::AlignHCenter
                     : (c.style & res::kRight) ? Qt::AlignRight
                                               : Qt::AlignLeft;
            label->setAlignment(align);
            if (c.style & res::kTitle) label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // Plain text still: the look of a link, the words as they are.
            if (c.style & res::kLink) {
                QFont font = label->font();
                font.setUnderline(true);
                label->setFont(font);
                label->setForegroundRole(QPalette::Link);
                label->setCursor(Qt::PointingHandCursor);
            }
            return label;
        }
        case K::Edit: {
            if (c.style & res::kMultiLine) {
                auto* edit = new QPlainTextEdit(text, &dialog);
                edit->setVerticalScrollBarPolicy((c.style & res::kVScroll) ? Qt::ScrollBarAsNeeded
                                                                           : Qt::ScrollBarAlwaysOff);
                edit->setReadOnly(c.style & res::kReadOnly);
                edit->setTabChangesFocus(true);
                return edit;
            }
            auto* edit = new QLineEdit(text, &dialog);
            edit->setReadOnly(c.style & res::kReadOnly);
            edit->setTextMargins(0, 0, 0, 0);
            if (c.style & res::kNumber)
                edit->setValidator(
                    new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
            return edit;
        }
        case K::Button: {
            auto* button = new QPushButton(text, &dialog);
            button->setAutoDefault(false);
            button->setDefault(c.style & res::kDefault);
            return button;
        }
        case K::Check: {
            auto* box = new WrapCheckBox(&dialog);
            if (c.style & res::kMultiLine)
                box->SetWrappedText(text);
            else
                box->setText(text);
            return box;
        }
        case K::Radio: {
            auto* radio = new QRadioButton(text, &dialog);
            if (!radioGroup || (c.style & res::kGroup)) {
                radioGroup = new QButtonGroup(&dialog);
                radioGroup->setExclusive(true);
            }
            radioGroup->addButton(radio);
            return radio;
        }
        case K::List: {
            auto* list = new QListWidget(&dialog);
            list->setSortingEnabled(c.style & res::kSorted);
            for (int item : c.itemIds) list->addItem(res::LoadString(item));
            return list;
        }
        case K::Combo: {
            auto* combo = new QComboBox(&dialog);
            for (int item : c.itemIds) combo->addItem(res::LoadString(item));
            combo->setCurrentIndex(-1);
            return combo;
        }
        case K::Tree: {
            auto* tree = new QTreeWidget(&dialog);
            tree->setHeaderHidden(true);
            tree->setColumnCount(1);
            tree->setRootIsDecorated(true);
            tree->setSortingEnabled(c.style & res::kSorted);
            if (c.style & res::kSorted) tree->sortByColumn(0, Qt::AscendingOrder);
            tree->setDragEnabled(false);
            tree->setUniformRowHeights(true);
            return tree;
        }
        case K::Spin:
            return new SpinArrows(&dialog);
        case K::Slider: {
            auto* slider = new QSlider((c.style & res::kVertical) ? Qt::Vertical : Qt::Horizontal, &dialog);
            return slider;
        }
        case K::PictureButton: {
            auto* button = new PictureButton(&dialog);
            button->SetBitmaps(BitmapOf(text + QLatin1Char('U')), BitmapOf(text + QLatin1Char('F')));
            button->setAccessibleName(text);
            return button;
        }
        case K::Picture:
            return new PictureArea(&dialog);
        case K::Line: {
            auto* line = new QFrame(&dialog);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            return line;
        }
    }
    return new QWidget(&dialog);
}

}  // namespace

namespace {

// Whether every one-line text (a button's, a check box's, a radio button's) fits its control's width
// with this font, measured as the controls themselves measure it.
bool OneLineTextsFit(const res::DialogTemplate& tmpl, const QFont& font, const DialogUnits& units,
                     bool staticWords) {
    const QFontMetrics metrics(font);
    QCheckBox check;
    QRadioButton radio;
    check.setFont(font);
    radio.setFont(font);
    using K = res::ControlKind;
    for (const res::ControlTemplate& c : tmpl.controls) {
        if (!c.textId || (c.style & res::kMultiLine)) continue;
        const QString text = TextOf(c);
        const int room = units.X(c.width);
        int need = 0;
        if (c.kind == K::Button) {
            need = metrics.horizontalAdvance(text);
        } else if (c.kind == K::Static && staticWords) {
            // A static wraps between words; a word wider than it is cut.
            for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                need = qMax(need, metrics.horizontalAdvance(word));
        } else if (c.kind == K::Check) {
            check.setText(text);
            need = check.sizeHint().width() - 1;
        } else if (c.kind == K::Radio) {
            radio.setText(text);
            need = radio.sizeHint().width() - 1;
        }
        if (need > room) return false;
    }
    return true;
}

}  // namespace

DialogUnits UnitsOf(const QFont& font) {
    const QFontMetrics fm(font);
    const int letters =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    DialogUnits units;
    // The average over 52 letters, rounded to the nearest pixel: 338 pixels make 13 per pair of
    // letters, and (13 + 1) / 2 gives 7. The minimum of 1 keeps controls from collapsing to
    // nothing.
    units.cx = qMax(1, (letters / 26 + 1) / 2);
    units.cy = qMax(1, fm.height());
    return units;
}

QFont DialogFont(const res::DialogTemplate& tmpl, int maxWidth) {
    QFont font;
    const QString face = QString::fromUtf8(tmpl.font ? tmpl.font : "System");
    if (face.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0 ||
        face.compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) == 0)
        font.setFamilies(QStringList{QStringLiteral("sans-serif")});
    else
        font.setFamilies(QStringList{face, QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    int pixels = qMax(kMinPixelSize, (tmpl.pointSize * 96 + 36) / 72);
    font.setPixelSize(pixels);
    // A full-screen dialog takes the window's size: what must fit is its controls.
    int width = tmpl.width;
    if (tmpl.style & res::kFullScreen) {
        width = 0;
        for (const res::ControlTemplate& c : tmpl.controls) width = qMax(width, c.x + c.width);
    }
    if (maxWidth <= 0 || UnitsOf(font).X(width) <= maxWidth) return font;
    // Condensed first: it keeps the height, so texts stay readable. The condensed face where the
    // machine has it (it comes with the extra DejaVu fonts), else the toolkit narrows the plain one.
    static const QString kCondensed = QStringLiteral("DejaVu Sans Condensed");
    QFont condensed = font;
    if (QFontDatabase::hasFamily(kCondensed))
        condensed.setFamilies(QStringList{kCondensed, QStringLiteral("sans-serif")});
    condensed.setStretch(QFont::SemiCondensed);
    if (UnitsOf(condensed).cx < UnitsOf(font).cx) font = condensed;
    while (pixels > kMinPixelSize && UnitsOf(font).X(width) > maxWidth) font.setPixelSize(--pixels);
    // The units follow the average letter; a text of wider ones may still not fit its control.
    while (pixels > kMinPixelSize && !OneLineTextsFit(tmpl, font, UnitsOf(font), false)) font.setPixelSize(--pixels);
    return font;
}

// Several kinds share a name: a line counts as static and a picture button as button, so the name
// cannot be turned back into the kind.
const char* KindName(res::ControlKind kind) {
    using K = res::ControlKind;
    switch (kind) {
        case K::Static:
        case K::Line:
            return "static";
        case K::Edit:
            return "edit";
        case K::Button:
        case K::PictureButton:
            return "button";
        case K::Check:
            return "check";
        case K::Radio:
            return "radio";
        case K::List:
            return "list";
        case K::Combo:
            return "combo";
        case K::Tree:
            return "tree";
        case K::Spin:
            return "spin";
        case K::Slider:
            return "slider";
        case K::Picture:
            return "other";
    }
    return "other";
}

QSize NaturalTemplateSize(const res::DialogTemplate& tmpl) {
    int w = tmpl.width, h = tmpl.height;
    for (const res::ControlTemplate& c : tmpl.controls) {
        w = qMax(w, c.x + c.width);
        h = qMax(h, c.y + c.height);
    }
    return QSize(w, h);
}

BuiltDialog BuildDialog(const res::DialogTemplate& tmpl, QWidget& dialog, const DialogSizing& sizing) {
    BuiltDialog built;
    // The platform's dialog font grows with the desktop's font and scale factor.
    const QFont font = sizing.natural ? QApplication::font("QDialog") : DialogFont(tmpl, sizing.maxWidth);
    dialog.setFont(font);
    built.units = UnitsOf(font);
    if (sizing.natural) {
        built.units.scale = tmpl.desktopScale > 0.0f ? tmpl.desktopScale : 1.0f;
        // The font is the desktop's, not the template's: where its texts are wider than the template
        // measured, the whole dialog grows a little rather than cut them.
        for (int step = 0; step < 10 && !OneLineTextsFit(tmpl, font, built.units, true); ++step)
            built.units.scale *= 1.05f;
    }
    built.size = QSize(built.units.X(tmpl.width), built.units.Y(tmpl.height));
    QButtonGroup* radioGroup = nullptr;
    QWidget* previous = nullptr;
    for (const res::ControlTemplate& c : tmpl.controls) {
        QWidget* w = MakeControl(c, dialog, radioGroup);
        if (c.kind != res::ControlKind::Radio) radioGroup = nullptr;
        w->setObjectName(QString::number(c.id));
        w->setProperty(kKindProperty, int(c.kind));
        const QRect r(built.units.X(c.x), built.units.Y(c.y), built.units.X(c.width),
                      built.units.Y(c.height));
        if (c.kind == res::ControlKind::PictureButton)
            w->move(r.topLeft());  // sized by its bitmap
        else if (c.kind == res::ControlKind::Combo)
            // The template's height is the dropped-down list's; closed, it is one line high.
            w->setGeometry(r.x(), r.y(), r.width(), qMin(r.height(), w->sizeHint().height()));
        else
            w->setGeometry(r);
        if (auto* box = qobject_cast<WrapCheckBox*>(w); box && (c.style & res::kMultiLine))
            box->SetWrappedText(box->FullText());
        if (c.kind == res::ControlKind::Spin && (c.style & res::kAutoBuddy))
            static_cast<SpinArrows*>(w)->SetBuddy(qobject_cast<QLineEdit*>(previous));
        w->setEnabled(!(c.style & res::kDisabled));
        if ((c.style & res::kHidden) || ((c.style & res::kDesktopOnly) && !sizing.desktopControls))
            w->setVisible(false);
        built.controls[c.id] = w;
        previous = w;
    }
    return built;
}

int ControlKindOf(const QWidget* control) {
    // A null control is treated like one without the property. Validity is tested because a
    // missing property would otherwise read as 0 and could pass for a kind.
    const QVariant v = control ? control->property(kKindProperty) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

}  // namespace platform

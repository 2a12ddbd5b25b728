/*
 * Opens five dialogs in English and in French and measures whether each visible text fits its
 * control in a window at most 240 pixels wide. Dialogs are built afresh for each language, and the
 * measuring runs as a driver step while the dialog is up, which then cancels it so that DoModal
 * returns.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>

#include "dialogs/AlbumInfoDlg.h"
#include "dialogs/BrowseFolderDlg.h"
#include "dialogs/OptionsDlg.h"
#include "dialogs/PictureInfoDlg.h"
#include "dialogs/WelcomeDlg.h"
#include "platform/qt/dialog/DialogControls.h"
#include "res/Strings.h"
#include "support/DialogDriver.h"

namespace {

// Every text of a control, in either language, fits that control within a window 240 pixels wide.
void ExpectTextsFit(platform::CDialog& d) {
    EXPECT_LE(d.Window()->width(), 240);
    for (const auto& [id, w] : d.Controls()) {
        SCOPED_TRACE(id);
        // Controls that a dialog hides are not measured; their texts need not fit.
        if (!w->isVisibleTo(d.Window())) continue;
        EXPECT_LE(w->geometry().right(), d.Window()->width());
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
            // A wrapped label needs more height the narrower it is, so its need is asked for at
            // the actual width. One pixel of excess is tolerated.
            const int need =
                label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            EXPECT_LE(need, label->height() + 1) << label->text().toStdString();
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            // The size hint covers the check mark as well as the text.
            EXPECT_LE(box->sizeHint().width(), box->width() + 1) << box->text().toStdString();
            // Line breaks are counted by hand: one '\n' means two lines, which must fit the height
            // of the box.
            const int lines = int(box->text().count('\n')) + 1;
            EXPECT_LE(lines * box->fontMetrics().lineSpacing(), box->height()) << box->text().toStdString();
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            // Only the bare text is measured, since a button's size hint would add margins.
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width())
                << button->text().toStdString();
        }
    }
}

TEST(DialogFit, EveryDialogFitsTheDevicesWidthInBothLanguages) {
    QWidget main;
    main.setGeometry(0, 0, 240, 320);
    main.show();
    // Factories rather than dialogs, because each dialog must be created after SetLanguage.
    const std::vector<std::function<std::unique_ptr<platform::CDialog>()>> makers = {
        [] { return std::make_unique<CWelcomeDlg>(); },
        [&] { return std::make_unique<CBrowseFolderDlg>(&main); },
        [&] { return std::make_unique<CAlbumInfoDlg>(&main); },
        [&] { return std::make_unique<CPictureInfoDlg>(&main); },
        [&] { return std::make_unique<COptionsDlg>(&main); },
    };
    for (res::Language language : {res::Language::English, res::Language::French}) {
        res::SetLanguage(language);
        for (const auto& make : makers) {
            std::unique_ptr<platform::CDialog> dialog = make();
            SCOPED_TRACE(std::string(dialog->ClassName()) +
                         (language == res::Language::French ? " fr" : " en"));
            testsupport::DialogDriver driver;
            // Queued before DoModal, which would otherwise block with nobody to close the dialog.
            driver.Then([](platform::CDialog& d) {
                ExpectTextsFit(d);
                d.Cancel();
            });
            dialog->DoModal();
        }
    }
    // The language is global, so later tests get English again.
    res::SetLanguage(res::Language::English);
}

}  // namespace

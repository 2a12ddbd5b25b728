#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>

#include "dialogs/AboutDlg.h"
#include "dialogs/AlbumInfoDlg.h"
#include "dialogs/BrightnessContrastDlg.h"
#include "dialogs/BrowseFolderDlg.h"
#include "dialogs/HistogramDlg.h"
#include "dialogs/OptionsDlg.h"
#include "dialogs/PictureInfoDlg.h"
#include "dialogs/ResizeDlg.h"
#include "dialogs/WelcomeDlg.h"
#include "platform/Presentation.h"
#include "platform/qt/dialog/DialogControls.h"
#include "res/Strings.h"
#include "support/DialogDriver.h"

namespace {

// Every text of a control, in either language, fits that control within a window `maxWidth` wide.
void ExpectTextsFit(platform::CDialog& d, int maxWidth) {
    EXPECT_LE(d.Window()->width(), maxWidth);
    for (const auto& [id, w] : d.Controls()) {
        SCOPED_TRACE(id);
        if (!w->isVisibleTo(d.Window())) continue;
        EXPECT_LE(w->geometry().right(), d.Window()->width());
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
            const int need =
                label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            EXPECT_LE(need, label->height() + 1) << label->text().toStdString();
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            EXPECT_LE(box->sizeHint().width(), box->width() + 1) << box->text().toStdString();
            const int lines = int(box->text().count('\n')) + 1;
            EXPECT_LE(lines * box->fontMetrics().lineSpacing(), box->height()) << box->text().toStdString();
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width())
                << button->text().toStdString();
        }
    }
}

using Makers = std::vector<std::function<std::unique_ptr<platform::CDialog>()>>;

// Each dialog of `makers`, opened in English and in French, has its texts fit within `maxWidth`.
void ExpectEveryDialogFits(const Makers& makers, int maxWidth) {
    for (res::Language language : {res::Language::English, res::Language::French}) {
        res::SetLanguage(language);
        for (const auto& make : makers) {
            std::unique_ptr<platform::CDialog> dialog = make();
            SCOPED_TRACE(std::string(dialog->ClassName()) +
                         (language == res::Language::French ? " fr" : " en"));
            testsupport::DialogDriver driver;
            driver.Then([maxWidth](platform::CDialog& d) {
                ExpectTextsFit(d, maxWidth);
                d.Cancel();
            });
            dialog->DoModal();
            EXPECT_TRUE(driver.Done());
        }
    }
    res::SetLanguage(res::Language::English);
}

// The dialogs both presentations show, over `main`.
Makers SharedDialogs(QWidget& main) {
    return {
        [] { return std::make_unique<CWelcomeDlg>(); },
        [&main] { return std::make_unique<CAlbumInfoDlg>(&main); },
        [&main] { return std::make_unique<CPictureInfoDlg>(&main); },
        [&main] { return std::make_unique<COptionsDlg>(&main); },
    };
}

TEST(DialogFit, EveryDialogFitsTheDevicesWidthInBothLanguages) {
    QWidget main;
    main.setGeometry(0, 0, 240, 320);
    main.show();
    Makers makers = SharedDialogs(main);
    makers.push_back([&] { return std::make_unique<CBrowseFolderDlg>(&main); });
    ExpectEveryDialogFits(makers, 240);
}

// On a desktop every dialog opens at its natural size, its texts in the platform's font and the
// desktop's words, and each still fits its control in both languages, well inside the main window.
TEST(DialogFit, EveryDesktopDialogFitsItsTextsInBothLanguages) {
    platform::Presentation::Select(platform::PresentationKind::Desktop);
    QWidget main;
    main.setGeometry(0, 0, 1280, 800);
    main.show();
    Makers makers = SharedDialogs(main);
    makers.insert(makers.end(), {
                                    [&] { return std::make_unique<dialogs::CAboutDlg>(&main); },
                                    [&] { return std::make_unique<dialogs::CResizeDlg>(&main); },
                                    [&] { return std::make_unique<dialogs::CBrightnessContrastDlg>(&main); },
                                    [&] { return std::make_unique<dialogs::CHistogramDlg>(&main); },
                                });
    ExpectEveryDialogFits(makers, 1280 - 1);
    platform::Presentation::Select(platform::PresentationKind::Device);
}

}  // namespace

// Renders the dialogs offscreen into PNG files, in English and French, over a main window 240 pixels
// wide, to look at: render_dialogs OUTDIR
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

#include "dialogs/AlbumInfoDlg.h"
#include "dialogs/BrowseFolderDlg.h"
#include "dialogs/OptionsDlg.h"
#include "dialogs/PictureInfoDlg.h"
#include "dialogs/WelcomeDlg.h"
#include "platform/qt/dialog/DialogScript.h"
#include "res/Strings.h"
#include "settings/Settings.h"

namespace {

// Shows the dialog, grabs it once it is up and cancels it.
bool Render(platform::CDialog& dialog, const QString& file) {
    // Stays false if no dialog is open when the timer fires or if the shot fails.
    bool saved = false;
    // Must be queued before DoModal, which does not return until the dialog closes; its event loop
    // is what runs this callback. Capturing by reference works because Render is still waiting in
    // DoModal then.
    QTimer::singleShot(50, [&] {
        QString error;
        if (platform::CDialog* open = platform::OpenDialog()) {
            saved = platform::dialogscript::Shot(*open, file, error);
            // Ends the modal loop; without it DoModal would wait for a user who is not there.
            open->Cancel();
        }
    });
    dialog.DoModal();
    if (!saved) std::fprintf(stderr, "render_dialogs: could not render %s\n", qPrintable(file));
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform plugin while being constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: render_dialogs OUTDIR\n", stderr);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Creates missing parent folders too, and succeeds when the folder already exists.
    QDir().mkpath(out.path());
    QWidget main;
    main.setGeometry(0, 0, 240, 320);
    main.show();
    bool ok = true;
    for (res::Language language : {res::Language::English, res::Language::French}) {
        // Set before any dialog of this round is constructed, so that each is built and shown in
        // the one language.
        res::SetLanguage(language);
        const QString suffix = language == res::Language::English ? "-en.png" : "-fr.png";
        {
            CWelcomeDlg dlg;
            // The &= form still calls Render after an earlier failure, so one bad dialog does not
            // stop the rest. The file name becomes welcome-en.png or welcome-fr.png.
            ok &= Render(dlg, out.filePath("welcome" + suffix));
        }
        {
            CBrowseFolderDlg dlg(&main);
            ok &= Render(dlg, out.filePath("browse" + suffix));
        }
        {
            CAlbumInfoDlg dlg(&main);
            dlg.m_title = "Trip";
            dlg.m_author = "Ann";
            dlg.m_description = "Three days by the sea.";
            dlg.m_created = dlg.m_modified = "25/12/2026 09:30";
            // The loaded text carries a %d placeholder, filled here with a sample count of 12.
            dlg.m_pictureCount = res::LoadString(61205).replace("%d", "12");
            ok &= Render(dlg, out.filePath("album-info" + suffix));
        }
        {
            CPictureInfoDlg dlg(&main);
            dlg.m_name = "coastline.jpg";
            dlg.m_author = "Ann";
            dlg.m_description = "The bay at noon.";
            dlg.m_created = dlg.m_modified = "25/12/2026 09:30";
            dlg.m_type = "jpg";
            dlg.m_size = "1600x1200";
            ok &= Render(dlg, out.filePath("picture-info" + suffix));
        }
        {
            Settings settings;
            settings.showWelcome = 1;
            settings.rescaleType = 0;
            settings.slideShowDelay = 5;
            settings.jpegQuality = 1;
            COptionsDlg dlg(&main);
            // The sample settings go into the dialog before Render shows it.
            dlg.FillFrom(settings);
            ok &= Render(dlg, out.filePath("options" + suffix));
        }
    }
    // Returns 1 if any picture could not be rendered; wrong usage returns 2.
    return ok ? 0 : 1;
}

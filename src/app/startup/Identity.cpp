/*
 * Sets the application's name, version, desktop entry and icon, and loads Qt's own French texts
 * when the program runs in French.
 */
#include "app/startup/Identity.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ProgramIdentity.h"
#include "platform/Logging.h"
#include "res/Strings.h"

namespace app {

void SetProgramIdentity() {
    QApplication::setApplicationName(QStringLiteral("orvanel"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANEL_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(ORVANEL_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/orvanel.svg")));
}

// The application does not take ownership of the translator, so the caller must keep it alive for
// as long as its texts are needed.
bool InstallQtTranslations(QTranslator& translator) {
    if (res::CurrentLanguage() != res::Language::French) return false;
    // Qt's catalogues ship apart (Debian: qt6-translations-l10n); without them Qt stays English.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The file name is built from "qt", "_" and the locale, as in qt_fr. A failed load is logged
    // and the program goes on.
    if (!translator.load(QLocale(QLocale::French), QStringLiteral("qt"), QStringLiteral("_"), folder)) {
        qCInfo(lcApp, "no French translation of Qt's texts in %s", qPrintable(folder));
        return false;
    }
    return QCoreApplication::installTranslator(&translator);
}

}  // namespace app

/*
 * Checks that the program gives Qt its desktop entry name, version and window icon, and that Qt's
 * own French texts are installed for French and refused for English.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include "ProgramIdentity.h"
#include "app/startup/Identity.h"
#include "res/Strings.h"

namespace {

TEST(IdentityTest, TheProgramNamesItsDesktopEntryAndVersion) {
    app::SetProgramIdentity();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral(ORVANEL_APP_ID));
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral(ORVANEL_VERSION));
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

TEST(IdentityTest, QtSpeaksFrenchWithTheProgram) {
    const QString catalogue =
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qt_fr.qm");
    if (!QFileInfo::exists(catalogue))
        GTEST_SKIP() << "Qt's translations are not installed: " << catalogue.toStdString();
    // The language is shared by the whole process, so it is put back at the end for other tests.
    const res::Language before = res::CurrentLanguage();
    {
        res::SetLanguage(res::Language::English);
        QTranslator english;
        // Qt's source texts are English already, so there is nothing to install and false is the
        // right answer.
        EXPECT_FALSE(app::InstallQtTranslations(english));
    }
    res::SetLanguage(res::Language::French);
    QTranslator french;
    ASSERT_TRUE(app::InstallQtTranslations(french));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
    QCoreApplication::removeTranslator(&french);
    res::SetLanguage(before);
}

}  // namespace

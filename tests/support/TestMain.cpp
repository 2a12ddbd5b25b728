#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>

#ifdef ORVANEL_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

// Text drawing and the picture loader need a QGuiApplication, widgets a QApplication; tests run
// with the offscreen platform.
// with the offscreen platform, the package's fonts only, and a private runtime folder of their own where none
// is set (the toolkit would warn without one, and the user's cache is not the tests').
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("ORVANEL_LANG")) qputenv("ORVANEL_LANG", "en");
    if (!qEnvironmentVariableIsSet("FONTCONFIG_FILE")) qputenv("FONTCONFIG_FILE", ORVANEL_TEST_FONTCONFIG);
    char runtime[] = "/tmp/orvanel-test-run-XXXXXX";
    const bool ownRuntime = qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && ::mkdtemp(runtime);
    if (ownRuntime) qputenv("XDG_RUNTIME_DIR", runtime);
    int status = 0;
    {
        TestApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    if (ownRuntime) QDir(QString::fromLocal8Bit(runtime)).removeRecursively();
    return status;
}

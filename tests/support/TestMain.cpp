#include <gtest/gtest.h>

#include <QGuiApplication>

// Text drawing and the picture loader need a QGuiApplication; tests run with the offscreen platform.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("ORVANEL_LANG")) qputenv("ORVANEL_LANG", "en");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include <gtest/gtest.h>

#include <QGuiApplication>

// Text drawing and the picture loader need a QGuiApplication; tests run with the offscreen platform.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // gtest_discover_tests splits a list-valued ENVIRONMENT property, so only its first entry
    // reaches the tests; the others get their defaults here.
    if (!qEnvironmentVariableIsSet("ORVANEL_TESTIMAGES"))
        qputenv("ORVANEL_TESTIMAGES", ORVANEL_TESTIMAGES_DEFAULT);
    if (!qEnvironmentVariableIsSet("ORVANEL_LANG")) qputenv("ORVANEL_LANG", "en");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

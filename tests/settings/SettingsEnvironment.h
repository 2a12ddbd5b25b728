#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ScriptedUi.h"
#include "support/TestSupport.h"

namespace settingstest {

// A private store, private XDG folders and the scripted ui for every test.
class SettingsTestBase : public ::testing::Test {
protected:
    void SetUp() override { platform::ui::SetUi(&ui_); }
    void TearDown() override { platform::ui::SetUi(nullptr); }
    std::string DataFile(const std::string& relative) const { return dir_.file("data/" + relative); }
    std::string ConfigFile(const std::string& relative) const { return dir_.file("config/" + relative); }

    testsupport::TempDir dir_;
    testsupport::PrivateUserFolders folders_{dir_.path()};
    const std::string store_ = folders_.store();
    platform::ui::ScriptedUi ui_;
};

}  // namespace settingstest

#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/ScriptedUi.h"
#include "support/TestSupport.h"

namespace settingstest {

// A private store, private XDG folders and the scripted ui for every test.
class SettingsTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = dir_.file("config/orvanel/registry.reg");
        setenv("ORVANEL_REGISTRY", store_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", dir_.file("config").c_str(), 1);
        setenv("XDG_DATA_HOME", dir_.file("data").c_str(), 1);
        platform::ui::SetUi(&ui_);
    }
    void TearDown() override {
        platform::ui::SetUi(nullptr);
        unsetenv("ORVANEL_REGISTRY");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
    }
    std::string DataFile(const std::string& relative) const { return dir_.file("data/" + relative); }
    std::string ConfigFile(const std::string& relative) const { return dir_.file("config/" + relative); }

    testsupport::TempDir dir_;
    std::string store_;
    platform::ui::ScriptedUi ui_;
};

}  // namespace settingstest

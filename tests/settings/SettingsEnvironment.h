#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "platform/ui/UiServices.h"
#include "support/TestSupport.h"

namespace settingstest {

// Answers message boxes from a queue (Cancel when it runs dry) and records what was asked.
class ScriptedUi : public platform::ui::UiServices {
public:
    struct Asked {
        QString text;
        platform::ui::Buttons buttons;
        platform::ui::Icon icon;
    };
    std::deque<platform::ui::Answer> answers;
    std::vector<Asked> asked;

    platform::ui::Answer MessageBox(const QString& text, const QString&, platform::ui::Buttons buttons,
                                    platform::ui::Icon icon) override {
        asked.push_back({text, buttons, icon});
        if (answers.empty()) return platform::ui::Answer::Cancel;
        const platform::ui::Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    bool GetOpenFileName(const QString&, const QString&, QString&) override { return false; }
    bool GetSaveFileName(const QString&, const QString&, const QString&, QString&, int&) override {
        return false;
    }
    int TrackPopupMenu(const std::vector<platform::ui::PopupItem>&, int, int) override { return 0; }
    bool ChooseAlbum(QString&) override { return false; }
};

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
    ScriptedUi ui_;
};

}  // namespace settingstest

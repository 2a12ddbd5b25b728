#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QString>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "platform/fs/DevicePaths.h"
#include "support/TestSupport.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// Every file test runs against a device root in its own temporary folder, with no storage cards unless
// the test names them, and puts the previous configuration back afterwards.
class DeviceRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = platform::fs::CurrentConfig();
        platform::fs::DeviceConfig config;
        config.deviceRoot = root_.path();
        config.storageCardsGiven = true;
        platform::fs::Configure(config);
    }
    void TearDown() override { platform::fs::Configure(saved_); }

    // Host path of a name relative to the device root.
    std::string Host(const std::string& relative) const { return root_.file(relative); }
    void Make(const std::string& relative, const std::string& bytes = "x") const {
        std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
        ASSERT_TRUE(testsupport::WriteFile(Host(relative), bytes)) << relative;
    }
    void MakeDir(const std::string& relative) const { std::filesystem::create_directories(Host(relative)); }
    void UseCards(const QStringList& hostFolders) const {
        platform::fs::DeviceConfig config = platform::fs::CurrentConfig();
        config.storageCards = hostFolders;
        config.storageCardsGiven = true;
        platform::fs::Configure(config);
    }
    static mode_t Mode(const std::string& host) {
        struct stat st {};
        ::lstat(host.c_str(), &st);
        return st.st_mode & 07777;
    }
    // Every name in a host folder, temporary files included.
    static std::set<std::string> HostNames(const std::string& folder) {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.insert(e.path().filename().string());
        return names;
    }

    testsupport::TempDir root_;
    testsupport::TempDir outside_;  // a folder that is not below the device root

private:
    platform::fs::DeviceConfig saved_;
};

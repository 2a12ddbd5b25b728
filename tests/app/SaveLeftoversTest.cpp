#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/startup/SaveLeftovers.h"
#include "platform/fs/HostFiles.h"
#include "platform/registry/Registry.h"
#include "support/TestSupport.h"

// What a save killed midway left in the settings' folder goes at the next start; a temporary file
// whose writer still works stays.
TEST(SaveLeftovers, StartRemovesWhatDeadWritersLeftInTheSettingsFolder) {
    testsupport::TempDir dir;
    testsupport::PrivateUserFolders folders(dir.path());
    const std::string store = platform::registry::StorePath();
    const std::string folder = platform::fs::host::FolderPart(store);
    std::filesystem::create_directories(folder);
    const std::string stale = folder + "/.registry.reg.tmp-AbC123";
    ASSERT_TRUE(testsupport::WriteFile(stale, "half a store"));
    std::string live;
    const int liveFd = platform::fs::host::CreateTempBeside(store, live);
    ASSERT_GE(liveFd, 0);
    app::SweepSaveLeftovers(QString());
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(live));
    ::close(liveFd);
}

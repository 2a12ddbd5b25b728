/*
 * Checks how the XDG base folders follow the environment: an absolute variable is returned as it
 * stands, a relative or empty one gives a folder below HOME, and the runtime folder comes out
 * empty instead. Every variable is set through a scoped object, because the environment is shared
 * by the whole process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/fs/XdgFolders.h"

namespace {

using platform::fs::xdg::CacheHome;
using platform::fs::xdg::ConfigHome;
using platform::fs::xdg::DataHome;
using platform::fs::xdg::RuntimeDir;

// Sets the variables for one case and puts the old values back afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            // Copied into a string, since the setenv below may invalidate the pointer that getenv
            // returned.
            old_ = old;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the literals passed here do.
    const char* name_;
    // Tells a variable that was unset from one that was empty, so that each comes back as it was.
    bool had_ = false;
    std::string old_;
};

TEST(XdgFolders, AbsoluteVariablesWinRelativeOnesFallBackToHome) {
    struct Case {
        const char* variable;
        std::string (*folder)();
        const char* belowHome;
    };
    const Case cases[] = {{"XDG_CONFIG_HOME", ConfigHome, "/.config"},
                          {"XDG_DATA_HOME", DataHome, "/.local/share"},
                          {"XDG_CACHE_HOME", CacheHome, "/.cache"}};
    ScopedVariable home("HOME", "/home/ann");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        {
            ScopedVariable set(c.variable, "/srv/base");
            EXPECT_EQ(c.folder(), "/srv/base");
        }
        {
            ScopedVariable relative(c.variable, "relative/base");
            EXPECT_EQ(c.folder(), std::string("/home/ann") + c.belowHome);
        }
        {
            ScopedVariable empty(c.variable, "");
            EXPECT_EQ(c.folder(), std::string("/home/ann") + c.belowHome);
        }
    }
}

TEST(XdgFolders, RuntimeFolderHasNoDefault) {
    {
        ScopedVariable unset("XDG_RUNTIME_DIR", nullptr);
        EXPECT_EQ(RuntimeDir(), "");
    }
    {
        ScopedVariable relative("XDG_RUNTIME_DIR", "run/user");
        EXPECT_EQ(RuntimeDir(), "");
    }
    ScopedVariable set("XDG_RUNTIME_DIR", "/run/user/1000");
    EXPECT_EQ(RuntimeDir(), "/run/user/1000");
}

}  // namespace

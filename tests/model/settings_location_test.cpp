// Where the settings are kept: beside a program of the user's own, in the
// user's configuration folder for a copy installed for the system.
#include "model/settings_location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/temp_folder.h"

using namespace rfv;
namespace fs = std::filesystem;

namespace {

TEST(SettingsPlace, BesideTheProgramOnlyWhereItIsTheUsersOwn) {
    struct Case {
        const char* name;
        ProgramFolderFacts facts;
        SettingsPlace place;
    };
    const std::string config = "/home/ann/.config";
    const std::string mine = "/home/ann/.config/RFV520";
    const Case cases[] = {
        {"build tree",
         {"/home/ann/rfv520/build/bin", true, true, config},
         {"/home/ann/rfv520/build/bin", ""}},
        {"the updater's installation",
         {"/home/ann/.local/opt/rfv520", true, true, config},
         {"/home/ann/.local/opt/rfv520", ""}},
        {"portable folder",
         {"/media/ann/STICK/rfv520", true, true, config},
         {"/media/ann/STICK/rfv520", ""}},
        {"the package, for a user",
         {"/usr/lib/rfv520", false, false, config},
         {mine, "/usr/lib/rfv520"}},
        {"the package, for root",
         {"/usr/lib/rfv520", true, true, "/root/.config"},
         {"/root/.config/RFV520", "/usr/lib/rfv520"}},
        {"cmake --install, for root",
         {"/usr/local/lib/rfv520", true, true, "/root/.config"},
         {"/root/.config/RFV520", "/usr/local/lib/rfv520"}},
        {"/opt, writable by its owner", {"/opt/rfv520", true, true, config}, {mine, "/opt/rfv520"}},
        {"/usr itself", {"/usr", true, true, config}, {mine, "/usr"}},
        {"a folder the user may not write",
         {"/srv/tools/rfv520", false, true, config},
         {mine, "/srv/tools/rfv520"}},
        {"another user's folder",
         {"/home/bob/rfv520", true, false, config},
         {mine, "/home/bob/rfv520"}},
        {"not under /usr, only alike",
         {"/usrlocal/rfv520", true, true, config},
         {"/usrlocal/rfv520", ""}},
        {"not under /opt, only alike",
         {"/optional/rfv520", true, true, config},
         {"/optional/rfv520", ""}},
        {"no configuration folder known",
         {"/usr/lib/rfv520", false, false, ""},
         {"", "/usr/lib/rfv520"}},
        {"no program folder known", {"", false, false, config}, {mine, ""}},
        {"configuration home with a slash",
         {"/usr/lib/rfv520", false, false, "/cfg/"},
         {"/cfg/RFV520", "/usr/lib/rfv520"}},
    };
    for (const Case& c : cases) EXPECT_EQ(settingsPlaceFor(c.facts), c.place) << c.name;
}

// Sets an environment variable for a scope, and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The facts come from this process: its environment, its user, the folder.
TEST(SettingsPlace, FoundFromTheEnvironmentAndTheFolder) {
    test::TempFolder home;
    test::TempFolder own;  // made by this user, who may write there
    {
        ScopedEnv h("HOME", home.path.c_str());
        ScopedEnv x("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(findSettingsPlace(own.path), (SettingsPlace{own.path, ""}));
        // A folder that is not there is no folder of the user's own.
        EXPECT_EQ(findSettingsPlace(own.path + "/gone").folder, home.path + "/.config/RFV520");
        const SettingsPlace installed = findSettingsPlace("/usr/lib/rfv520");
        EXPECT_EQ(installed, (SettingsPlace{home.path + "/.config/RFV520", "/usr/lib/rfv520"}));
        // Made for this user alone.
        struct stat st {};
        ASSERT_EQ(::stat(installed.folder.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    {
        ScopedEnv h("HOME", home.path.c_str());
        ScopedEnv x("XDG_CONFIG_HOME", (home.path + "/xdg").c_str());
        EXPECT_EQ(findSettingsPlace("/usr/lib/rfv520").folder, home.path + "/xdg/RFV520");
        EXPECT_TRUE(fs::is_directory(home.path + "/xdg/RFV520"));
    }
    {
        // A relative XDG_CONFIG_HOME is not to be used.
        ScopedEnv h("HOME", home.path.c_str());
        ScopedEnv x("XDG_CONFIG_HOME", "relative/config");
        EXPECT_EQ(findSettingsPlace("/opt/rfv520").folder, home.path + "/.config/RFV520");
    }
}

}  // namespace

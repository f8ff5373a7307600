/*
 * Chooses the folder that holds a user's settings and the one to read from at a first start.
 * findSettingsPlace gathers the facts from the system, settingsPlaceFor decides on them without
 * any system call, and the chosen folder is then made if it is not the program's own.
 */
#include "model/settings_location.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "model/key_value_text.h"

namespace rfv {

namespace {

// Matches whole path components: "/usr" and "/usr/bin" are under "/usr", "/usrdata" is not. The
// prefix must come without a trailing slash.
bool isUnder(std::string_view folder, std::string_view prefix) {
    if (!folder.starts_with(prefix)) return false;
    return folder.size() == prefix.size() || folder[prefix.size()] == '/';
}

std::string configHome() {
    // The XDG rule: a relative value is to be ignored.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return xdg;
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] == '/') home = h;
    if (home.empty()) {
        passwd pw{};
        passwd* found = nullptr;
        char buffer[4096];
        // No matching entry also returns 0, with found left null. The entry's strings lie in
        // buffer, so home takes a copy before the block ends.
        if (::getpwuid_r(::geteuid(), &pw, buffer, sizeof buffer, &found) == 0 && found &&
            found->pw_dir && found->pw_dir[0] == '/')
            home = found->pw_dir;
    }
    return home.empty() ? std::string{} : pathInFolder(home, ".config");
}

// Every missing folder of the path, the new ones for this user alone.
bool makeFolders(const std::string& path) {
    // Starts at 1 to pass the leading slash: "/home/a/.config" tries "/home", "/home/a", then the
    // whole path once find gives npos.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

}  // namespace

bool underSystemPrefix(std::string_view folder) {
    // /usr/local lies under /usr.
    return isUnder(folder, "/usr") || isUnder(folder, "/opt");
}

SettingsPlace settingsPlaceFor(const ProgramFolderFacts& facts) {
    const std::string& own = facts.programFolder;
    if (!own.empty() && !underSystemPrefix(own) && facts.writable && facts.ownedByUser)
        return {own, {}};
    // Without a configuration folder the place stays empty, yet still names the program's folder
    // for reading.
    if (facts.configHome.empty()) return {{}, own};
    return {pathInFolder(facts.configHome, kSettingsConfigFolderName), own};
}

SettingsPlace findSettingsPlace(const std::string& programFolder) {
    ProgramFolderFacts facts;
    facts.programFolder = programFolder;
    struct stat st {};
    // If stat fails, both facts stay false and the rule turns to the configuration folder.
    if (!programFolder.empty() && ::stat(programFolder.c_str(), &st) == 0) {
        facts.ownedByUser = st.st_uid == ::geteuid();
        facts.writable = ::access(programFolder.c_str(), W_OK) == 0;
    }
    facts.configHome = configHome();
    SettingsPlace place = settingsPlaceFor(facts);
    if (place.folder != programFolder && !place.folder.empty()) makeFolders(place.folder);
    return place;
}

}  // namespace rfv

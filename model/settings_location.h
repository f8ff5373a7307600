#pragma once
// Where RFV520.ini (and the files kept beside it) lives. A copy of the
// program that is the user's own (a build tree, ~/.local/opt, a portable
// folder) keeps it beside the program; a copy installed for the system (under
// /usr, /usr/local or /opt), or one in a folder the user may not write or
// does not own, keeps each user's settings in the user's configuration
// folder, root's too, so that removing the package leaves nothing behind.
#include <string>
#include <string_view>

namespace rfv {

inline constexpr std::string_view kSettingsConfigFolderName = "RFV520";

struct SettingsPlace {
    std::string folder;  // read and written; empty when none can be found
    // Read from while `folder` holds no settings yet (or an empty file): the
    // program's own folder, when that is not `folder`.
    std::string firstStartFolder;
    bool operator==(const SettingsPlace&) const = default;
};

// What the rule looks at.
struct ProgramFolderFacts {
    std::string programFolder;  // absolute
    bool writable = false;      // the user may make files there
    bool ownedByUser = false;   // the folder is the running user's
    std::string configHome;     // $XDG_CONFIG_HOME, else ~/.config; empty when unknown
};

// Whether a folder lies under /usr, /usr/local or /opt.
bool underSystemPrefix(std::string_view folder);

// The rule itself, on the facts alone.
SettingsPlace settingsPlaceFor(const ProgramFolderFacts& facts);

// The facts of this process and this program folder (the environment, the
// user, the folder's owner and permissions), the rule applied, and the
// configuration folder made (mode 0700) when the rule chose it.
SettingsPlace findSettingsPlace(const std::string& programFolder);

}  // namespace rfv

#pragma once
// Setup's installation of RFV520 for the user who runs it: the package is
// unpacked into a fresh folder beside the installation and then moved into
// it file by file, so a damaged package changes nothing and files the user
// keeps there (RFV520.ini) stay. Then a launcher on the user's PATH and a
// desktop entry point at the program.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "updater/library_check.h"
#include "updater/step_result.h"

namespace rfv::updater {

inline constexpr std::string_view kInstallFolderName = "rfv520";
// Inside the package, which is the installed tree of a release.
inline constexpr std::string_view kPackageProgram = "lib/rfv520/rfv520";
inline constexpr std::string_view kPackageDesktopEntry = "share/applications/rfv520.desktop";
inline constexpr std::string_view kPackageIcon = "share/icons/hicolor/scalable/apps/rfv520.svg";
inline constexpr std::string_view kLauncherName = "rfv520";
inline constexpr std::string_view kDesktopEntryName = "rfv520.desktop";

struct InstallPlaces {
    std::string programs;      // the installation folder goes in here
    std::string bin;           // the launcher
    std::string applications;  // the desktop entry
};

// ~/.local/opt, ~/.local/bin and $XDG_DATA_HOME/applications (or
// ~/.local/share/applications); `home` must be absolute.
Result<InstallPlaces> userInstallPlaces(const char* home, const char* xdgDataHome);

struct Installation {
    std::string folder;
    std::string program;
    std::string launcher;
    std::string desktopEntry;
};

// The shared libraries a program needs that the machine lacks.
using LibraryCheck = std::function<std::vector<std::string>(const std::string& program)>;

// The error's subject is the file or folder concerned, or empty for the
// package as a whole. A program whose libraries are missing is not
// installed: it could not start.
Result<Installation> installPackage(std::span<const unsigned char> archive,
                                    const InstallPlaces& places,
                                    const LibraryCheck& missing = missingLibraries);

// The packaged desktop entry made to start `program` and show `icon` by
// their absolute paths; none when a path holds a control character.
std::optional<std::string> userDesktopEntry(std::string_view packaged, std::string_view program,
                                            std::string_view icon);

}  // namespace rfv::updater

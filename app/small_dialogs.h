#pragma once
// The About box "Version information" (dialog 100) and the Help dialog
// (dialog 142): what they show. The Qt dialogs only display these texts.
#include <cstddef>
#include <string>
#include <string_view>

#include "model/settings.h"
#include "rfv520_version.h"

namespace rfv {

struct AboutTexts {
    std::string caption = "Version information";
    std::string program = "RFV520 Version " RFV520_VERSION;  // 1220
    std::string model;                                       // 1219, with a leading blank
    std::string version;                                     // 1225
    std::string notice;
    bool operator==(const AboutTexts&) const = default;
};

// The model by the version text's last "E", else by model; the version as
// "Version %s".
AboutTexts aboutTexts(const LinkState& link, const AppOptions& options);

inline constexpr std::string_view kHelpFileName = "README.txt";
// Where an installation keeps it, from the program's folder lib/rfv520: with
// the documents, share/doc/rfv520.
inline constexpr std::string_view kInstalledHelpFolder = "../../share/doc/rfv520";
inline constexpr std::size_t kHelpReadMax = 65535;

struct HelpContents {
    std::string caption = "Help";
    std::string text;  // UTF-8, lines ended by LF
    bool operator==(const HelpContents&) const = default;
};

// The text of the file's bytes: UTF-8 when they are valid UTF-8 (a sequence
// cut at the end of a read that filled kHelpReadMax counts as valid and is
// left out), otherwise 8-bit text; it ends at a NUL; CR LF become LF.
std::string helpTextFromBytes(std::string_view bytes, bool cutAtLimit);
// README.txt of the program's folder, or else of the installation's
// documents, at most kHelpReadMax bytes; empty when both are missing or
// unreadable.
HelpContents readHelpText(const std::string& programFolder);

}  // namespace rfv

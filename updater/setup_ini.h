#pragma once
// setup.ini, the bootstrapper's instructions: its [MSILoader] section names
// the package file, which must be a plain file name in setup's own folder.
#include <string>
#include <string_view>

#include "updater/step_result.h"

namespace rfv::updater {

inline constexpr std::string_view kSetupIniName = "setup.ini";
inline constexpr std::size_t kSetupIniLimit = 64 * 1024;

// The package file name of [MSILoader] MSIFileName (section and key in any
// case, the first one counts), or why there is none.
Result<std::string> packageNameFromSetupIni(std::string_view text);

// A name of a file in the same folder: not empty, no folder separators, not
// "." or "..", no control characters.
bool isPlainFileName(std::string_view name);

}  // namespace rfv::updater

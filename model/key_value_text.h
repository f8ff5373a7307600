#pragma once
// The small "Key=value" files kept beside the settings file (the view
// options, the limit lines): one line each, LF or CR LF ended, empty lines
// skipped.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rfv {

// Hands each line's key and value to take; a line without '=', or one take
// refuses, goes into ignored, cut to 200 characters.
void readKeyValueLines(std::string_view text,
                       const std::function<bool(std::string_view, std::string_view)>& take,
                       std::vector<std::string>& ignored);

// name in folder; empty while the folder is not known.
std::string pathInFolder(std::string folder, std::string_view name);

}  // namespace rfv

#pragma once
// The program's version, as the About box and --version name it.
#include <string_view>

namespace rfv {

inline constexpr std::string_view kProgramVersion = "2.10";

}  // namespace rfv

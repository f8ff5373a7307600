#pragma once
// Writes a file so that the old one stays whole until the new one is
// complete: a temporary file beside it, renamed over it at the end.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rfv {

// False when anything failed; the old file (if any) is then untouched, no
// temporary file is left behind, and why (when given) holds the system's
// reason. A replaced file keeps who may read it; a new one gets the usual
// permissions.
bool replaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string* why = nullptr);
bool replaceFileContents(const std::string& path, std::string_view text,
                         std::string* why = nullptr);

}  // namespace rfv

#pragma once
// Writes a file so that the old one stays whole until the new one is
// complete: a temporary file beside it, renamed over it at the end.
#include <cstdint>
#include <span>
#include <string>

namespace rfv {

// False when anything failed; the old file (if any) is then untouched and no
// temporary file is left behind.
bool replaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace rfv

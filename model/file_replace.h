#pragma once
// Replacing a small text file whole: the new content goes to a temporary file
// in the same folder, which takes the old file's place only once it is
// completely on disk, so a failure never leaves a cut file behind.
#include <string>
#include <string_view>

namespace rfv {

// Writes text to path. mode >= 0 gives the new file those permission bits;
// otherwise it gets the usual ones for a new file. On failure the old file is
// as it was and why (when given) tells what went wrong.
bool replaceFileContents(const std::string& path, std::string_view text, int mode = -1,
                         std::string* why = nullptr);

}  // namespace rfv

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
// permissions. A path that is a symbolic link replaces the file the link
// points at, in that file's folder, and the link stays.
bool replaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string* why = nullptr);
bool replaceFileContents(const std::string& path, std::string_view text,
                         std::string* why = nullptr);

// The file a path names once its symbolic links are followed (to a file that
// need not exist yet); the path itself when it is no link. Empty when the
// links do not end (a loop).
std::string linkTarget(const std::string& path);

// A replacement cut off by a kill leaves its temporary file behind. This
// removes those of the path (and of the file it links to): files of this
// user named exactly as replaceFileContents names them, made by a process
// that is no longer running, or longer ago than kLeftoverAgeSeconds. Nothing
// else is touched. Returns how many went.
inline constexpr int kLeftoverAgeSeconds = 10 * 60;
int removeLeftoverTemporaries(const std::string& path);

}  // namespace rfv

#pragma once
// Reading the start of a file and replacing a file's whole content, for the
// data files the user names. Only regular files are read or replaced.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/file_replace.h"

namespace rfv {

// Up to `max` bytes from the start of the file; nothing when it cannot be
// opened, is no regular file or a read fails.
std::optional<std::string> readFileStart(const std::string& path, std::size_t max);

// Writes the bytes to a new file beside the target and renames it over the
// target, so the old file stays whole until the new one is complete. False
// when anything failed; the target is then as it was, and why (when given)
// holds the reason. A link is kept, and the file it points at replaced.
bool replaceFile(const std::string& path, std::string_view bytes, std::string* why = nullptr);
// The same checks, then the file's replacement opened to be written piece by
// piece (FileReplacement).
bool openReplacement(FileReplacement& file, const std::string& path, std::string* why = nullptr);

// The message of a load or save that failed ("Load went wrong."), with the
// reason added when the path names something that is no regular file (a
// named pipe, a device, a folder).
std::string fileFailureText(std::string_view message, const std::string& path);

}  // namespace rfv

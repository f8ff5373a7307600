#pragma once
// Reading the start of a file and replacing a file's whole content, for the
// data files the user names.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rfv {

// Up to `max` bytes from the start of the file; nothing when it cannot be
// opened or a read fails.
std::optional<std::string> readFileStart(const std::string& path, std::size_t max);

// Writes the bytes to a new file beside the target and renames it over the
// target, so the old file stays whole until the new one is complete. False
// when anything failed; the target is then as it was, and why (when given)
// holds the reason.
bool replaceFile(const std::string& path, std::string_view bytes, std::string* why = nullptr);

}  // namespace rfv

#pragma once
// Reading the start of a file that something outside the program names (a
// data file the user chose, a file beside the settings). Only a regular file
// is read: a named pipe or a device would hold the reader until something
// writes to it, or for good.
#include <cstddef>
#include <optional>
#include <string>

namespace rfv {

enum class FileReadProblem {
    None,
    CannotOpen,  // missing, or the user may not read it
    NotRegular,  // a folder, a named pipe, a device or a socket
    ReadFailed,
};

struct FileStart {
    std::optional<std::string> bytes;  // nothing unless problem is None
    FileReadProblem problem = FileReadProblem::None;
    std::string why;  // the system's reason, when there is one
};

// Up to `max` bytes from the start of the file. The file is opened without
// waiting for a writer, and it is refused unless it is a regular file.
FileStart readRegularFileStart(const std::string& path, std::size_t max);

// Whether the path names something that is there and not a regular file
// (links followed).
bool isPresentButNotRegular(const std::string& path);

}  // namespace rfv

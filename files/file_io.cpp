#include "files/file_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "model/file_read.h"
#include "model/printable_text.h"

namespace rfv {

std::optional<std::string> readFileStart(const std::string& path, std::size_t max) {
    return readRegularFileStart(path, max).bytes;
}

bool openReplacement(FileReplacement& file, const std::string& path, std::string* why) {
    // A file the user may not write stays as it is, as a write into it would;
    // a pipe or a device is not replaced by a file.
    if (isPresentButNotRegular(path)) {
        if (why) *why = "not a regular file";
        return false;
    }
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) {
        if (why) *why = std::strerror(EACCES);
        return false;
    }
    return file.open(path, why);
}

bool replaceFile(const std::string& path, std::string_view bytes, std::string* why) {
    FileReplacement file;
    return openReplacement(file, path, why) && file.write(bytes, why) && file.commit(why);
}

std::string fileFailureText(std::string_view message, const std::string& path) {
    std::string text(message);
    if (isPresentButNotRegular(path))
        text.append("\n\n").append(printableText(path)).append(" is not a regular file.");
    return text;
}

}  // namespace rfv

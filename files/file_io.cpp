#include "files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "model/file_replace.h"

namespace rfv {

namespace {

// A file named by a symbolic link is replaced where the link points, so the
// link stays.
std::string resolvedTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return path;
    return resolved;
}

}  // namespace

std::optional<std::string> readFileStart(const std::string& path, std::size_t max) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes(max, '\0');
    std::size_t got = 0;
    bool failed = false;
    while (got < max) {
        const ssize_t n = ::read(fd, bytes.data() + got, max - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (failed) return std::nullopt;
    bytes.resize(got);
    return bytes;
}

bool replaceFile(const std::string& path, std::string_view bytes, std::string* why) {
    const std::string target = resolvedTarget(path);
    struct stat old {};
    // A file the user may not write stays as it is, as a write into it would.
    if (::stat(target.c_str(), &old) == 0 &&
        (!S_ISREG(old.st_mode) || ::access(target.c_str(), W_OK) != 0)) {
        if (why) *why = S_ISREG(old.st_mode) ? std::strerror(EACCES) : "not a regular file";
        return false;
    }
    return replaceFileContents(target, bytes, why);
}

}  // namespace rfv

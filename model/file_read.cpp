#include "model/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rfv {

FileStart readRegularFileStart(const std::string& path, std::size_t max) {
    FileStart result;
    // Opening a device may act on it (a serial line's modem lines): only a
    // regular file is opened, and what was opened is looked at once more.
    if (isPresentButNotRegular(path)) {
        result.problem = FileReadProblem::NotRegular;
        return result;
    }
    // O_NONBLOCK: opening a named pipe does not wait for its writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.problem = FileReadProblem::CannotOpen;
        result.why = std::strerror(errno);
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result.problem = FileReadProblem::NotRegular;
        ::close(fd);
        return result;
    }
    std::string bytes(max, '\0');
    std::size_t got = 0;
    while (got < max) {
        const ssize_t n = ::read(fd, bytes.data() + got, max - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.problem = FileReadProblem::ReadFailed;
            result.why = std::strerror(errno);
        }
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (result.problem != FileReadProblem::None) return result;
    bytes.resize(got);
    result.bytes = std::move(bytes);
    return result;
}

bool isPresentButNotRegular(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace rfv

#include "model/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rfv {

namespace {

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes the rename itself survive a power loss; a failure here changes nothing
// that was already written.
void syncFolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Notes what failed, with the system's reason.
bool failed(std::string* why, const std::string& what) {
    if (why) *why = what + ": " + std::strerror(errno);
    return false;
}

}  // namespace

bool replaceFileContents(const std::string& path, std::string_view text, int mode,
                         std::string* why) {
    const std::string temporary = path + ".tmp";
    ::unlink(temporary.c_str());  // left by an earlier run that was cut short
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          mode >= 0 ? 0600 : 0666);
    if (fd < 0) return failed(why, temporary);
    if (mode >= 0) ::fchmod(fd, static_cast<mode_t>(mode & 07777));
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    if (!ok) failed(why, temporary);
    if (::close(fd) != 0 && ok) ok = failed(why, temporary);
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) ok = failed(why, path);
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolderOf(path);
    return true;
}

}  // namespace rfv

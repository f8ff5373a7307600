#include "updater/safe_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace rfv::updater {

Fd::~Fd() {
    if (fd_ >= 0) ::close(fd_);
}

Fd& Fd::operator=(Fd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

std::string folderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string nameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

Result<Fd> makeFolders(const std::string& path) {
    if (path.empty() || path.front() != '/')
        return Result<Fd>::failed(path, "the path is not absolute");
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
            return Result<Fd>::failed(prefix, systemReason(errno));
        if (slash == std::string::npos) break;
    }
    Fd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return Result<Fd>::failed(path, systemReason(errno));
    return {std::move(fd), {}};
}

Result<Fd> openFolderBelow(int base, std::string_view relative, bool create) {
    Fd current(::fcntl(base, F_DUPFD_CLOEXEC, 0));
    if (!current.valid()) return Result<Fd>::failed(std::string(relative), systemReason(errno));
    std::string_view rest = relative;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string name(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (name.empty()) continue;
        if (create && ::mkdirat(current.get(), name.c_str(), 0755) != 0 && errno != EEXIST)
            return Result<Fd>::failed(std::string(relative), systemReason(errno));
        Fd next(
            ::openat(current.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.valid()) {
            // A link where a folder belongs says ELOOP or ENOTDIR.
            const int e = errno;
            return Result<Fd>::failed(
                std::string(relative),
                e == ELOOP ? "a link stands where a folder belongs" : systemReason(e));
        }
        current = std::move(next);
    }
    return {std::move(current), {}};
}

Status writeNewFile(int folder, const std::string& name, std::span<const unsigned char> bytes,
                    unsigned mode) {
    Fd fd(
        ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.valid()) return StepError{name, systemReason(errno)};
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return StepError{name, systemReason(n < 0 ? errno : EIO)};
        done += static_cast<std::size_t>(n);
    }
    if (::fchmod(fd.get(), mode) != 0) return StepError{name, systemReason(errno)};
    if (::close(fd.release()) != 0) return StepError{name, systemReason(errno)};
    return {};
}

Result<std::string> readSmallFile(int folder, const std::string& name, std::size_t limit) {
    Fd fd(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) return Result<std::string>::failed(name, systemReason(errno));
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Result<std::string>::failed(name, systemReason(errno));
        if (n == 0) break;
        if (text.size() + static_cast<std::size_t>(n) > limit)
            return Result<std::string>::failed(name, "the file is too large");
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return {std::move(text), {}};
}

Status removeTree(int folder, const std::string& name) {
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Status{} : StepError{name, systemReason(errno)};
    if (!S_ISDIR(st.st_mode)) {
        if (::unlinkat(folder, name.c_str(), 0) != 0) return StepError{name, systemReason(errno)};
        return {};
    }
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return StepError{name, systemReason(errno)};
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        const int e = errno;
        ::close(fd);
        return StepError{name, systemReason(e)};
    }
    std::vector<std::string> names;
    while (const dirent* d = ::readdir(dir)) {
        const std::string_view n = d->d_name;
        if (n != "." && n != "..") names.emplace_back(n);
    }
    Status status;
    for (const std::string& n : names)
        if (Status s = removeTree(::dirfd(dir), n); s && !status) status = s;
    ::closedir(dir);
    if (!status && ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0)
        status = StepError{name, systemReason(errno)};
    return status;
}

}  // namespace rfv::updater

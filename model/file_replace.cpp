/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target.
 * FileReplacement holds the descriptor and the temporary name between open, write and commit,
 * which have to come in that order; a failed write or commit drops the temporary file.
 * replaceFileContents runs the three steps in one call. removeLeftoverTemporaries finds what a
 * killed process left by parsing the names createTemporary builds, so the two have to agree on the
 * pattern.
 */
#include "model/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <set>

namespace rfv {

namespace {

constexpr std::string_view kTemporaryMark = ".tmp";

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 sets no errno, so a reason is put there for failed to report.
        if (n == 0) errno = ENOSPC;
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name beside the target that nothing else uses: the mode of a new file
// then follows the umask as a plainly created one would.
int createTemporary(const std::string& path, std::string& name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
               std::to_string(counter++);
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try with the next counter value; other errors
        // end the loop with errno still set for the caller.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Notes the system's reason.
bool failed(std::string* why) {
    if (why) *why = std::strerror(errno);
    return false;
}

// The decimal digits at the start of s, at most 10, as a number; -1 when there
// are none or s holds more.
long long leadingNumber(std::string_view& s) {
    std::size_t n = 0;
    long long value = 0;
    while (n < s.size() && n < 10 && s[n] >= '0' && s[n] <= '9')
        value = value * 10 + (s[n++] - '0');
    if (n == 0 || (n < s.size() && s[n] >= '0' && s[n] <= '9')) return -1;
    s.remove_prefix(n);
    return value;
}

// The process id in a temporary name made for `base` ("<base>.tmp<pid>-<n>"),
// or -1 when the name is anything else.
long long temporaryPid(std::string_view name, std::string_view base) {
    // For the base data.txt, data.txt.tmp4242-7 gives 4242, while data.txt.tmp4242 and
    // data.txt.tmp4242-7x give -1. A name that passes may be deleted, so it has to match to its
    // last character.
    if (name.size() <= base.size() + kTemporaryMark.size() || !name.starts_with(base)) return -1;
    name.remove_prefix(base.size());
    if (!name.starts_with(kTemporaryMark)) return -1;
    name.remove_prefix(kTemporaryMark.size());
    const long long pid = leadingNumber(name);
    // kill takes 0 and negative numbers as process groups, and a number above INT_MAX would change
    // in the cast to pid_t.
    if (pid <= 0 || pid > INT_MAX || !name.starts_with('-')) return -1;
    name.remove_prefix(1);
    if (leadingNumber(name) < 0 || !name.empty()) return -1;
    return pid;
}

bool processRunning(long long pid) {
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

int removeLeftoversOf(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string base = nameOf(path);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    const int dirFd = ::dirfd(dir);
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        const long long pid = temporaryPid(e->d_name, base);
        if (pid < 0) continue;
        struct stat st {};
        if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        // Process ids are reused, so a running process with this id need not be the file's maker;
        // past 600 seconds the age alone decides.
        const bool old = now - st.st_mtime > kLeftoverAgeSeconds;
        if (!old && processRunning(pid)) continue;
        if (::unlinkat(dirFd, e->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace

std::string linkTarget(const std::string& path) {
    std::string target = path;
    // As many links as the system itself follows.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        // A name that does not exist ends the walk as well, so a link to a file yet to be created
        // gives that file's name.
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
        char next[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), next, sizeof next);
        // readlink cuts a long target off without an error, so a full buffer counts as unreadable
        // and the link itself is returned.
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof next) return target;
        std::string link(next, static_cast<std::size_t>(n));
        // A relative link is read from the folder the link is in.
        target = link.front() == '/' ? link : folderOf(target) + "/" + link;
    }
    errno = ELOOP;
    return {};
}

bool FileReplacement::open(const std::string& path, std::string* why) {
    abandon();
    if (path.empty()) {
        if (why) *why = "no file is named";
        return false;
    }
    // Renamed over a link, the new file would take the link's place.
    target_ = linkTarget(path);
    if (target_.empty()) return failed(why);
    fd_ = createTemporary(target_, temporary_);
    if (fd_ < 0) return failed(why);
    // A replaced file keeps who may read it.
    struct stat old {};
    // fchmod ignores the umask, which had already narrowed the mode createTemporary asked for.
    if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd_, old.st_mode & 07777);
    return true;
}

bool FileReplacement::write(std::span<const std::uint8_t> bytes, std::string* why) {
    if (fd_ < 0) {
        if (why) *why = std::strerror(EBADF);
        return false;
    }
    if (writeAll(fd_, bytes)) return true;
    // The reason is noted first because close and unlink in abandon can overwrite errno.
    failed(why);
    abandon();
    return false;
}

bool FileReplacement::write(std::string_view text, std::string* why) {
    return write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), why);
}

bool FileReplacement::commit(std::string* why) {
    if (fd_ < 0) {
        if (why) *why = std::strerror(EBADF);
        return false;
    }
    // The data has to be on disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    bool ok = ::fsync(fd_) == 0;
    if (!ok) failed(why);
    if (::close(fd_) != 0 && ok) ok = failed(why);
    fd_ = -1;
    if (ok && ::rename(temporary_.c_str(), target_.c_str()) != 0) ok = failed(why);
    if (!ok) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
        return false;
    }
    temporary_.clear();
    // The rename is a change to the folder, so the folder is synced too; the target is already in
    // place, and a failure here does not change the result.
    const int folder = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void FileReplacement::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool replaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string* why) {
    FileReplacement file;
    return file.open(path, why) && file.write(bytes, why) && file.commit(why);
}

bool replaceFileContents(const std::string& path, std::string_view text, std::string* why) {
    return replaceFileContents(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), why);
}

int removeLeftoverTemporaries(const std::string& path) {
    if (path.empty()) return 0;
    // A killed run may have written beside the link's target, so both places are searched; the set
    // keeps a path that is no link from being searched twice.
    std::set<std::string> places{path};
    if (const std::string target = linkTarget(path); !target.empty()) places.insert(target);
    int removed = 0;
    for (const std::string& p : places) removed += removeLeftoversOf(p);
    return removed;
}

}  // namespace rfv

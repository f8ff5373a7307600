#include "updater/posix_payload_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "updater/payload_table.h"

namespace rfv::updater {

std::string temporaryFolder(const char* tmpdir) {
    if (tmpdir != nullptr && tmpdir[0] == '/') return tmpdir;
    return "/tmp";
}

PosixPayloadFiles::PosixPayloadFiles(std::string temporaryFolder)
    : temporaryFolder_(std::move(temporaryFolder)) {}

Result<std::string> PosixPayloadFiles::makeFolder() {
    if (temporaryFolder_.empty())
        return Result<std::string>::failed("", "no temporary folder is set");
    std::string pattern = temporaryFolder_;
    if (pattern.back() != '/') pattern += '/';
    pattern += kUpdateFolderPrefix;
    pattern += "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr)
        return Result<std::string>::failed(temporaryFolder_, systemReason(errno));
    // Owner only, and searchable by the owner whatever the umask took away.
    if (::chmod(name.data(), 0700) != 0) {
        const int e = errno;
        ::rmdir(name.data());
        return Result<std::string>::failed(name.data(), systemReason(e));
    }
    // The bootstrapper is started by this path, so it must not depend on the
    // current folder.
    char absolute[PATH_MAX];
    if (::realpath(name.data(), absolute) == nullptr) {
        const int e = errno;
        ::rmdir(name.data());
        return Result<std::string>::failed(name.data(), systemReason(e));
    }
    return {absolute, {}};
}

Status PosixPayloadFiles::writeNew(const std::string& path, std::span<const unsigned char> bytes,
                                   bool executable) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          executable ? 0700 : 0600);
    if (fd < 0) return StepError{path, systemReason(errno)};
    std::size_t done = 0;
    int error = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // Only the mode bits the file was created with count, whatever the umask.
    if (error == 0 && ::fchmod(fd, executable ? 0700 : 0600) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) return {};
    // A partly written installer file is no use to anyone.
    ::unlink(path.c_str());
    return StepError{path, systemReason(error)};
}

}  // namespace rfv::updater

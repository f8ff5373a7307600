#include "updater/setup_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "updater/payload_table.h"
#include "updater/safe_tree.h"
#include "updater/setup_ini.h"

namespace rfv::updater {

namespace {

// A package is the installed tree of one program and its documents.
constexpr off_t kPackageLimit = off_t{1} << 30;

Result<std::vector<unsigned char>> readPackage(int folder, const std::string& name) {
    using R = Result<std::vector<unsigned char>>;
    Fd fd(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) return R::failed(name, systemReason(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return R::failed(name, systemReason(errno));
    if (!S_ISREG(st.st_mode)) return R::failed(name, "it is not a file");
    if (st.st_size > kPackageLimit) return R::failed(name, "it is too large");
    std::vector<unsigned char> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return R::failed(name, systemReason(errno));
        if (n == 0) return R::failed(name, "it became shorter while it was read");
        done += static_cast<std::size_t>(n);
    }
    return {std::move(bytes), {}};
}

}  // namespace

Result<std::string> ownFolder() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return Result<std::string>::failed("/proc/self/exe", systemReason(errno));
    const std::string program(path, static_cast<std::size_t>(n));
    const std::size_t slash = program.rfind('/');
    return {slash == 0 ? std::string("/") : program.substr(0, slash), {}};
}

Result<Installation> runSetup(const std::string& folder, const InstallPlaces& places) {
    using R = Result<Installation>;
    const Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) return R::failed(folder, systemReason(errno));
    Result<std::string> ini = readSmallFile(dir.get(), std::string(kSetupIniName), kSetupIniLimit);
    if (!ini.ok()) return R::failed(folder + "/" + ini.error->subject, ini.error->reason);
    Result<std::string> name = packageNameFromSetupIni(ini.value);
    if (!name.ok()) return R::failed(folder + "/" + name.error->subject, name.error->reason);
    Result<std::vector<unsigned char>> package = readPackage(dir.get(), name.value);
    if (!package.ok()) return R::failed(folder + "/" + name.value, package.error->reason);
    R installed = installPackage(package.value, places);
    if (!installed.ok() && installed.error->subject.empty())
        installed.error->subject = folder + "/" + name.value;
    return installed;
}

Status removeUpdaterFolder(const std::string& folder) {
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos || slash == 0) return {};
    const std::string parent = folder.substr(0, slash);
    const std::string name = folder.substr(slash + 1);
    if (name.size() != kUpdateFolderPrefix.size() + 6 || name.rfind(kUpdateFolderPrefix, 0) != 0)
        return {};
    const Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dir.valid()) return StepError{folder, systemReason(errno)};
    struct stat st {};
    if (::fstat(dir.get(), &st) != 0) return StepError{folder, systemReason(errno)};
    if (st.st_uid != ::geteuid()) return {};
    for (const PayloadEntry& p : kPayloadTable) {
        const std::string file(p.fileName);
        if (::unlinkat(dir.get(), file.c_str(), 0) != 0 && errno != ENOENT)
            return StepError{folder + "/" + file, systemReason(errno)};
    }
    const Fd parentDir(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parentDir.valid()) return StepError{parent, systemReason(errno)};
    if (::unlinkat(parentDir.get(), name.c_str(), AT_REMOVEDIR) != 0)
        return StepError{folder, systemReason(errno)};
    return {};
}

SetupNotice setupNotice(const Result<Installation>& result) {
    if (!result.ok())
        return {"Setup error", "RFV520 could not be installed.\n\n" + result.error->subject +
                                   ":\n" + result.error->reason};
    const Installation& i = result.value;
    return {"Setup", "RFV520 has been installed in\n" + i.folder +
                         "\n\nStart it from the applications menu or with\n" + i.launcher};
}

}  // namespace rfv::updater

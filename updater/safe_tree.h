#pragma once
// Files and folders below an open folder, reached one name at a time with
// openat and never through a symbolic link, so a tree being unpacked cannot
// send a write elsewhere.
#include <span>
#include <string>
#include <string_view>

#include "updater/step_result.h"

namespace rfv::updater {

// An open descriptor, closed when it goes.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd();
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

// A folder given by its absolute path, made with its parents when missing
// (links on the way are followed: these are the user's own folders).
Result<Fd> makeFolders(const std::string& path);

// The folder `relative` below `base`, made when `create` (mode 0755), never
// following a link; the error's subject is `relative`.
Result<Fd> openFolderBelow(int base, std::string_view relative, bool create);

// Creates `name` in `folder` as a new file holding `bytes` with `mode`.
Status writeNewFile(int folder, const std::string& name, std::span<const unsigned char> bytes,
                    unsigned mode);

// Reads at most `limit` bytes of the file `name` in `folder`, not following
// a link; fails when the file is larger.
Result<std::string> readSmallFile(int folder, const std::string& name, std::size_t limit);

// Removes `name` in `folder` with everything below it; links are removed,
// not followed.
Status removeTree(int folder, const std::string& name);

// The folder part of a relative path ("" for a name alone) and its last name.
std::string folderOf(std::string_view path);
std::string nameOf(std::string_view path);

}  // namespace rfv::updater

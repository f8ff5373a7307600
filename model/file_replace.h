#pragma once
// Writes a file so that the old one stays whole until the new one is
// complete: a temporary file beside it, renamed over it at the end.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rfv {

// False when anything failed; the old file (if any) is then untouched, no
// temporary file is left behind, and why (when given) holds the system's
// reason. A replaced file keeps who may read it; a new one gets the usual
// permissions. A path that is a symbolic link replaces the file the link
// points at, in that file's folder, and the link stays.
bool replaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string* why = nullptr);
bool replaceFileContents(const std::string& path, std::string_view text,
                         std::string* why = nullptr);

// The same written piece by piece, for a file that grows as its content
// comes: the temporary file takes every piece, and commit() puts it in the
// target's place once it is complete on the disk. Until then, and when the
// replacement is dropped or a step failed, the target stays as it was and
// the temporary file goes.
class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement() { abandon(); }
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The temporary file beside the target (the file a link points at).
    bool open(const std::string& path, std::string* why = nullptr);
    bool isOpen() const { return fd_ >= 0; }
    bool write(std::span<const std::uint8_t> bytes, std::string* why = nullptr);
    bool write(std::string_view text, std::string* why = nullptr);
    // To the disk, then renamed over the target.
    bool commit(std::string* why = nullptr);
    // The temporary file removed; the target untouched.
    void abandon();

private:
    int fd_ = -1;
    std::string target_, temporary_;
};

// The file a path names once its symbolic links are followed (to a file that
// need not exist yet); the path itself when it is no link. Empty when the
// links do not end (a loop).
std::string linkTarget(const std::string& path);

// A replacement cut off by a kill leaves its temporary file behind. This
// removes those of the path (and of the file it links to): files of this
// user named exactly as replaceFileContents names them, made by a process
// that is no longer running, or longer ago than kLeftoverAgeSeconds. Nothing
// else is touched. Returns how many went.
inline constexpr int kLeftoverAgeSeconds = 10 * 60;
int removeLeftoverTemporaries(const std::string& path);

}  // namespace rfv

#pragma once
// The release package is a tar archive of the installed tree. Reading it
// checks every header and keeps every entry inside the tree: no absolute
// names, no "..", nothing inside a link or a file, links that point only
// within the tree, and only folders, files and symbolic links.
#include <span>
#include <string>
#include <vector>

#include "updater/step_result.h"

namespace rfv::updater {

enum class EntryKind { Folder, File, Link };

struct ArchiveEntry {
    std::string path;  // relative, without "." or ".." parts or a trailing slash
    EntryKind kind = EntryKind::File;
    unsigned mode = 0;                    // permission bits only
    std::span<const unsigned char> data;  // a file's bytes, inside the archive
    std::string linkTarget;
};

// The entries in archive order, or why the archive cannot be installed (the
// error's subject is the entry concerned, or empty for the archive itself).
Result<std::vector<ArchiveEntry>> readPackageArchive(std::span<const unsigned char> bytes);

// True when a link at `path` to `target` resolves inside the tree: a relative
// target whose ".." parts all come first and climb no higher than the
// link's own folder.
bool linkStaysInside(std::string_view path, std::string_view target);

}  // namespace rfv::updater

// The release package's archive on any bytes: every entry it lets through
// stays inside the installed tree (a relative name without "." or ".." parts,
// nothing inside a file or a link, links that point within the tree), and a
// file's bytes lie inside the archive. Half the inputs get correct header checksums, so that the
// fuzzer reaches past them.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_input.h"
#include "updater/package_archive.h"

using namespace rfv;

namespace {

constexpr std::size_t kBlock = 512;

// Writes the checksum every 512-byte block would carry as a header.
void fixChecksums(std::vector<unsigned char>& bytes) {
    for (std::size_t at = 0; at + kBlock <= bytes.size(); at += kBlock) {
        unsigned sum = 0;
        for (std::size_t i = 0; i < kBlock; ++i) sum += i >= 148 && i < 156 ? ' ' : bytes[at + i];
        char field[9];
        std::snprintf(field, sizeof field, "%06o", sum & 0777777);
        for (std::size_t i = 0; i < 6; ++i)
            bytes[at + 148 + i] = static_cast<unsigned char>(field[i]);
        bytes[at + 154] = '\0';
        bytes[at + 155] = ' ';
    }
}

bool insideTree(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// Where a link's target lands, walked part by part from the link's folder:
// false once it climbs above the tree's top or starts at the root.
bool resolvesInside(std::string_view linkPath, std::string_view target) {
    if (target.empty() || target.front() == '/') return false;
    const std::size_t slash = linkPath.rfind('/');
    int depth = 0;
    if (slash != std::string_view::npos)
        depth = 1 + static_cast<int>(std::count(linkPath.begin(), linkPath.begin() + slash, '/'));
    for (std::size_t start = 0; start <= target.size();) {
        const std::size_t end = std::min(target.find('/', start), target.size());
        const std::string_view part = target.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const bool fix = in.choose(2);
    const std::string_view rest = in.rest();
    std::vector<unsigned char> bytes(rest.begin(), rest.end());
    if (fix) fixChecksums(bytes);
    const auto read = updater::readPackageArchive(bytes);
    if (!read.ok()) return 0;
    const unsigned char* begin = bytes.data();
    const unsigned char* end = begin + bytes.size();
    std::set<std::string, std::less<>> leaves;  // files and links: nothing lies inside them
    for (const updater::ArchiveEntry& e : read.value) {
        if (!insideTree(e.path)) fuzz::propertyFailed();
        for (std::size_t slash = e.path.find('/'); slash != std::string::npos;
             slash = e.path.find('/', slash + 1))
            if (leaves.count(std::string_view(e.path).substr(0, slash))) fuzz::propertyFailed();
        if (e.kind != updater::EntryKind::Folder) leaves.insert(e.path);
        if (!e.data.empty() && (e.data.data() < begin || e.data.data() + e.data.size() > end))
            fuzz::propertyFailed();
        if (e.kind == updater::EntryKind::Link && !resolvesInside(e.path, e.linkTarget))
            fuzz::propertyFailed();
        if (e.mode & ~07777u) fuzz::propertyFailed();
    }
    return 0;
}

#include "updater/package_archive.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

namespace rfv::updater {

namespace {

constexpr std::size_t kBlock = 512;

// ustar header fields: offset and length.
struct Field {
    std::size_t offset;
    std::size_t length;
};
constexpr Field kName{0, 100};
constexpr Field kMode{100, 8};
constexpr Field kSize{124, 12};
constexpr Field kChecksum{148, 8};
constexpr std::size_t kType = 156;
constexpr Field kLinkName{157, 100};
constexpr Field kMagic{257, 6};
constexpr Field kPrefix{345, 155};

using Block = std::span<const unsigned char>;

std::string textField(Block b, Field f) {
    const auto* begin = b.data() + f.offset;
    const auto* end = std::find(begin, begin + f.length, '\0');
    return {begin, end};
}

// An octal number, blanks before and a blank or NUL after; none when the
// field holds no digits or anything else (such as a base-256 size).
std::optional<std::uint64_t> octalField(Block b, Field f) {
    std::size_t i = f.offset;
    const std::size_t end = f.offset + f.length;
    while (i < end && b[i] == ' ') ++i;
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (; i < end && b[i] >= '0' && b[i] <= '7'; ++i, ++digits) value = value * 8 + (b[i] - '0');
    if (digits == 0) return std::nullopt;
    for (; i < end; ++i)
        if (b[i] != ' ' && b[i] != '\0') return std::nullopt;
    return value;
}

bool checksumMatches(Block b) {
    const std::optional<std::uint64_t> stored = octalField(b, kChecksum);
    if (!stored) return false;
    std::uint64_t sum = 0;
    std::int64_t signedSum = 0;
    for (std::size_t i = 0; i < kBlock; ++i) {
        const bool inField = i >= kChecksum.offset && i < kChecksum.offset + kChecksum.length;
        const unsigned char c = inField ? ' ' : b[i];
        sum += c;
        signedSum += static_cast<signed char>(c);
    }
    return *stored == sum || static_cast<std::int64_t>(*stored) == signedSum;
}

bool allZero(Block b) {
    return std::all_of(b.begin(), b.end(), [](unsigned char c) { return c == 0; });
}

// The names a pax extended header sets for the entry after it.
struct Overrides {
    std::optional<std::string> path;
    std::optional<std::string> linkTarget;
    std::optional<std::uint64_t> size;
};

bool readPaxRecords(std::span<const unsigned char> data, Overrides& o) {
    std::size_t pos = 0;
    while (pos < data.size()) {
        // "<length> <key>=<value>\n", the length counting the whole record.
        std::size_t length = 0;
        std::size_t i = pos;
        while (i < data.size() && data[i] >= '0' && data[i] <= '9' && i - pos < 10)
            length = length * 10 + (data[i++] - '0');
        if (i == pos || i >= data.size() || data[i] != ' ') return false;
        if (length <= i - pos + 1 || length > data.size() - pos) return false;
        const std::string_view record(reinterpret_cast<const char*>(data.data()) + i + 1,
                                      length - (i - pos + 1));
        pos += length;
        if (record.empty() || record.back() != '\n') return false;
        const std::size_t equals = record.find('=');
        if (equals == std::string_view::npos) return false;
        const std::string_view key = record.substr(0, equals);
        const std::string_view value = record.substr(equals + 1, record.size() - equals - 2);
        if (value.find('\0') != std::string_view::npos) return false;
        if (key == "path") {
            o.path = std::string(value);
        } else if (key == "linkpath") {
            o.linkTarget = std::string(value);
        } else if (key == "size") {
            if (value.empty() || value.size() > 18) return false;
            std::uint64_t n = 0;
            for (char c : value) {
                if (c < '0' || c > '9') return false;
                n = n * 10 + static_cast<std::uint64_t>(c - '0');
            }
            o.size = n;
        }
    }
    return true;
}

std::vector<std::string_view> parts(std::string_view path) {
    std::vector<std::string_view> out;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        out.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return out;
}

// The entry's path without "." parts, doubled or trailing slashes; none when
// it is absolute or climbs with "..".
std::optional<std::string> normalisedPath(std::string_view raw) {
    if (raw.empty() || raw.front() == '/') return std::nullopt;
    std::string out;
    for (std::string_view part : parts(raw)) {
        if (part.empty() || part == ".") continue;
        if (part == "..") return std::nullopt;
        if (!out.empty()) out += '/';
        out += part;
    }
    return out;
}

std::string parentOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

using Failed = Result<std::vector<ArchiveEntry>>;

}  // namespace

bool linkStaysInside(std::string_view path, std::string_view target) {
    if (target.empty() || target.front() == '/' || target.find('\0') != std::string_view::npos)
        return false;
    std::size_t depth = parts(parentOf(path)).size();
    bool descending = false;
    for (std::string_view part : parts(target)) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (descending || depth == 0) return false;
            --depth;
        } else {
            descending = true;
        }
    }
    return true;
}

Result<std::vector<ArchiveEntry>> readPackageArchive(std::span<const unsigned char> bytes) {
    std::vector<ArchiveEntry> entries;
    Overrides pending;
    std::size_t pos = 0;
    bool ended = false;
    while (pos + kBlock <= bytes.size()) {
        const Block header = bytes.subspan(pos, kBlock);
        if (allZero(header)) {
            ended = true;
            break;
        }
        if (!checksumMatches(header)) return Failed::failed("", "a header is damaged");
        const std::string magic = textField(header, kMagic);
        if (magic.rfind("ustar", 0) != 0) return Failed::failed("", "it is not a tar archive");
        std::optional<std::uint64_t> size = octalField(header, kSize);
        if (!size) return Failed::failed(textField(header, kName), "its size cannot be read");
        if (pending.size) size = pending.size;
        const std::size_t dataStart = pos + kBlock;
        if (*size > bytes.size() - dataStart)
            return Failed::failed(textField(header, kName), "the archive ends inside it");
        const std::span<const unsigned char> data = bytes.subspan(dataStart, *size);
        const std::uint64_t padded = (*size + kBlock - 1) / kBlock * kBlock;
        pos = padded > bytes.size() - dataStart ? bytes.size() : dataStart + padded;

        const char type = static_cast<char>(header[kType]);
        if (type == 'x') {
            if (!readPaxRecords(data, pending))
                return Failed::failed("", "an extended header is damaged");
            continue;
        }
        if (type == 'g') continue;
        if (type == 'L' || type == 'K') {
            const auto end = std::find(data.begin(), data.end(), 0);
            (type == 'L' ? pending.path : pending.linkTarget) = std::string(data.begin(), end);
            continue;
        }

        std::string name = textField(header, kName);
        // Only POSIX ustar has a name prefix; GNU keeps other fields there.
        if (magic == "ustar") {
            const std::string prefix = textField(header, kPrefix);
            if (!prefix.empty()) name = prefix + "/" + name;
        }
        if (pending.path) name = *pending.path;
        std::string linkTarget =
            pending.linkTarget ? *pending.linkTarget : textField(header, kLinkName);
        pending = Overrides{};

        ArchiveEntry entry;
        switch (type) {
            case '0':
            case '\0':
            case '7':
                entry.kind = EntryKind::File;
                entry.data = data;
                break;
            case '5':
                entry.kind = EntryKind::Folder;
                break;
            case '2':
                entry.kind = EntryKind::Link;
                entry.linkTarget = std::move(linkTarget);
                break;
            case '1':
                return Failed::failed(name, "it is a hard link");
            default:
                return Failed::failed(name, "it is a device or another special file");
        }
        const std::optional<std::string> path = normalisedPath(name);
        if (!path) return Failed::failed(name, "its name leads outside the installation folder");
        if (path->empty()) {
            if (entry.kind != EntryKind::Folder)
                return Failed::failed(name, "it would replace the installation folder");
            continue;  // the top folder itself
        }
        entry.path = *path;
        entry.mode = static_cast<unsigned>(octalField(header, kMode).value_or(0) & 0777);
        entries.push_back(std::move(entry));
    }
    if (!ended) return Failed::failed("", "the archive is cut short");
    if (entries.empty()) return Failed::failed("", "the archive is empty");

    // Every path once, its folders as folders, whatever the order: nothing
    // is placed inside a link or a file.
    std::map<std::string, EntryKind, std::less<>> kinds;
    for (const ArchiveEntry& e : entries) {
        for (std::string parent = parentOf(e.path); !parent.empty(); parent = parentOf(parent)) {
            const auto [at, added] = kinds.emplace(parent, EntryKind::Folder);
            if (!added && at->second != EntryKind::Folder)
                return Failed::failed(e.path, "it lies inside a link or a file");
        }
        const auto [at, added] = kinds.emplace(e.path, e.kind);
        if (!added && (at->second != EntryKind::Folder || e.kind != EntryKind::Folder))
            return Failed::failed(e.path, "the archive holds it twice");
        if (e.kind == EntryKind::Link && !linkStaysInside(e.path, e.linkTarget))
            return Failed::failed(e.path, "it links outside the installation folder");
    }
    return {std::move(entries), {}};
}

}  // namespace rfv::updater

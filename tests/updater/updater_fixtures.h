#pragma once
// Helpers of the updater's tests: a temporary folder that goes with the
// test, file reading, and a builder of small tar archives, well formed or
// not, to feed setup.
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace rfv::updater::test {

class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && base[0] == '/' ? base : "/tmp") +
                              "/rfv-updater-test-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline unsigned modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

inline std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// ustar archives by hand, so a test can hold exactly the header it needs.
class TarBuilder {
public:
    TarBuilder& file(const std::string& name, const std::string& data, unsigned mode = 0644) {
        return entry(name, '0', mode, data, "");
    }
    TarBuilder& folder(const std::string& name) { return entry(name, '5', 0755, "", ""); }
    TarBuilder& link(const std::string& name, const std::string& target) {
        return entry(name, '2', 0777, "", target);
    }
    // Any type, name and link name, with a correct checksum.
    TarBuilder& entry(const std::string& name, char type, unsigned mode, const std::string& data,
                      const std::string& linkName) {
        std::string h(512, '\0');
        h.replace(0, std::min<std::size_t>(name.size(), 100), name.substr(0, 100));
        octal(h, 100, 8, mode);
        octal(h, 108, 8, 0);
        octal(h, 116, 8, 0);
        octal(h, 124, 12, data.size());
        octal(h, 136, 12, 0);
        h[156] = type;
        h.replace(157, std::min<std::size_t>(linkName.size(), 100), linkName.substr(0, 100));
        h.replace(257, 6, std::string("ustar\0", 6));
        h.replace(263, 2, "00");
        bytes_ += h;
        resum(bytes_.size() - 512);
        bytes_ += data;
        bytes_.append((512 - data.size() % 512) % 512, '\0');
        return *this;
    }
    // A pax extended header for the next entry.
    TarBuilder& pax(const std::string& key, const std::string& value) {
        std::string record = " " + key + "=" + value + "\n";
        std::size_t length = record.size() + 1;
        while (std::to_string(length).size() + record.size() != length) ++length;
        return entry("PaxHeader", 'x', 0644, std::to_string(length) + record, "");
    }
    // Makes the checksum of the header at `offset` right again after a test
    // changed it.
    TarBuilder& resum(std::size_t offset) {
        std::string h = bytes_.substr(offset, 512);
        h.replace(148, 8, "        ");
        unsigned sum = 0;
        for (unsigned char c : h) sum += c;
        octal(h, 148, 7, sum);
        bytes_.replace(offset, 512, h);
        return *this;
    }
    TarBuilder& end() {
        bytes_.append(1024, '\0');
        return *this;
    }
    std::string& bytes() { return bytes_; }
    std::vector<unsigned char> data() const { return {bytes_.begin(), bytes_.end()}; }

private:
    static void octal(std::string& h, std::size_t at, std::size_t width, std::uint64_t v) {
        char text[24];
        std::snprintf(text, sizeof text, "%0*llo", static_cast<int>(width - 1),
                      static_cast<unsigned long long>(v));
        h.replace(at, width - 1, text);
        h[at + width - 1] = '\0';
    }
    std::string bytes_;
};

}  // namespace rfv::updater::test

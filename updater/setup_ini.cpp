#include "updater/setup_ini.h"

#include <algorithm>
#include <cctype>

namespace rfv::updater {

namespace {

std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool sameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || u < 0x20 || u == 0x7f;
    });
}

Result<std::string> packageNameFromSetupIni(std::string_view text) {
    if (text.size() > kSetupIniLimit)
        return Result<std::string>::failed(std::string(kSetupIniName), "the file is too large");
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    bool inLoader = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = trimmed(line);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            inLoader = close != std::string_view::npos &&
                       sameNoCase(trimmed(line.substr(1, close - 1)), "MSILoader");
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inLoader || equals == std::string_view::npos) continue;
        if (!sameNoCase(trimmed(line.substr(0, equals)), "MSIFileName")) continue;
        std::string_view value = trimmed(line.substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (!isPlainFileName(value)) {
            std::string shown(value.substr(0, 255));
            std::replace_if(
                shown.begin(), shown.end(),
                [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }, '?');
            return Result<std::string>::failed(
                std::string(kSetupIniName),
                "the package \"" + shown + "\" is not a plain file name beside setup");
        }
        return {std::string(value), {}};
    }
    return Result<std::string>::failed(std::string(kSetupIniName),
                                       "it names no package ([MSILoader] MSIFileName)");
}

}  // namespace rfv::updater

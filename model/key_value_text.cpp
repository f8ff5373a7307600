/*
 * Splits text into lines and lines into key and value for a callback, and joins a folder with a
 * file name.
 */
#include "model/key_value_text.h"

#include <algorithm>

namespace rfv {

namespace {
constexpr std::size_t kIgnoredShown = 200;
}  // namespace

void readKeyValueLines(std::string_view text,
                       const std::function<bool(std::string_view, std::string_view)>& take,
                       std::vector<std::string>& ignored) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a final newline the rest becomes empty, which ends the loop after this line.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c".
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || !take(line.substr(0, eq), line.substr(eq + 1)))
            ignored.emplace_back(line.substr(0, std::min(line.size(), kIgnoredShown)));
    }
}

std::string pathInFolder(std::string folder, std::string_view name) {
    if (folder.empty()) return {};
    if (folder.back() != '/') folder += '/';
    return folder.append(name);
}

}  // namespace rfv

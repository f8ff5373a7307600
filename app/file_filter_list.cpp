#include "app/file_filter_list.h"

#include <string>

namespace rfv {

std::vector<FileFilter> fileFilterList(std::string_view list) {
    std::vector<FileFilter> filters;
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t bar = list.find('|');
        parts.push_back(list.substr(0, bar));
        if (bar == std::string_view::npos) break;
        list.remove_prefix(bar + 1);
    }
    for (std::size_t k = 0; k + 1 < parts.size(); k += 2) {
        // An empty description ends the list ("||").
        if (parts[k].empty()) break;
        if (parts[k + 1].empty()) continue;
        filters.push_back({std::string(parts[k]), std::string(parts[k + 1])});
    }
    return filters;
}

}  // namespace rfv

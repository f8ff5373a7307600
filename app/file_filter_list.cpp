/*
 * Works on file chooser filters as plain strings: one function cuts a filter list into description
 * and pattern pairs, the other picks the extension for a typed name from the filter in use.
 */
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
    // Stepping by two with k + 1 in range leaves out a last description that has no partner.
    for (std::size_t k = 0; k + 1 < parts.size(); k += 2) {
        // An empty description ends the list ("||").
        if (parts[k].empty()) break;
        if (parts[k + 1].empty()) continue;
        filters.push_back({std::string(parts[k]), std::string(parts[k + 1])});
    }
    return filters;
}

std::string defaultExtensionFor(const FileChooserRequest& request, std::size_t chosen) {
    if (request.defaultExtension.empty() || chosen >= request.filters.size())
        return request.defaultExtension;
    std::string_view pattern = request.filters[chosen].patterns;
    pattern = pattern.substr(0, pattern.find(';'));
    if (!pattern.starts_with("*.")) return request.defaultExtension;
    pattern.remove_prefix(2);
    // "*.tar.gz" leaves "tar.gz", whose dot makes the request's extension win.
    if (pattern.empty() || pattern.find_first_of("*?.[ ") != std::string_view::npos)
        return request.defaultExtension;
    return std::string(pattern);
}

}  // namespace rfv

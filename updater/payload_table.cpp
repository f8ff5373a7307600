#include "updater/payload_table.h"

namespace rfv::updater {

std::string targetPath(std::string_view folder, std::string_view fileName) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/' && path.back() != '\\' && path.back() != ':')
        path += '/';
    path += fileName;
    return path;
}

}  // namespace rfv::updater

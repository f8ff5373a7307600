#pragma once
// The installer the updater carries: three embedded files, written in this
// order. The bootstrapper, written last, is the one that is started.
#include <array>
#include <string>
#include <string_view>

namespace rfv::updater {

inline constexpr std::string_view kPayloadType = "SETUPFILE";

struct PayloadEntry {
    int resourceId;
    std::string_view type;
    std::string_view fileName;
    bool started;
};

inline constexpr std::array<PayloadEntry, 3> kPayloadTable{{
    {102, kPayloadType, "setup.ini", false},
    {106, kPayloadType, "RFV520.msi", false},
    {103, kPayloadType, "setup.exe", true},
}};

// The updater's own folder for them, inside the temporary folder: this
// prefix and six characters of mkdtemp's.
inline constexpr std::string_view kUpdateFolderPrefix = "rfv520-update-";

// The folder rule of a payload's path: one separator between folder and name
// unless the folder already ends in one (a slash, a backslash or a drive
// colon); with no folder, the file name alone.
std::string targetPath(std::string_view folder, std::string_view fileName);

}  // namespace rfv::updater

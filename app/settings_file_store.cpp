#include "app/settings_file_store.h"

#include <cstdio>
#include <utility>

#include "model/printable_text.h"

namespace rfv {

SettingsFileStore::SettingsFileStore(std::string programFolder,
                                     SettingsFile::WorkingDirectory workingDirectory,
                                     std::string firstStartFolder)
    : file_(programFolder, workingDirectory),
      ports_(programFolder, firstStartFolder),
      view_(programFolder) {
    file_.setFirstStartFolder(std::move(firstStartFolder));
}

StoreResult SettingsFileStore::read(AnalyzerSettings& settings, AppOptions& options) {
    return file_.read(settings, options) == SettingsFileStatus::NotOpened ? StoreResult::CannotOpen
                                                                          : StoreResult::Ok;
}

StoreResult SettingsFileStore::write(const AnalyzerSettings& settings, const AppOptions& options) {
    switch (file_.write(settings, options)) {
        case SettingsFileStatus::Written:
        case SettingsFileStatus::Skipped:
            return StoreResult::Ok;
        default:
            return StoreResult::CannotOpen;
    }
}

PortMapText SettingsFileStore::readPortMap() {
    PortMapText read = ports_.read();
    for (const std::string& line : read.ignored)
        std::fprintf(stderr, "rfv520: %s: line ignored: %s\n",
                     printableText(ports_.filePath()).c_str(), printableText(line).c_str());
    return read;
}

bool SettingsFileStore::writePortMap(const PortMap& map, std::string* why) {
    return ports_.write(map, why);
}

ViewOptionsText SettingsFileStore::readViewOptions() {
    ViewOptionsText read = view_.read();
    for (const std::string& line : read.ignored)
        std::fprintf(stderr, "rfv520: %s: line ignored: %s\n", view_.filePath().c_str(),
                     line.c_str());
    return read;
}

bool SettingsFileStore::writeViewOptions(const ViewOptions& options, std::string* why) {
    return view_.write(options, why);
}

}  // namespace rfv

#include "app/settings_file_store.h"

#include <utility>

namespace rfv {

SettingsFileStore::SettingsFileStore(std::string programFolder,
                                     SettingsFile::WorkingDirectory workingDirectory)
    : file_(std::move(programFolder), workingDirectory) {}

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

}  // namespace rfv

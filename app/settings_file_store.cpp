/*
 * Puts four files behind the one store interface: the settings, the port map, the view options and
 * the limit setup. Each call goes to the file object concerned, and its status is narrowed to
 * StoreResult or passed on as it is. The three smaller files share one way of reading, in which
 * unusable lines are reported and the rest is returned.
 */
#include "app/settings_file_store.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "model/printable_text.h"

namespace rfv {

SettingsFileStore::SettingsFileStore(std::string programFolder,
                                     SettingsFile::WorkingDirectory workingDirectory,
                                     std::string firstStartFolder)
    : file_(programFolder, workingDirectory),
      ports_(programFolder, firstStartFolder),
      view_(programFolder),
      limits_(programFolder) {
    // Moved only here, after ports_ was given the same string in the initializer list; moving it
    // earlier could hand ports_ an empty folder.
    file_.setFirstStartFolder(std::move(firstStartFolder));
}

StoreResult SettingsFileStore::read(AnalyzerSettings& settings, AppOptions& options) {
    // Only NotOpened counts as a failure; whatever other status the read gives is Ok to the
    // caller.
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

namespace {
// Lines that cannot be used are told on standard error.
void reportIgnored(const std::string& path, const std::vector<std::string>& lines) {
    // The temporary strings last until fprintf returns, so their c_str() pointers hold for the
    // call.
    for (const std::string& line : lines)
        std::fprintf(stderr, "rfv520: %s: line ignored: %s\n", printableText(path).c_str(),
                     printableText(line).c_str());
}
}  // namespace

PortMapText SettingsFileStore::readPortMap() {
    PortMapText read = ports_.read();
    // Reporting does not empty the list: the caller still receives the ignored lines in the
    // result.
    reportIgnored(ports_.filePath(), read.ignored);
    return read;
}

bool SettingsFileStore::writePortMap(const PortMap& map, std::string* why) {
    // A failed write is not printed here; the caller has the result and why to tell it.
    return ports_.write(map, why);
}

ViewOptionsText SettingsFileStore::readViewOptions() {
    ViewOptionsText read = view_.read();
    reportIgnored(view_.filePath(), read.ignored);
    return read;
}

bool SettingsFileStore::writeViewOptions(const ViewOptions& options, std::string* why) {
    return view_.write(options, why);
}

LimitSetupText SettingsFileStore::readLimitSetup() {
    LimitSetupText read = limits_.read();
    reportIgnored(limits_.filePath(), read.ignored);
    return read;
}

bool SettingsFileStore::writeLimitSetup(const LimitSetup& setup, std::string* why) {
    return limits_.write(setup, why);
}

}  // namespace rfv

#pragma once
// The program's settings store: "RFV520.ini" in the settings folder
// (findSettingsPlace: beside the program, or the user's configuration folder).
#include <string>

#include "app/settings_store.h"
#include "model/settings_file.h"

namespace rfv {

class SettingsFileStore final : public SettingsStore {
public:
    // The program enters its folder, as the file is looked for in the working
    // directory; tests keep theirs. While the folder holds no settings yet,
    // they are read from the first-start folder (the program's own).
    explicit SettingsFileStore(std::string programFolder,
                               SettingsFile::WorkingDirectory workingDirectory =
                                   SettingsFile::WorkingDirectory::EnterProgramFolder,
                               std::string firstStartFolder = {});

    StoreResult read(AnalyzerSettings& settings, AppOptions& options) override;
    // Written or skipped (the file was not available) is Ok; a failure makes
    // the file unavailable for the rest of the run.
    StoreResult write(const AnalyzerSettings& settings, const AppOptions& options) override;
    void presetAvailability() override { file_.presetAvailability(); }
    void setUserDataParser(UserDataParser parser) override {
        file_.setUserDataParser(std::move(parser));
    }
    std::string location() const override { return file_.filePath(); }
    std::string lastError() const override { return file_.lastError(); }

    // RFV520-ports.ini beside the settings file; lines that cannot be used
    // are reported on standard error and left out.
    PortMapText readPortMap() override;
    bool writePortMap(const PortMap& map, std::string* why) override;
    // RFV520-view.ini beside the settings file, read the same way.
    ViewOptionsText readViewOptions() override;
    bool writeViewOptions(const ViewOptions& options, std::string* why) override;
    // RFV520-limits.ini beside the settings file, read the same way.
    LimitSetupText readLimitSetup() override;
    bool writeLimitSetup(const LimitSetup& setup, std::string* why) override;

    SettingsFile& file() { return file_; }

private:
    SettingsFile file_;
    PortMapFile ports_;
    ViewOptionsFile view_;
    LimitSetupFile limits_;
};

}  // namespace rfv

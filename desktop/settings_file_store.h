#pragma once
// The program's settings store: "RFV520.ini" in the program's folder.
#include <string>

#include "app/settings_store.h"
#include "model/settings_file.h"

namespace rfv {

class SettingsFileStore final : public SettingsStore {
public:
    // The folder becomes the working directory, as the file's rules ask.
    explicit SettingsFileStore(std::string programFolder);
    StoreResult read(AnalyzerSettings& settings, AppOptions& options) override;
    StoreResult write(const AnalyzerSettings& settings, const AppOptions& options) override;

    SettingsFile& file() { return file_; }

private:
    SettingsFile file_;
};

}  // namespace rfv

#pragma once
// Where the options and the last setting set are kept between runs
// (RFV520.ini beside the program).
#include "model/settings.h"

namespace rfv {

enum class StoreResult { Ok, CannotOpen };

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // Keys missing from the store leave their fields unchanged.
    virtual StoreResult read(AnalyzerSettings& settings, AppOptions& options) = 0;
    virtual StoreResult write(const AnalyzerSettings& settings, const AppOptions& options) = 0;
};

}  // namespace rfv

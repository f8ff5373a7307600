#pragma once
// Where the options and the last setting set are kept between runs
// (RFV520.ini beside the program).
#include <string>

#include "history/view_options.h"
#include "limits/limit_setup_file.h"
#include "link/port_map.h"
#include "model/settings.h"
#include "model/settings_file.h"

namespace rfv {

enum class StoreResult { Ok, CannotOpen };

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // Keys missing from the store leave their fields unchanged.
    virtual StoreResult read(AnalyzerSettings& settings, AppOptions& options) = 0;
    virtual StoreResult write(const AnalyzerSettings& settings, const AppOptions& options) = 0;
    // The preset makes a store that could not be opened available again.
    virtual void presetAvailability() = 0;
    // Called by read() right after a user data text has been read into its
    // field; an empty parser stops the calls.
    virtual void setUserDataParser(UserDataParser parser) = 0;
    // Where the settings are kept (the file's path), for messages.
    virtual std::string location() const = 0;
    // Why the last read or write failed, in a few words; empty when it did not.
    virtual std::string lastError() const = 0;

    // The devices the COM names were pointed at, kept apart from the settings.
    virtual PortMapText readPortMap() { return {}; }
    virtual bool writePortMap(const PortMap&, std::string* /*why*/) { return true; }
    // The view's own options (holds, waterfall, recordings), apart too.
    virtual ViewOptionsText readViewOptions() { return {}; }
    virtual bool writeViewOptions(const ViewOptions&, std::string* /*why*/) { return true; }
    // The limit lines in force (RFV520-limits.ini), apart too.
    virtual LimitSetupText readLimitSetup() { return {}; }
    virtual bool writeLimitSetup(const LimitSetup&, std::string* /*why*/) { return true; }
};

}  // namespace rfv

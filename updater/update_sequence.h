#pragma once
// The updater's one action: write the payloads in table order into a new
// private folder, then start the bootstrapper. The first failure stops it.
#include <string>

#include "updater/update_seams.h"

namespace rfv::updater {

enum class UpdateStage { Folder, Write, Start };

struct UpdateFailure {
    UpdateStage stage;
    StepError error;
};

struct UpdateOutcome {
    std::string folder;                    // where the payloads went, once made
    std::optional<UpdateFailure> failure;  // empty: the bootstrapper was started

    bool ok() const { return !failure; }
};

UpdateOutcome runUpdate(const ResourceSource& resources, PayloadFiles& files, Launcher& launcher);

// The message box that reports a failure.
struct FailureMessage {
    std::string caption;
    std::string text;
};
FailureMessage failureMessage(const UpdateFailure& failure);

}  // namespace rfv::updater

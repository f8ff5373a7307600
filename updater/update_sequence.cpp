/*
 * Carries out an update and words its failure for display. runUpdate fills one UpdateOutcome as it
 * goes: the folder first, then a failure tagged with the stage that stopped it. failureMessage
 * later turns that stage and its StepError into a caption and text.
 */
#include "updater/update_sequence.h"

#include "updater/payload_table.h"

namespace rfv::updater {

UpdateOutcome runUpdate(const ResourceSource& resources, PayloadFiles& files, Launcher& launcher) {
    UpdateOutcome outcome;
    Result<std::string> folder = files.makeFolder();
    if (!folder.ok()) {
        outcome.failure = UpdateFailure{UpdateStage::Folder, *folder.error};
        return outcome;
    }
    // Recorded before any payload is written, so an outcome that fails later still names the
    // folder.
    outcome.folder = folder.value;

    std::string started;
    for (const PayloadEntry& entry : kPayloadTable) {
        const std::string name(entry.fileName);
        const std::span<const unsigned char> bytes = resources.find(entry.resourceId, entry.type);
        // An empty span counts as a missing resource, so a zero-length payload is refused too.
        if (bytes.empty()) {
            outcome.failure =
                UpdateFailure{UpdateStage::Write,
                              {name, "the updater does not carry it; the updater is damaged"}};
            return outcome;
        }
        const std::string path = targetPath(outcome.folder, entry.fileName);
        // A Status that tests true holds an error.
        if (Status s = files.writeNew(path, bytes, entry.started)) {
            outcome.failure = UpdateFailure{UpdateStage::Write, {path, s->reason}};
            return outcome;
        }
        // If several rows were flagged, the last would be launched.
        if (entry.started) started = path;
    }
    if (Status s = launcher.start(started))
        outcome.failure = UpdateFailure{UpdateStage::Start, {started, s->reason}};
    return outcome;
}

FailureMessage failureMessage(const UpdateFailure& failure) {
    const StepError& e = failure.error;
    switch (failure.stage) {
        case UpdateStage::Folder:
            // Without a subject the reason stands alone, with no stray ": " before it.
            return {"Write error",
                    "There is no temporary folder to write the installer into.\n" +
                        (e.subject.empty() ? e.reason : e.subject + ": " + e.reason)};
        case UpdateStage::Write:
            return {"Write error", "The installer file " + e.subject + " could not be written: " +
                                       e.reason + "\nNothing has been installed."};
        case UpdateStage::Start:
            break;
    }
    return {"Starting error", "The installer " + e.subject + " could not be started: " + e.reason +
                                  "\nNothing has been installed."};
}

}  // namespace rfv::updater

#pragma once
// What setup does when started: read setup.ini from its own folder, read the
// package it names from the same folder, and install it for the user.
#include <string>

#include "updater/step_result.h"
#include "updater/user_install.h"

namespace rfv::updater {

// The folder of the running program (from /proc/self/exe).
Result<std::string> ownFolder();

Result<Installation> runSetup(const std::string& folder, const InstallPlaces& places);

// Removes the updater's folder that setup ran from, with the installer files
// in it, whatever the installation's result. A folder that is not one the
// updater made for this user (rfv520-update-XXXXXX, owned by the user) is
// left as it is, and so is any file the updater did not write.
Status removeUpdaterFolder(const std::string& folder);

// What the user is told at the end.
struct SetupNotice {
    std::string caption;
    std::string text;
};
SetupNotice setupNotice(const Result<Installation>& result);

}  // namespace rfv::updater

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

// What the user is told at the end.
struct SetupNotice {
    std::string caption;
    std::string text;
};
SetupNotice setupNotice(const Result<Installation>& result);

}  // namespace rfv::updater

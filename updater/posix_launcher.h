#pragma once
// Starts the bootstrapper with posix_spawn: the path is the program itself,
// never a command line a shell or a blank could split. It runs in a session
// of its own with no inherited descriptors beyond the standard three, and
// outlives the updater.
#include <sys/types.h>

#include "updater/update_seams.h"

namespace rfv::updater {

class PosixLauncher final : public Launcher {
public:
    Status start(const std::string& path) override;
    // The process last started; the updater itself never waits for it.
    pid_t lastStarted() const { return lastStarted_; }

private:
    pid_t lastStarted_ = -1;
};

}  // namespace rfv::updater

#include "updater/posix_launcher.h"

#include <signal.h>
#include <spawn.h>

#include <cerrno>
#include <vector>

extern char** environ;

namespace rfv::updater {

Status PosixLauncher::start(const std::string& path) {
    if (path.empty() || path.front() != '/') return StepError{path, "the path is not absolute"};

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char> program(path.begin(), path.end());
    program.push_back('\0');
    char* const argv[] = {program.data(), nullptr};
    pid_t pid = -1;
    const int r = ::posix_spawn(&pid, program.data(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (r != 0) return StepError{path, systemReason(r)};
    lastStarted_ = pid;
    return {};
}

}  // namespace rfv::updater

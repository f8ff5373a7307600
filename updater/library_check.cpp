#include "updater/library_check.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace rfv::updater {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A name fit to be shown: no control characters.
std::string printable(std::string_view s) {
    std::string out;
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
    return out;
}

// Everything the child writes to `fd`, up to a limit no real listing reaches.
std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    while (text.size() < 1024 * 1024) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

}  // namespace

std::vector<std::string> missingLibrariesIn(std::string_view listing) {
    std::vector<std::string> missing;
    constexpr std::string_view kNotFound = "=> not found";
    while (!listing.empty()) {
        const std::size_t end = listing.find('\n');
        std::string_view line = listing.substr(0, end);
        listing = end == std::string_view::npos ? std::string_view{} : listing.substr(end + 1);
        const std::size_t at = line.find(kNotFound);
        if (at == std::string_view::npos || !trimmed(line.substr(at + kNotFound.size())).empty())
            continue;
        const std::string name = printable(trimmed(line.substr(0, at)));
        if (!name.empty()) missing.push_back(name);
    }
    return missing;
}

std::vector<std::string> missingLibraries(const std::string& program) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    std::vector<std::string> env{"LD_TRACE_LOADED_OBJECTS=1"};
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string_view(*e).rfind("LD_TRACE_LOADED_OBJECTS=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string name = program;
    char* argv[] = {name.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int r = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    const std::string listing = r == 0 ? readAll(pipeFds[0]) : std::string();
    ::close(pipeFds[0]);
    if (r != 0) return {};
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return missingLibrariesIn(listing);
}

}  // namespace rfv::updater

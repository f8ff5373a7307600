/*
 * Runs the simulator as a child process and talks to its line over a raw descriptor. Starting
 * makes a temporary folder, forks, and waits for the first output line, which gives the device
 * path. A half-started object already owns its folder and child, so an early return cleans up
 * through the destructor. The reading calls share one pattern: a fixed end time, with each poll
 * given only what is left of it.
 */
#include "tests/support/sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace rfv::test {

namespace {
using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative time-out as waiting without limit.
int msLeft(Clock::time_point end) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}
}  // namespace

std::string SimProcess::program() {
    return KVA_SIM_PATH;
}

std::unique_ptr<SimProcess> SimProcess::start(const std::vector<std::string>& options,
                                              std::string* why, int timeoutMs) {
    auto fail = [&](const std::string& text) -> std::unique_ptr<SimProcess> {
        if (why) *why = text;
        return nullptr;
    };
    std::unique_ptr<SimProcess> p(new SimProcess);
    std::string pattern = (std::filesystem::temp_directory_path() / "kva-sim-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return fail("no temporary folder");
    // mkdtemp has replaced the XXXXXX in place. The folder is recorded only after that worked, so
    // the destructor does not try to remove one that was not made.
    p->folder_ = pattern;
    p->link_ = p->folder_ + "/kva0";

    int out[2];
    if (::pipe(out) != 0) return fail("no pipe");
    std::vector<std::string> args{program()};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("--link");
    args.push_back(p->link_);
    // The pointers refer to the strings in args, which must not change or grow until execv has
    // used them. The closing null ends the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = ::fork();
    if (pid < 0) return fail("fork failed");
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // From here on, a failure return destroys p, whose destructor stops the child and closes the
    // pipe end.
    p->pid_ = pid;
    p->stdout_ = out[0];

    // The first line on its standard output is the device path.
    auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The path may come in several reads, so text is gathered until a line end shows up.
    std::string text;
    while (text.find('\n') == std::string::npos) {
        pollfd pfd{p->stdout_, POLLIN, 0};
        if (::poll(&pfd, 1, msLeft(end)) <= 0) return fail("kva-sim did not start in time");
        char buf[256];
        ssize_t n = ::read(p->stdout_, buf, sizeof buf);
        // The parent has closed its own write end, so a child that exits, even with 127 because
        // execv failed, shows here as end of file.
        if (n <= 0) return fail("kva-sim ended at start");
        text.append(buf, static_cast<std::size_t>(n));
    }
    p->device_ = text.substr(0, text.find('\n'));
    return p;
}

int SimProcess::stop() {
    if (pid_ < 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    auto end = Clock::now() + std::chrono::seconds(5);
    pid_t r = 0;
    while ((r = ::waitpid(pid_, &status, WNOHANG)) == 0 && msLeft(end) > 0) ::usleep(10000);
    // Still running after five seconds: the child is killed and reaped so that no zombie stays
    // behind. As r remains 0, the result is then -1.
    if (r == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
    }
    // Makes a second call, such as the one from the destructor, return at once instead of
    // signalling a process id that may have been reused.
    pid_ = -1;
    return r > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

SimProcess::~SimProcess() {
    // The child has to be gone before its folder is removed.
    stop();
    if (stdout_ >= 0) ::close(stdout_);
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

SimLine::SimLine(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) return;
    ::ioctl(fd_, TIOCEXCL);
    termios t{};
    if (::tcgetattr(fd_, &t) == 0) {
        ::cfmakeraw(&t);
        // CLOCAL ignores the modem control lines and CREAD enables the receiver.
        t.c_cflag |= CLOCAL | CREAD;
        ::cfsetispeed(&t, B19200);
        ::cfsetospeed(&t, B19200);
        ::tcsetattr(fd_, TCSANOW, &t);
    }
}

SimLine::~SimLine() {
    close();
}

void SimLine::close() {
    if (fd_ < 0) return;
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
}

bool SimLine::write(const std::string& bytes) {
    if (fd_ < 0) return false;
    // A partial write counts as failure; the rest is not retried.
    return ::write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

std::string SimLine::read(int quietMs, int totalMs) {
    std::string got;
    if (fd_ < 0) return got;
    auto end = Clock::now() + std::chrono::milliseconds(totalMs);
    for (;;) {
        // The first byte may take the whole total time, and only afterwards does the quiet limit
        // apply. With 150 and 3000, a lone reply at 1000 ms ends the read at about 1150 ms.
        int wait = got.empty() ? msLeft(end) : std::min(quietMs, msLeft(end));
        pollfd p{fd_, POLLIN, 0};
        if (wait <= 0 || ::poll(&p, 1, wait) <= 0) break;
        char buf[4096];
        ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
}

std::string SimLine::readBytes(std::size_t n, int totalMs) {
    std::string got;
    if (fd_ < 0) return got;
    auto end = Clock::now() + std::chrono::milliseconds(totalMs);
    while (got.size() < n) {
        pollfd p{fd_, POLLIN, 0};
        if (msLeft(end) <= 0 || ::poll(&p, 1, msLeft(end)) <= 0) break;
        char buf[4096];
        // Asks for no more than is still wanted, so the result does not exceed n and later bytes
        // stay on the line for the next read.
        ssize_t k = ::read(fd_, buf, std::min(sizeof buf, n - got.size()));
        if (k <= 0) break;
        got.append(buf, static_cast<std::size_t>(k));
    }
    return got;
}

std::string SimLine::exchange(const std::string& line, int quietMs, int totalMs) {
    // Input already waiting is not dropped first, so a late earlier reply would come back in front
    // of this one.
    if (!write(line + "\r\n")) return {};
    return read(quietMs, totalMs);
}

}  // namespace rfv::test

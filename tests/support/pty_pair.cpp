/*
 * Creates a pseudo-terminal pair and runs a script against its master side on a second thread. The
 * script sees the line through a PtyPeer, which shares the stop flag and the mutex-guarded record
 * of received bytes with the pair. Waits are cut into short slices so that a stop request is
 * noticed soon. Stopping joins the thread, and this has to happen before the descriptors are
 * closed or another script starts.
 */
#include "tests/support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace rfv::test {

namespace {
// Longest single poll, and so about how long a waiting peer may take to notice the stop flag.
constexpr int kSliceMs = 5;

void makeRaw(int fd) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return;
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
}
}  // namespace

std::string PtyPeer::readLine(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Bytes left from earlier reads are searched first: if "A\nB\n" came in one read, this
        // call returns "A\n" and the next returns "B\n" without touching the line. An unfinished
        // line stays in pending_ when the call times out.
        if (auto lf = pending_.find('\n'); lf != std::string::npos) {
            std::string line = pending_.substr(0, lf + 1);
            pending_.erase(0, lf + 1);
            return line;
        }
        if (!running() || std::chrono::steady_clock::now() >= deadline) return {};
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, kSliceMs) <= 0 || !(p.revents & POLLIN)) continue;
        char buf[512];
        ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) continue;
        pending_.append(buf, static_cast<std::size_t>(n));
        // The test thread may copy the record at the same moment, hence the lock; pending_ is used
        // by the peer alone and needs none.
        std::lock_guard lock(*mutex_);
        received_->append(buf, static_cast<std::size_t>(n));
    }
}

bool PtyPeer::write(std::string_view bytes) {
    while (!bytes.empty()) {
        if (!running()) return false;
        ssize_t w = ::write(master_, bytes.data(), bytes.size());
        if (w > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(w));
            continue;
        }
        // The master is non-blocking, so EAGAIN only means no room now; EINTR is retried too, and
        // other errors end the write.
        if (w < 0 && errno != EAGAIN && errno != EINTR) return false;
        pollfd p{master_, POLLOUT, 0};
        ::poll(&p, 1, kSliceMs);  // the slave's input queue is full: wait for the reader
    }
    return true;
}

void PtyPeer::pause(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (running() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

PtyPair::PtyPair() {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) {
        // The message is built before any further call can change errno.
        error_ = std::string("posix_openpt: ") + std::strerror(errno);
        return;
    }
    char name[128] = {};
    if (grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name, sizeof name) != 0) {
        error_ = std::string("pty setup: ") + std::strerror(errno);
        ::close(master);
        return;
    }
    // Without O_NONBLOCK a full queue would hold the peer inside write, where it could not see the
    // stop flag.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    makeRaw(master);
    int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave < 0) {
        error_ = std::string(name) + ": " + std::strerror(errno);
        ::close(master);
        return;
    }
    // Raw before anyone writes: a canonical slave would echo and hold lines.
    makeRaw(slave);
    // The members are set only once each step has succeeded, so after a failure both descriptors
    // stay -1 and ok() is false.
    master_ = master;
    heldSlave_ = slave;
    slavePath_ = name;
}

PtyPair::~PtyPair() {
    // The peer thread uses master_, so it must have ended before the descriptors are closed.
    stop();
    if (heldSlave_ >= 0) ::close(heldSlave_);
    if (master_ >= 0) ::close(master_);
}

void PtyPair::run(std::function<void(PtyPeer&)> script) {
    // Assigning to a std::thread that is still joinable would terminate the process, so the
    // previous script is joined first.
    stop();
    if (!ok()) return;
    thread_ = std::thread([this, script = std::move(script)] {
        PtyPeer peer(master_, &stop_, &mutex_, &received_);
        script(peer);
    });
}

void PtyPair::answerLines(std::function<std::string(const std::string&)> handler) {
    run([handler = std::move(handler)](PtyPeer& peer) {
        while (peer.running()) {
            // Empty means time-out or stop, and the loop condition tells them apart; a bare line
            // end still arrives as "\n" and reaches the handler as an empty string.
            std::string line = peer.readLine(50);
            if (line.empty()) continue;
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
            std::string answer = handler(line);
            if (!answer.empty()) peer.write(answer);
        }
    });
}

void PtyPair::stop() {
    if (!thread_.joinable()) return;
    // The flag is cleared only after the join; cleared earlier, the script could miss it and the
    // join would wait on. A script must not call this itself, as a thread cannot join itself.
    stop_ = true;
    thread_.join();
    stop_ = false;
}

std::string PtyPair::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

bool PtyPair::waitUntilReceived(std::size_t n, int timeoutMs) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (received().size() < n) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

int PtyPair::slaveExclusive() const {
    int flag = 0;
    if (heldSlave_ < 0 || ioctl(heldSlave_, TIOCGEXCL, &flag) != 0) return -1;
    return flag;
}

}  // namespace rfv::test

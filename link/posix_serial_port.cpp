#include "link/posix_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

namespace rfv {

namespace {
// Deadlines are kept in microseconds: whole milliseconds would let a 1 ms
// time-out end at once when the clock is about to tick.
std::int64_t monoUs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// poll() takes an int of milliseconds; round up so it never wakes early.
int pollWait(std::int64_t us) {
    return static_cast<int>(std::clamp<std::int64_t>((us + 999) / 1000, 0, INT_MAX));
}

constexpr const char* kInUse = "in use by another program";

// At most 20 KiB are dropped at once, more than the reply buffer holds.
constexpr int kDiscardReadsMax = 80;

speed_t speedFor(int baud) {
    switch (baud) {
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        default:
            return B19200;
    }
}
}  // namespace

PosixSerialPort::~PosixSerialPort() {
    close();
}

bool PosixSerialPort::open(const std::string& device, int baud) {
    close();
    int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    accessDenied_ = fd < 0 && (errno == EACCES || errno == EPERM);
    if (fd < 0) {
        // A tty another program holds exclusively refuses the open itself.
        error_ = errno == EBUSY ? kInUse : std::strerror(errno);
        return false;
    }
    // Not shared: an advisory lock keeps out a second RFV520, TIOCEXCL other programs.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
        error_ = errno == EWOULDBLOCK ? kInUse : std::strerror(errno);
        ::close(fd);
        return false;
    }
    termios tio{};
    if (tcgetattr(fd, &tio) == 0) {
        cfmakeraw(&tio);
        tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
        tio.c_cflag |= CS8 | CLOCAL | CREAD;
        tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        cfsetispeed(&tio, speedFor(baud));
        cfsetospeed(&tio, speedFor(baud));
        tcsetattr(fd, TCSANOW, &tio);  // failures of the line settings are not fatal
    }
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd, TIOCMBIS, &lines);  // a pseudo-terminal has no modem lines
    fd_ = fd;
    error_.clear();
    return true;
}

void PosixSerialPort::close() {
    if (fd_ < 0) return;
    // Without TIOCNXCL a pseudo-terminal stays exclusive after the close.
    ioctl(fd_, TIOCNXCL);
    flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

void PosixSerialPort::setTimeouts(const ReadTimeouts& read, const WriteTimeouts& write) {
    read_ = read;
    write_ = write;
}

int PosixSerialPort::readFor(std::uint8_t* dst, int max, ReadDone* done) {
    if (fd_ < 0 || max <= 0) return 0;
    const std::int64_t deadline =
        monoUs() + (static_cast<std::int64_t>(read_.perByteMs) * max + read_.constantMs) * 1000;
    const std::int64_t interval = static_cast<std::int64_t>(read_.intervalMs) * 1000;
    std::int64_t lastByte = 0;
    int got = 0;
    for (bool first = true; got < max; first = false) {
        const std::int64_t now = monoUs();
        if (!first && now >= deadline) break;
        std::int64_t wait = deadline - now;
        if (got > 0 && interval > 0) wait = std::min(wait, lastByte + interval - now);
        pollfd p{fd_, POLLIN, 0};
        int r = ::poll(&p, 1, pollWait(wait));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;  // time-out: total, or the gap after a byte
        if (p.revents & POLLNVAL) break;
        ssize_t n = ::read(fd_, dst + got, static_cast<std::size_t>(max - got));
        if (n > 0) {
            got += static_cast<int>(n);
            lastByte = monoUs();
            if (done && done->enough(got)) break;
            continue;
        }
        // A hung-up line or a read error: nothing more will come.
        if (n == 0 || (errno != EAGAIN && errno != EINTR) || (p.revents & (POLLHUP | POLLERR)))
            break;
    }
    return got;
}

int PosixSerialPort::readWaiting(std::uint8_t* dst, int max) {
    if (fd_ < 0 || max <= 0) return 0;
    int got = 0;
    while (got < max) {
        // The descriptor does not block: a read ends where the waiting bytes do.
        const ssize_t n = ::read(fd_, dst + got, static_cast<std::size_t>(max - got));
        if (n > 0) {
            got += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;  // nothing more waits, or the line has gone
    }
    return got;
}

int PosixSerialPort::discardInput() {
    if (fd_ < 0) return 0;
    int dropped = 0;
    std::uint8_t scratch[256];
    // Bounded, so a line that never stops sending cannot hold the program here.
    for (int reads = 0; reads < kDiscardReadsMax;) {
        pollfd p{fd_, POLLIN, 0};
        const int r = ::poll(&p, 1, 0);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0 || !(p.revents & POLLIN)) break;
        const ssize_t n = ::read(fd_, scratch, sizeof scratch);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        dropped += static_cast<int>(n);
        ++reads;
    }
    return dropped;
}

int PosixSerialPort::write(const std::uint8_t* src, int n) {
    if (fd_ < 0 || n <= 0) return 0;
    const std::int64_t deadline =
        monoUs() + (static_cast<std::int64_t>(write_.perByteMs) * n + write_.constantMs) * 1000;
    int done = 0;
    while (done < n) {
        ssize_t w = ::write(fd_, src + done, static_cast<std::size_t>(n - done));
        if (w > 0) {
            done += static_cast<int>(w);
            continue;
        }
        if (w < 0 && errno != EAGAIN && errno != EINTR) break;
        std::int64_t left = deadline - monoUs();
        if (left <= 0) break;
        pollfd p{fd_, POLLOUT, 0};
        if (::poll(&p, 1, pollWait(left)) <= 0) break;
        if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) break;
    }
    return done;
}

}  // namespace rfv

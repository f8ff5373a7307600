#include "sim/pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "model/model_table.h"

namespace rfv::sim {

namespace {
constexpr int kIdlePollMs = 50;
constexpr int kClosedPollMs = 10;  // how often a closed line is looked at again
constexpr double kBitsPerByte = 10;

std::int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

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

bool sameLine(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// An endless reply keeps this much ahead of the line.
constexpr std::size_t kStreamAhead = 4096;

std::string escaped(std::string_view s) {
    std::string out;
    char buf[8];
    for (unsigned char c : s) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else if (c >= 0x20 && c < 0x7F)
            out += static_cast<char>(c);
        else {
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}
}  // namespace

PtyServer::PtyServer(Instrument& instrument, PtyServerOptions options)
    : instrument_(instrument),
      options_(std::move(options)),
      startNs_(steadyNs()),
      garbler_(options_.seed ^ 0x5DEECE66Dull) {
    if (options_.cutAfter == 0) cut("line cut from the start");
}

PtyServer::~PtyServer() {
    if (linked_) {
        // Remove the link only while it still points at this terminal.
        char target[4096];
        ssize_t n = ::readlink(options_.linkPath.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string_view(target, static_cast<std::size_t>(n)) == device_)
            ::unlink(options_.linkPath.c_str());
    }
    if (master_ >= 0) ::close(master_);
    if (transcript_) std::fclose(transcript_);
}

SimTime PtyServer::now() const {
    return SimTime((steadyNs() - startNs_) / 1000000);
}
double PtyServer::nowUs() const {
    return static_cast<double>(steadyNs() - startNs_) / 1000.0;
}

std::string PtyServer::open() {
    if (!options_.transcriptPath.empty()) {
        transcript_ = std::fopen(options_.transcriptPath.c_str(), "w");
        if (!transcript_) return "cannot write the transcript " + options_.transcriptPath;
        std::setvbuf(transcript_, nullptr, _IOLBF, 0);
    }
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) return std::string("no pseudo-terminal: ") + std::strerror(errno);
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        return std::string("pseudo-terminal not usable: ") + std::strerror(errno);
    const char* name = ::ptsname(master_);
    if (!name) return "pseudo-terminal has no name";
    device_ = name;
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);

    // Raw mode and the baud rate on the slave side, whose settings the master
    // reaches; they stay while the master is open.
    termios t{};
    if (::tcgetattr(master_, &t) == 0) {
        ::cfmakeraw(&t);
        t.c_cflag |= CLOCAL | CREAD;
        ::cfsetispeed(&t, speedFor(options_.baud));
        ::cfsetospeed(&t, speedFor(options_.baud));
        ::tcsetattr(master_, TCSANOW, &t);
    }

    if (!options_.linkPath.empty()) {
        struct stat st {};
        if (::lstat(options_.linkPath.c_str(), &st) == 0) {
            if (!S_ISLNK(st.st_mode))
                return "will not replace " + options_.linkPath + ": not a symbolic link";
            ::unlink(options_.linkPath.c_str());
        }
        if (::symlink(device_.c_str(), options_.linkPath.c_str()) != 0)
            return "cannot make the link " + options_.linkPath + ": " + std::strerror(errno);
        linked_ = true;
    }
    flushSlave();
    std::time_t wall = std::time(nullptr);
    char started[32];
    std::strftime(started, sizeof started, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&wall));
    note("kva-sim " + std::string(kModelTable[static_cast<std::size_t>(instrument_.model())].name) +
         " on " + device_ + ", started " + started);
    return {};
}

void PtyServer::log(char direction, std::string_view text) {
    if (!transcript_) return;
    std::fprintf(transcript_, "%10.3f %c %s\n", static_cast<double>(now().count()) / 1000,
                 direction, std::string(text).c_str());
}

void PtyServer::note(std::string_view text) {
    log('#', text);
}

bool PtyServer::answering() const {
    return !options_.silent && !cut_ && stream_.empty();
}

// The cable is pulled: nothing reaches the instrument or comes back, until
// the cut heals (when it was told to).
void PtyServer::cut(std::string_view why) {
    cut_ = cutDone_ = true;
    note(why);
    if (options_.resumeAfterMs >= 0) healDue_ = now() + SimTime(options_.resumeAfterMs);
}

void PtyServer::healCut() {
    cut_ = false;
    healDue_.reset();
    note("line back");
}

void PtyServer::handleLine(std::string_view line) {
    ++lines_;
    log('<', escaped(line));
    if (!answering()) {
        note(options_.silent   ? "silent: no answer"
             : cut_            ? "line cut: no answer"
                               : "still sending: no answer");
        return;
    }
    Reply reply = instrument_.receiveLine(line, now());
    if (!cutDone_ && !options_.cutOn.empty() && sameLine(line, options_.cutOn)) {
        // Pulled while the reply is on its way: its first half gets through,
        // or as many bytes as asked.
        const std::size_t kept =
            options_.cutBytes < 0
                ? reply.bytes.size() / 2
                : std::min(reply.bytes.size(), static_cast<std::size_t>(options_.cutBytes));
        reply.bytes.resize(kept);
        schedule(std::move(reply));
        cut("line cut halfway through the reply");
        return;
    }
    if (!options_.endless.empty() && sameLine(line, options_.endless) && !reply.bytes.empty()) {
        // The reply's text over and over, never its line end.
        stream_ = std::move(reply.bytes);
        while (!stream_.empty() && (stream_.back() == '\n' || stream_.back() == '\r'))
            stream_.pop_back();
        if (stream_.empty()) stream_ = " ";
        note("the reply never ends");
        return;
    }
    schedule(std::move(reply));
    // After the last answered line the cable counts as pulled.
    if (!cutDone_ && options_.cutAfter >= 0 && lines_ >= options_.cutAfter)
        cut("line cut from here on");
}

// Keeps an endless reply ahead of the line; what goes out of it is not logged.
void PtyServer::keepStreaming() {
    if (stream_.empty() || out_.size() >= kStreamAhead) return;
    if (out_.empty()) nextByteUs_ = std::max(nextByteUs_, nowUs());
    while (out_.size() < kStreamAhead) {
        out_ += stream_;
        queued_ += stream_.size();
    }
}

void PtyServer::schedule(Reply reply) {
    if (reply.bytes.empty()) return;
    scheduled_.push_back({now() + SimTime(options_.slowMs), std::move(reply)});
}

// Moves the replies whose time has come onto the line.
void PtyServer::release() {
    SimTime t = now();
    while (!scheduled_.empty() && scheduled_.front().due <= t) {
        Reply r = std::move(scheduled_.front().reply);
        scheduled_.pop_front();
        if (options_.garble > 0) {
            for (char& c : r.bytes)
                if (garbler_.uniform() < options_.garble)
                    c = static_cast<char>(static_cast<unsigned char>(c) ^
                                          static_cast<unsigned char>(1 + garbler_.next() % 255));
        }
        // Logged once its last byte has gone, when the PC has it whole.
        queued_ += r.bytes.size();
        unlogged_.push_back(
            {queued_, r.binary ? "[screen dump, " + std::to_string(r.bytes.size()) + " bytes]"
                               : escaped(r.bytes)});
        if (out_.empty()) nextByteUs_ = std::max(nextByteUs_, nowUs());
        out_ += r.bytes;
    }
}

void PtyServer::writePaced() {
    if (out_.empty()) return;
    std::size_t n = out_.size();
    double byteUs = options_.baud > 0 ? kBitsPerByte * 1e6 / options_.baud : 0;
    double t = nowUs();
    if (byteUs > 0) {
        if (t < nextByteUs_) return;
        auto allowed = static_cast<std::size_t>((t - nextByteUs_) / byteUs) + 1;
        n = std::min(n, allowed);
    }
    ssize_t w = ::write(master_, out_.data(), n);
    if (w > 0) {
        out_.erase(0, static_cast<std::size_t>(w));
        nextByteUs_ += static_cast<double>(w) * byteUs;
        sent_ += static_cast<std::uint64_t>(w);
    }
    while (!unlogged_.empty() && unlogged_.front().end <= sent_) {
        log('>', unlogged_.front().text);
        unlogged_.pop_front();
    }
}

// Nobody has the port open: what the instrument sends now is lost, as on a
// real line, and so is what was still waiting in the terminal.
void PtyServer::hangUp() {
    std::size_t dropped = out_.size();
    for (const Scheduled& s : scheduled_) dropped += s.reply.bytes.size();
    out_.clear();
    queued_ = sent_;
    unlogged_.clear();
    scheduled_.clear();
    splitter_.clear();
    flushSlave();
    note("line closed" + (dropped ? ", " + std::to_string(dropped) + " bytes dropped" : ""));
}

// Bytes the last user of the port left unread would greet the next one: they
// sit on the slave side, which only a slave descriptor can flush. Opening it
// briefly also puts a terminal that nobody has opened yet into the hung-up
// state that the serving loop watches for.
void PtyServer::flushSlave() {
    ::tcflush(master_, TCOFLUSH);
    int fd = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        note(std::string("cannot flush the port: ") + std::strerror(errno));
        return;
    }
    ::tcflush(fd, TCIFLUSH);  // only the stale replies; a new user's first line stays
    ::close(fd);
}

void PtyServer::run(const volatile std::sig_atomic_t& stop) {
    char buf[4096];
    while (!stop) {
        int timeout = closed_ ? kClosedPollMs : kIdlePollMs;
        SimTime t = now();
        if (healDue_ && t >= *healDue_) healCut();
        if (healDue_)
            timeout = std::min<int>(timeout, static_cast<int>((*healDue_ - t).count()));
        if (auto due = instrument_.nextDue())
            timeout = std::min<int>(
                timeout, static_cast<int>(std::max<std::int64_t>(0, (*due - t).count())));
        if (!scheduled_.empty())
            timeout = std::min<int>(timeout, static_cast<int>(std::max<std::int64_t>(
                                                 0, (scheduled_.front().due - t).count())));
        short events = POLLIN;
        if (!out_.empty()) {
            double wait = nextByteUs_ - nowUs();
            if (wait <= 0)
                events |= POLLOUT;
            else
                timeout = std::min(timeout, static_cast<int>(std::ceil(wait / 1000)));
        }
        pollfd p{master_, events, 0};
        int r = ::poll(&p, 1, closed_ ? 0 : timeout);
        if (r < 0 && errno != EINTR) break;
        bool hup = r > 0 && (p.revents & POLLHUP);
        if (hup && !closed_) {
            // What the PC wrote before it let go was on the line: the
            // instrument still gets it, but its answers go nowhere.
            for (ssize_t n; (n = ::read(master_, buf, sizeof buf)) > 0;)
                splitter_.feed(std::string_view(buf, static_cast<std::size_t>(n)),
                               [this](std::string_view line) { handleLine(line); });
            closed_ = true;
            hangUp();
        } else if (!hup && closed_) {
            closed_ = false;
            ::tcflush(master_, TCOFLUSH);
            note("line opened");
        }
        if (closed_) {
            // The instrument goes on (a capture still ends), but nothing reaches the PC.
            for (Reply& reply : instrument_.takeDue(now())) (void)reply;
            ::usleep(static_cast<useconds_t>(timeout) * 1000);
            continue;
        }
        if (r > 0 && (p.revents & POLLIN)) {
            ssize_t n = ::read(master_, buf, sizeof buf);
            if (n > 0)
                splitter_.feed(std::string_view(buf, static_cast<std::size_t>(n)),
                               [this](std::string_view line) { handleLine(line); });
        }
        for (Reply& reply : instrument_.takeDue(now())) {
            if (answering())
                schedule(std::move(reply));
            else
                note("no answer: " + escaped(reply.bytes));
        }
        release();
        keepStreaming();
        writePaced();
    }
    note("stopped");
}

}  // namespace rfv::sim

#pragma once
// kva-sim's front end: a pseudo-terminal in raw mode whose slave side stands
// for the instrument's serial port, output paced at the baud rate, the fault
// options and the transcript.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "sim/instrument.h"
#include "sim/spectrum.h"

namespace rfv::sim {

struct PtyServerOptions {
    std::string linkPath;        // symbolic link to the slave side; none when empty
    int baud = 19200;            // 0: unpaced
    bool silent = false;         // answers nothing
    long cutAfter = -1;          // answers the first N lines only
    std::string cutOn;           // cut while the reply to this line is on its way
    long cutBytes = -1;          // what of that reply gets through; half when negative
    long resumeAfterMs = -1;     // a cut heals this long after it happened
    std::string endless;         // this line's reply never ends
    double garble = 0;           // chance of corrupting each reply byte
    std::uint64_t seed = 1;      // for the garbling
    int slowMs = 0;              // delay before each reply
    std::string transcriptPath;  // none when empty
};

// Splits received bytes into lines: CR, LF and CR LF each end one line.
class LineSplitter {
public:
    static constexpr std::size_t kMaxLine = 2048;
    // Feeds bytes; calls take(line) for every completed line.
    template <typename Take>
    void feed(std::string_view bytes, Take&& take) {
        for (char c : bytes) {
            if (c == '\n' && afterCr_) {
                afterCr_ = false;
                continue;
            }
            afterCr_ = c == '\r';
            if (c == '\r' || c == '\n') {
                take(std::string_view(line_));
                line_.clear();
                continue;
            }
            // An endless line is cut; what the instrument got of it is refused.
            if (line_.size() < kMaxLine) line_ += c;
        }
    }
    void clear() {
        line_.clear();
        afterCr_ = false;
    }

private:
    std::string line_;
    bool afterCr_ = false;
};

class PtyServer {
public:
    PtyServer(Instrument& instrument, PtyServerOptions options);
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Opens the pseudo-terminal and makes the link. Empty on success, else why not.
    std::string open();
    const std::string& devicePath() const { return device_; }
    // Serves until stop is set (by a signal handler).
    void run(const volatile std::sig_atomic_t& stop);

private:
    SimTime now() const;
    double nowUs() const;
    void log(char direction, std::string_view text);
    void note(std::string_view text);
    void handleLine(std::string_view line);
    void schedule(Reply reply);
    void release();
    void writePaced();
    void hangUp();
    void flushSlave();
    bool answering() const;
    void cut(std::string_view why);
    void healCut();
    void keepStreaming();

    Instrument& instrument_;
    PtyServerOptions options_;
    int master_ = -1;
    std::string device_;
    bool linked_ = false;
    std::FILE* transcript_ = nullptr;
    std::int64_t startNs_ = 0;

    LineSplitter splitter_;
    struct Scheduled {
        SimTime due;
        Reply reply;
    };
    std::deque<Scheduled> scheduled_;
    std::string out_;
    // Bytes put on the line so far and bytes written from it; a reply waits
    // in unlogged_ until its end has been written.
    std::uint64_t queued_ = 0;
    std::uint64_t sent_ = 0;
    struct Unlogged {
        std::uint64_t end;
        std::string text;
    };
    std::deque<Unlogged> unlogged_;
    double nextByteUs_ = 0;
    bool closed_ = true;  // nobody has the slave side open
    long lines_ = 0;
    SimRandom garbler_;
    bool cut_ = false;
    bool cutDone_ = false;  // a line is cut once; once healed it stays whole
    std::optional<SimTime> healDue_;
    std::string stream_;  // an endless reply's text, sent over and over
};

}  // namespace rfv::sim

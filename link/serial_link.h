#pragma once
// The one link to the analyzer: port, transmit buffer, reply buffer and the
// primitive exchanges every protocol layer builds on.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "link/clock.h"
#include "link/port_map.h"
#include "link/serial_port.h"
#include "link/stop_request.h"
#include "model/settings.h"

namespace rfv {

inline constexpr int kTransmitBufferSize = 1024;
inline constexpr int kReplyBufferSize = 20000;
// Reads fill at most this much of it: the last byte stays NUL so its text ends.
inline constexpr int kReplyCapacity = kReplyBufferSize - 1;

// What the link leaves in the reply buffer when a write or a read fails.
inline constexpr std::string_view kWriteError = "Write error";
inline constexpr std::string_view kReadError = "Read error";

// What a failed exchange leaves: nothing came back, or nothing went out.
inline bool isNoReply(std::string_view reply) {
    return reply == kReadError || reply == kWriteError;
}

enum class TimeoutMode : int { Normal = 1, Short = 2 };

// The read time-outs for a mode from the timeout percentage and baud index.
ReadTimeouts computeReadTimeouts(TimeoutMode mode, int timeoutPercent, int baudIndex);

// What makes a reply complete, as the command that asked for it knows: a
// reply read returns as soon as its reply is complete. A reply that never
// completes (a silent or garbled line, no CR LF) still ends by the chunk and
// time-out rules alone.
class ReplyEnd {
public:
    // A new reply begins.
    virtual void restart() {}
    // The bytes of the reply so far; between restarts they only grow.
    virtual bool complete(std::span<const std::uint8_t> reply) = 0;

protected:
    ~ReplyEnd() = default;
};

// The instrument answers a line with one line: complete once what arrived
// ends with CR LF.
class LineReplyEnd final : public ReplyEnd {
public:
    bool complete(std::span<const std::uint8_t> reply) override;
};

class SerialLink {
public:
    SerialLink(SerialPort& port, Clock& clock, const AppOptions& options);

    // A device that replaces the configured port name for this run (--device).
    void setDeviceOverride(std::string device) { deviceOverride_ = std::move(device); }
    const std::string& deviceOverride() const { return deviceOverride_; }
    // A baud-rate index that replaces the configured one for this run (--baud);
    // -1 goes back to the configured one.
    void setBaudOverride(int baudIndex) { baudOverride_ = baudIndex; }
    int baudOverride() const { return baudOverride_; }  // -1: none
    int baudIndex() const { return baudOverride_ >= 0 ? baudOverride_ : options_.baudRate; }
    // The devices the user pointed the COM names at.
    void setPortMap(const PortMap& map) { portMap_ = map; }
    const PortMap& portMap() const { return portMap_; }
    // The device the last open refused for lack of permission; empty after a
    // successful open or another failure.
    const std::string& deniedDevice() const { return deniedDevice_; }
    // Why the last open failed ("/dev/ttyUSB0: in use by another program"),
    // empty after one that worked.
    const std::string& openFailure() const { return openFailure_; }

    // Once the program is to end, reply reads stop between their requests
    // and the transmit buffer is no longer written. Set by the program.
    void setStopRequest(const StopRequest* stop) { stop_ = stop; }
    bool stopRequested() const { return stop_ && stop_->requested(); }

    // The device openPort opens: the one given for this run, or the one the
    // COM setting names; empty when there is none.
    std::string device() const;
    void openPort();
    void closePort();
    bool isOpen() const;

    // Transmit buffer: text to send, NUL-terminated, cut to 1023 characters.
    void setTransmitText(std::string_view text);
    std::string_view transmitText() const;
    // Drops what arrived unasked, then writes the text in one write. Returns
    // the bytes written; none leaves "Write error" in the reply buffer.
    int writeTransmitBuffer();
    // Drops the bytes that have arrived and not been read, without waiting: a
    // late reply or a stray byte would pass for the next command's answer.
    void discardInput();

    // One reply into the reply buffer: it ends with the first request that
    // brings less than a chunk, or as soon as `end` finds it complete. A
    // reply that fills the buffer without becoming complete is none: "Read
    // error", as when nothing came.
    void readReply();
    void readReply(ReplyEnd& end);
    void readReply(ReplyEnd&& end) { readReply(end); }
    int readRaw(std::uint8_t* destination, int max);
    // What has arrived and waits unread, at most max bytes, without waiting.
    int readWaiting(std::uint8_t* destination, int max);
    int writeRaw(const std::uint8_t* bytes, int n);
    int writeRaw(std::string_view text);
    void setReadTimeouts(TimeoutMode mode);
    // The mode last set (an open sets the normal one).
    TimeoutMode timeoutMode() const { return timeoutMode_; }
    int probeInstrument();
    void busyWait(int ms);

    // The reply buffer: raw bytes, and the text up to its first NUL.
    std::uint8_t* replyData() { return reply_.data(); }
    const std::uint8_t* replyData() const { return reply_.data(); }
    std::string_view replyText() const;
    int replyLength() const { return replyLength_; }
    void setReplyLength(int n) { replyLength_ = n; }
    // Puts a text at the start of the reply buffer (error texts, tests).
    void setReplyText(std::string_view text);

    Clock& clock() { return clock_; }
    SerialPort& port() { return port_; }

private:
    void readReply(ReplyEnd* end);
    // The room a read into destination has, when it points into the reply buffer.
    int boundedToReply(const std::uint8_t* destination, int max) const;

    SerialPort& port_;
    Clock& clock_;
    const AppOptions& options_;
    std::string deviceOverride_;
    int baudOverride_ = -1;
    PortMap portMap_;
    std::string deniedDevice_;
    std::string openFailure_;
    std::string reportedOpenError_;  // said once, not at every retry
    const StopRequest* stop_ = nullptr;
    TimeoutMode timeoutMode_ = TimeoutMode::Normal;
    std::array<char, kTransmitBufferSize> transmit_{};
    std::array<std::uint8_t, kReplyBufferSize> reply_{};
    int replyLength_ = 0;
};

// Reply comparisons. Both compare exactly n characters; a character beyond a
// text's end counts as NUL. 0 when equal, else the 1-based position of the
// first difference.
int sameStartNoCase(std::string_view a, std::string_view b, int n);
int sameStart(std::string_view a, std::string_view b, int n);
// 0-based position of word in text (up to its NUL), or -1.
int findText(std::string_view text, std::string_view word);

}  // namespace rfv

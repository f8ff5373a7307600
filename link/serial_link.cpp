#include "link/serial_link.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/printable_text.h"
#include "model/word_list.h"

namespace rfv {

namespace {
char charAt(std::string_view s, int i) {
    return i < static_cast<int>(s.size()) ? s[static_cast<std::size_t>(i)] : '\0';
}
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
}  // namespace

ReadTimeouts computeReadTimeouts(TimeoutMode mode, int timeoutPercent, int baudIndex) {
    // The percentage may come from a hand-edited settings file: no negative
    // time-outs, and no overflow for huge ones.
    const std::int64_t t = std::max(timeoutPercent, 0);
    auto scaled = [t](std::int64_t factor, std::int64_t plus) {
        return static_cast<int>(std::min<std::int64_t>(t * factor / 100 + plus, INT_MAX));
    };
    const bool slow = baudIndex <= 1;
    if (mode == TimeoutMode::Normal) {
        return slow ? ReadTimeouts{scaled(180, 0), scaled(60, 0), scaled(1200, 1)}
                    : ReadTimeouts{scaled(60, 0), scaled(20, 0), scaled(400, 1)};
    }
    return slow ? ReadTimeouts{scaled(60, 0), scaled(20, 0), scaled(600, 1)}
                : ReadTimeouts{scaled(20, 0), scaled(6, 0), scaled(200, 1)};
}

SerialLink::SerialLink(SerialPort& port, Clock& clock, const AppOptions& options)
    : port_(port), clock_(clock), options_(options) {}

std::string SerialLink::device() const {
    if (!deviceOverride_.empty()) return deviceOverride_;
    if (options_.comPort > 7) return {};
    return deviceForPort(options_.comPort, portMap_);
}

void SerialLink::openPort() {
    port_.close();
    openFailure_.clear();
    const std::string device = this->device();
    if (device.empty()) return;
    int idx = baudIndex();
    int baud = idx >= 0 && idx < static_cast<int>(baudRateValues.size())
                   ? baudRateValues[static_cast<std::size_t>(idx)]
                   : baudRateValues[3];
    if (!port_.open(device, baud)) {
        deniedDevice_ = port_.accessDenied() ? device : std::string{};
        const std::string reason = port_.error();
        // Outside text (a path, the system's reason): made printable once,
        // for the message box and standard error alike.
        openFailure_ = printableText(reason.empty() ? device : device + ": " + reason);
        // Standard error hears it once until it changes, since every failed
        // command retries the open.
        if (openFailure_ != reportedOpenError_)
            std::fprintf(stderr, "rfv520: cannot open %s\n", openFailure_.c_str());
        reportedOpenError_ = openFailure_;
        return;
    }
    reportedOpenError_.clear();
    deniedDevice_.clear();
    setReadTimeouts(TimeoutMode::Normal);
}

void SerialLink::closePort() {
    port_.close();
}

bool SerialLink::isOpen() const {
    return port_.isOpen();
}

void SerialLink::setTransmitText(std::string_view text) {
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(kTransmitBufferSize - 1));
    std::memcpy(transmit_.data(), text.data(), n);
    transmit_[n] = '\0';
}

std::string_view SerialLink::transmitText() const {
    return std::string_view(transmit_.data(), std::strlen(transmit_.data()));
}

void SerialLink::discardInput() {
    port_.discardInput();
}

int SerialLink::writeTransmitBuffer() {
    // The program is ending: nothing more is asked, so nothing is waited for.
    if (stopRequested()) {
        setReplyText(kReadError);
        return 0;
    }
    // Pause capture has collected a capture's COMP already.
    discardInput();
    std::string_view text = transmitText();
    int written = port_.write(reinterpret_cast<const std::uint8_t*>(text.data()),
                              static_cast<int>(text.size()));
    if (written > 0) return written;
    setReplyText(kWriteError);
    return 0;
}

bool LineReplyEnd::complete(std::span<const std::uint8_t> reply) {
    const std::size_t n = reply.size();
    return n >= 2 && reply[n - 2] == '\r' && reply[n - 1] == '\n';
}

namespace {
// Asks the reply's end after every piece of one request.
class ReplyDone final : public ReadDone {
public:
    ReplyDone(ReplyEnd& end, const std::uint8_t* reply, int before)
        : end_(end), reply_(reply), before_(before) {}
    bool enough(int got) override {
        return end_.complete({reply_, static_cast<std::size_t>(before_ + got)});
    }

private:
    ReplyEnd& end_;
    const std::uint8_t* reply_;
    int before_;
};
}  // namespace

void SerialLink::readReply() {
    readReply(nullptr);
}

void SerialLink::readReply(ReplyEnd& end) {
    readReply(&end);
}

void SerialLink::readReply(ReplyEnd* end) {
    const int chunk = baudIndex() <= 2 ? 64 : 256;
    if (end) end->restart();
    replyLength_ = 0;
    bool complete = false;
    for (;;) {
        int want = std::min(chunk, kReplyCapacity - replyLength_);
        if (want <= 0) break;  // full
        std::uint8_t* into = reply_.data() + replyLength_;
        int got = 0;
        if (end) {
            ReplyDone done(*end, reply_.data(), replyLength_);
            got = std::max(port_.readUntil(into, want, done), 0);
            // Judged again on all that came: a port that cannot ask has not.
            complete = got > 0 && done.enough(got);
        } else {
            got = std::max(port_.read(into, want), 0);
        }
        replyLength_ += got;
        if (complete || got < chunk) break;
        if (stopRequested()) {
            replyLength_ = 0;  // the rest is not waited for: no reply
            break;
        }
    }
    // A full buffer whose reply never ended (a line streaming without its
    // CR LF) holds no reply, however many requests it took.
    if (end && !complete && replyLength_ >= kReplyCapacity) replyLength_ = 0;
    if (replyLength_ == 0) {
        setReplyText(kReadError);
        return;
    }
    // End the text right after what arrived, so no older reply shows through.
    reply_[static_cast<std::size_t>(replyLength_)] = 0;
    if (replyLength_ >= 2 && reply_[replyLength_ - 2] == '\r' && reply_[replyLength_ - 1] == '\n') {
        reply_[replyLength_ - 2] = 0;
        reply_[replyLength_ - 1] = 0;
    }
}

int SerialLink::boundedToReply(const std::uint8_t* destination, int max) const {
    // Reads into the reply buffer never pass its end.
    if (destination >= reply_.data() && destination < reply_.data() + kReplyBufferSize) {
        const int room = static_cast<int>(reply_.data() + kReplyCapacity - destination);
        return std::min(max, room);
    }
    return max;
}

int SerialLink::readRaw(std::uint8_t* destination, int max) {
    max = boundedToReply(destination, max);
    if (max <= 0) return 0;
    int got = port_.read(destination, max);
    return got < 0 ? 0 : got;
}

int SerialLink::readWaiting(std::uint8_t* destination, int max) {
    max = boundedToReply(destination, max);
    if (max <= 0) return 0;
    const int got = port_.readWaiting(destination, max);
    return std::clamp(got, 0, max);
}

int SerialLink::writeRaw(const std::uint8_t* bytes, int n) {
    // The program is ending: no capture is started, nor anything else asked.
    if (n <= 0 || stopRequested()) return 0;
    int written = port_.write(bytes, n);
    return written < 0 ? 0 : written;
}

int SerialLink::writeRaw(std::string_view text) {
    return writeRaw(reinterpret_cast<const std::uint8_t*>(text.data()),
                    static_cast<int>(text.size()));
}

void SerialLink::setReadTimeouts(TimeoutMode mode) {
    timeoutMode_ = mode;
    port_.setTimeouts(computeReadTimeouts(mode, options_.timeout, baudIndex()),
                      WriteTimeouts{2, 30});
}

int SerialLink::probeInstrument() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Replies of a stalled instrument catching up on what it was sent
        // while silent would be read as this answer, cut anywhere. The
        // second try keeps what came since: a slow instrument's late answer
        // to the first.
        if (attempt == 0)
            discardInput();
        else
            busyWait(100);
        writeRaw("\r\n");
        int got = readRaw(reply_.data(), 8);
        // Only the bytes of this read count: an "ERR" left by an earlier
        // reply must not make one stray byte look like an answer.
        std::string_view head(reinterpret_cast<const char*>(reply_.data()),
                              static_cast<std::size_t>(std::min(got, 3)));
        if (got >= 1 && sameStartNoCase(head, "ERR", 3) == 0) return 1;
    }
    return 0;
}

void SerialLink::busyWait(int ms) {
    clock_.sleepMs(ms);
}

std::string_view SerialLink::replyText() const {
    const char* p = reinterpret_cast<const char*>(reply_.data());
    return std::string_view(p, strnlen(p, kReplyBufferSize));
}

void SerialLink::setReplyText(std::string_view text) {
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(kReplyCapacity));
    if (n > 0) std::memcpy(reply_.data(), text.data(), n);
    reply_[n] = 0;
}

int sameStartNoCase(std::string_view a, std::string_view b, int n) {
    for (int i = 0; i < n; ++i)
        if (upper(charAt(a, i)) != upper(charAt(b, i))) return i + 1;
    return 0;
}

int sameStart(std::string_view a, std::string_view b, int n) {
    for (int i = 0; i < n; ++i)
        if (charAt(a, i) != charAt(b, i)) return i + 1;
    return 0;
}

int findText(std::string_view text, std::string_view word) {
    if (auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    auto pos = text.find(word);
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

}  // namespace rfv

#include "output/hard_copy_session.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "model/model_table.h"

namespace rfv {

HardCopySession::HardCopySession(SerialLink& link, MessageSink& messages, const AppOptions& options)
    : link_(link), messages_(messages), options_(options) {}

void HardCopySession::setTimerHandler(TimerHandler h) {
    timerHandler_ = std::move(h);
    if (!timerHandler_) return;
    if (sendTimer_) timerHandler_(SendTimer, kSendDelayMs);
    if (receiveTimer_) timerHandler_(ReceiveTimer, kReceivePeriodMs);
}

void HardCopySession::startTimer(Timer id, int ms) {
    (id == SendTimer ? sendTimer_ : receiveTimer_) = true;
    if (timerHandler_) timerHandler_(id, ms);
}

void HardCopySession::stopTimer(Timer id) {
    bool& running = id == SendTimer ? sendTimer_ : receiveTimer_;
    if (!running) return;
    running = false;
    if (timerHandler_) timerHandler_(id, -1);
}

bool HardCopySession::timerRunning(int id) const {
    return id == SendTimer ? sendTimer_ : id == ReceiveTimer ? receiveTimer_ : false;
}

void HardCopySession::notifyChanged() {
    if (changed_) changed_();
}

void HardCopySession::showConnectionMessage() {
    messages_.messageBox(
        "Please check connection with " + std::string(modelName(options_.model)) + ".",
        "Communication error", MessageIcon::Warning);
}

void HardCopySession::open() {
    image_.clear();
    received_ = 0;
    lineMayHaveMore_ = false;
    waitText_ = true;
    state_ = State::Opened;
    startTimer(SendTimer, kSendDelayMs);
}

void HardCopySession::onTimer(int id) {
    if (id == SendTimer) onSendTimer();
    if (id == ReceiveTimer) onReceiveTimer();
}

void HardCopySession::onSendTimer() {
    stopTimer(SendTimer);
    if (state_ != State::Opened) return;
    link_.setTransmitText("PRT\r\n");
    // Only this write's own result counts, not a "Write error" an earlier
    // command left in the reply buffer.
    if (link_.writeTransmitBuffer() <= 0) {
        state_ = State::Ended;
        waitText_ = false;
        notifyChanged();
        showConnectionMessage();
        return;
    }
    received_ = 0;
    std::memset(link_.replyData(), 0, kReplyBufferSize);
    state_ = State::Receiving;
    lineMayHaveMore_ = true;
    startTimer(ReceiveTimer, kReceivePeriodMs);
}

void HardCopySession::onReceiveTimer() {
    if (state_ != State::Receiving) {
        stopTimer(ReceiveTimer);
        return;
    }
    // Never past the reply buffer, however much the line brings. A tick takes
    // all that came since the last one; the line brings far more than a
    // chunk in a period, and the rest would wait in the kernel's buffers.
    const int room = kReplyCapacity - received_;
    std::uint8_t* into = link_.replyData() + received_;
    int got = room > 0 ? link_.readWaiting(into, room) : 0;
    // Nothing yet: wait for it by the read time-outs, so a silent line ends the transfer.
    if (got <= 0 && room > 0) got = link_.readRaw(into, std::min(kReadChunk, room));
    received_ += std::max(got, 0);
    const DecodedDump dump = decodeScreenDump(
        std::span<const std::uint8_t>(link_.replyData(), static_cast<std::size_t>(received_)));
    image_.setRows(thinScreenRows(dump.screen));
    image_.setStrips(dump.strips);
    if (got <= 0 || dump.complete || received_ >= kReplyCapacity)
        endTransfer(got <= 0 && room > 0, dump.complete);
    else
        notifyChanged();
}

void HardCopySession::endTransfer(bool lineQuiet, bool complete) {
    stopTimer(ReceiveTimer);
    state_ = State::Ended;
    waitText_ = false;
    lineMayHaveMore_ = !lineQuiet && !complete;
    notifyChanged();
    // Bytes that hold no strip (an "ERR", noise) are no answer either.
    if (image_.strips() == 0) showConnectionMessage();
}

void HardCopySession::close() {
    stopTimer(SendTimer);
    stopTimer(ReceiveTimer);
    if (lineMayHaveMore_) drain();
    lineMayHaveMore_ = false;
    state_ = State::Closed;
}

void HardCopySession::drain() {
    std::array<std::uint8_t, kReadChunk> scratch{};
    for (int total = 0; total < kDrainLimit;) {
        const int got = link_.readRaw(scratch.data(), kReadChunk);
        total += std::max(got, 0);
        if (got < kReadChunk) break;  // the line has paused: the rest is over
    }
}

}  // namespace rfv

#pragma once
// The hard copy's exchange with the analyzer: "PRT" 10 ms after the window
// opens, then every 200 ms a read of all that has arrived and a redraw of
// everything received so far, until the line falls silent, the whole screen
// is in or the reply buffer is full. The window that hosts it runs its two timers and shows
// the picture and the wait text.
#include <functional>

#include "link/serial_link.h"
#include "link/ui_seams.h"
#include "model/settings.h"
#include "output/hard_copy_image.h"

namespace rfv {

class HardCopySession {
public:
    enum Timer : int { SendTimer = 10, ReceiveTimer = 20 };
    static constexpr int kSendDelayMs = 10;
    static constexpr int kReceivePeriodMs = 200;
    static constexpr int kReadChunk = 128;
    // A line that never falls quiet still lets the window close.
    static constexpr int kDrainLimit = kReplyBufferSize;

    // Asked to start (periodMs > 0) or stop (-1) one of its timers.
    using TimerHandler = std::function<void(int id, int periodMs)>;

    HardCopySession(SerialLink& link, MessageSink& messages, const AppOptions& options);

    // A new handler is told at once of the timers already running.
    void setTimerHandler(TimerHandler h);
    // Called whenever the picture or the wait text changed: repaint now.
    void setChangedHandler(std::function<void()> h) { changed_ = std::move(h); }

    // The window's initialisation: a white picture, the wait text, timer 10.
    void open();
    void onTimer(int id);
    void onSendTimer();
    void onReceiveTimer();
    // The window has gone: what the analyzer still sends is read and
    // dropped until the line is quiet, so it cannot answer later commands.
    void close();

    bool timerRunning(int id) const;
    bool waitTextShown() const { return waitText_; }
    const HardCopyImage& image() const { return image_; }
    int bytesReceived() const { return received_; }
    int stripsReceived() const { return image_.strips(); }
    bool receiving() const { return state_ == State::Receiving; }

private:
    enum class State { Closed, Opened, Receiving, Ended };
    void startTimer(Timer id, int ms);
    void stopTimer(Timer id);
    void endTransfer(bool lineQuiet, bool complete);
    void showConnectionMessage();
    void notifyChanged();
    void drain();

    SerialLink& link_;
    MessageSink& messages_;
    const AppOptions& options_;
    TimerHandler timerHandler_;
    std::function<void()> changed_;
    HardCopyImage image_;
    State state_ = State::Closed;
    bool sendTimer_ = false, receiveTimer_ = false;
    bool waitText_ = false;
    bool lineMayHaveMore_ = false;
    int received_ = 0;  // L: bytes in the reply buffer since "PRT"
};

}  // namespace rfv

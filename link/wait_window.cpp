/*
 * Runs a wait as a small state machine. open() picks the form from the shared mode integer; the
 * auto-tune form then reads the link on each tick() until "OK" arrives, the ticks run out or
 * cancel() ends it, while the progress form moves only as its owner calls the setters. Each setter
 * stores its value before calling the changed handler, so a repaint from there sees the new state.
 */
#include "link/wait_window.h"

#include "model/model_table.h"

namespace rfv {

WaitWindow::WaitWindow(SerialLink& link, const AppOptions& options, int& numberDialogMode)
    : link_(link), options_(options), numberDialogMode_(numberDialogMode) {}

void WaitWindow::open() {
    ticks_ = 0;
    result_ = Result::Open;
    // A new request per opening: a stop asked of an earlier run, which copied states may still
    // hold, does not carry over.
    stop_ = std::make_shared<StopRequest>();
    if (numberDialogMode_ == 0) {
        form_ = Form::AutoTune;
        setMessage("Auto Tuning...\r\nPlease wait...");
        timerRunning_ = true;
    } else {
        form_ = Form::Progress;
        timerRunning_ = false;
    }
}

WaitWindowState WaitWindow::state() const {
    return {form_ == Form::AutoTune,
            caption_,
            message_,
            cancelVisible(),
            progressVisible(),
            minimum_,
            maximum_,
            position_,
            form_ == Form::Progress && stoppable_ ? stop_ : nullptr};
}

void WaitWindow::setMessage(std::string text) {
    message_ = std::move(text);
    if (changed_) changed_();
}

void WaitWindow::setCaption(std::string text) {
    caption_ = std::move(text);
    if (changed_) changed_();
}

void WaitWindow::setProgressRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    if (changed_) changed_();
}

void WaitWindow::setProgressPosition(int pos) {
    position_ = pos;
    if (changed_) changed_();
}

void WaitWindow::tick() {
    if (!timerRunning_ || result_ != Result::Open) return;
    // Ticks 1 to 60 poll the link and the 61st gives up, about 30 s at 500 ms each.
    if (++ticks_ > kMaxTicks) {
        timerRunning_ = false;
        setMessage("Please check connection with " + std::string(modelName(options_.model)) + ".");
        // The message goes out first because this blocks for a second. A time-out ends with Ok
        // too; only cancel() gives Cancel.
        link_.clock().sleepMs(1000);
        result_ = Result::Ok;
        return;
    }
    int got = link_.readRaw(link_.replyData(), 8);
    if (got >= 1) {
        std::string_view head(reinterpret_cast<const char*>(link_.replyData()),
                              static_cast<std::size_t>(got));
        if (sameStartNoCase(head, "OK", 2) == 0) {
            timerRunning_ = false;
            setMessage("Transferring...\r\nPlease wait...");
            result_ = Result::Ok;
        }
    }
}

void WaitWindow::cancel() {
    if (form_ == Form::Progress) {
        // The form stays open: the owner has to notice the request and close it.
        if (stoppable_) stop_->request();
        return;
    }
    timerRunning_ = false;
    // Writes to the integer the window was given by reference, so an open() that finds it
    // unchanged takes the progress form.
    numberDialogMode_ = 1;
    result_ = Result::Cancel;
}

}  // namespace rfv

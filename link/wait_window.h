#pragma once
// The wait window's rules: the modal auto-tune form that polls for the end of
// tuning, and the modeless progress form its owner drives. The desktop only
// displays this state and calls tick() from its 500 ms timer.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "link/serial_link.h"
#include "link/stop_request.h"

namespace rfv {

// What a wait window shows, as a value a window can keep.
struct WaitWindowState {
    bool autoTune = true;  // the auto-tune form; otherwise the progress form
    std::string caption;
    std::string message;
    bool cancelVisible = true;
    bool progressVisible = false;
    int minimum = 0, maximum = 100, position = 0;
    // Where a stoppable progress form's Cancel goes; shared by every copy.
    std::shared_ptr<StopRequest> stop;
    bool operator==(const WaitWindowState&) const = default;
};

class WaitWindow {
public:
    enum class Form { AutoTune, Progress };
    enum class Result { Open, Ok, Cancel };
    static constexpr int kTickMs = 500;
    static constexpr int kMaxTicks = 60;

    WaitWindow(SerialLink& link, const AppOptions& options, int& numberDialogMode);

    // Chooses the form from numberDialogMode: 0 auto-tune, anything else progress.
    void open();
    // Timer 0 of the auto-tune form.
    void tick();
    // The auto-tune form ends with Cancel; a stoppable progress form asks its
    // owner to stop after the step in progress.
    void cancel();

    // A progress form whose owner can stop: it shows Cancel. Set before it opens.
    void setStoppable(bool stoppable) { stoppable_ = stoppable; }
    bool stopRequested() const { return stop_->requested(); }

    Form form() const { return form_; }
    Result result() const { return result_; }
    bool timerRunning() const { return timerRunning_; }
    bool cancelVisible() const { return form_ == Form::AutoTune || stoppable_; }
    bool progressVisible() const { return form_ == Form::Progress; }
    int ticks() const { return ticks_; }

    const std::string& message() const { return message_; }
    void setMessage(std::string text);
    const std::string& caption() const { return caption_; }
    void setCaption(std::string text);
    void setProgressRange(int minimum, int maximum);
    void setProgressPosition(int pos);
    int progressMinimum() const { return minimum_; }
    int progressMaximum() const { return maximum_; }
    int progressPosition() const { return position_; }
    WaitWindowState state() const;

    // Called whenever the message, caption or progress changes, so the window
    // can repaint before a blocking wait.
    void setChangedHandler(std::function<void()> f) { changed_ = std::move(f); }

private:
    SerialLink& link_;
    const AppOptions& options_;
    int& numberDialogMode_;
    Form form_ = Form::AutoTune;
    Result result_ = Result::Open;
    bool timerRunning_ = false;
    int ticks_ = 0;
    bool stoppable_ = false;
    std::shared_ptr<StopRequest> stop_ = std::make_shared<StopRequest>();
    std::string message_ = "Message";
    std::string caption_;
    int minimum_ = 0, maximum_ = 100, position_ = 0;
    std::function<void()> changed_;
};

// Shows a wait window. The desktop runs a dialog with a 500 ms timer; tests
// tick it themselves.
class WaitWindowHost {
public:
    virtual ~WaitWindowHost() = default;
    // The auto-tune form, modal: opens the window and returns once it has its
    // result. A window that opens in the progress form is not shown here.
    virtual void runModal(WaitWindow& window) = 0;
    // The progress form, modeless: opens the window and shows it until
    // closeModeless; it follows every change its owner makes meanwhile.
    virtual void showModeless(WaitWindow& window) = 0;
    virtual void closeModeless(WaitWindow& window) = 0;
};

}  // namespace rfv

#pragma once
// The whole program around one main view: the serial port, the Qt seams, the
// settings file, the main frame. main() and the end-to-end tests build it.
#include <memory>
#include <string>

#include "app/rfv520_view.h"
#include "app/settings_file_store.h"
#include "desktop/main_frame.h"
#include "desktop/qt_seams.h"
#include "desktop/view_events_adapter.h"
#include "link/clock.h"
#include "link/posix_serial_port.h"

namespace rfv {

struct ProgramOptions {
    std::string programFolder;  // holds RFV520.ini
    std::string device;         // replaces the COM setting when not empty
    int baudIndex = -1;         // replaces the baud setting when not -1
};

class Program {
public:
    explicit Program(const ProgramOptions& options);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the window; the start-up exchange runs once it is painted.
    void start();
    // True once the start-up exchange has returned.
    bool started() const { return started_; }
    // Ends the view if the window has not done so (writes the settings).
    void finish();
    // 1 when the settings could not be written at the end, else 0.
    int exitStatus() const { return view_->settingsWriteFailure().empty() ? 0 : 1; }

    CMainFrame& frame() { return *frame_; }
    CRFV520View& view() { return *view_; }
    ViewContext& context() { return view_->context(); }

private:
    void endView();

    PosixSerialPort port_;
    SteadyClock clock_;
    QtDialogs dialogs_;
    QtBusyCursor busyCursor_;
    QtMainWindow mainWindow_;
    SettingsFileStore settingsStore_;
    std::unique_ptr<QtTimers> timers_;
    std::unique_ptr<CRFV520View> view_;
    std::unique_ptr<ViewEventsAdapter> events_;
    std::unique_ptr<CMainFrame> frame_;
    bool alive_ = false;
    bool started_ = false;
};

}  // namespace rfv

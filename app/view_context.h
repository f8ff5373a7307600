#pragma once
// Everything the main view's parts share for the whole run: the records, the
// form and graph models, and the seams to the desktop and the instrument.
#include <functional>

#include "link/command_sender.h"
#include "link/serial_devices.h"
#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/menu_model.h"
#include "app/settings_store.h"
#include "app/status_model.h"
#include "app/timers.h"
#include "display/graph_control.h"
#include "display/live_trace.h"
#include "display/trace_set.h"
#include "display/zoom_state.h"
#include "history/utc_time.h"
#include "link/clock.h"
#include "link/command_id.h"
#include "link/serial_link.h"
#include "link/serial_port.h"
#include "model/control_ids.h"
#include "model/form_model.h"
#include "model/settings.h"
#include "model/user_correction.h"

namespace rfv {

// The outside world of the view; every reference must outlive the view.
struct ViewSeams {
    SerialPort& port;
    Clock& clock;
    Dialogs& dialogs;
    Timers& timers;
    MainWindow& mainWindow;
    BusyCursor& busyCursor;
    SettingsStore& settingsStore;
};

// Display and application state that the preset resets.
struct DisplayState {
    int smallLayout = 0;
    int settingsFileAvailable = 1;
    ZoomState zoom;
    int selectedMarker = 1;
    // The range the last memory save was given, offered by the next one.
    int memoryStartNumber = 0;
    int memoryEndNumber = 99;
    bool startPhase = true;  // window layout still starting up
    // While the Setup sheet is up the acquisition timers skip their cycles.
    bool setupSheetOpen = false;
    // 0 opens the wait window in its auto-tune form (the memory dialog sets it too).
    int numberDialogMode = 0;
};

// The reference level converted to the trace unit's top-edge level.
using ReferenceConversion = std::function<double(int referenceLevel)>;

// The seams are reached as the context's own members (ctx.timers, ctx.dialogs).
struct ViewContext : ViewSeams {
    explicit ViewContext(const ViewSeams& s) : ViewSeams(s), link(s.port, s.clock, options) {}
    ViewContext(const ViewContext&) = delete;
    ViewContext& operator=(const ViewContext&) = delete;

    AnalyzerSettings settings;
    AppOptions options;
    LinkState linkState;
    SerialLink link;  // after options: it keeps a reference to them
    LiveRecord liveTrace;
    TraceSet traces;
    DisplayState display;
    FormModel form;
    GraphControl graph;
    MenuModel menu;
    StatusModel status;
    // Rebuilt from efUserData and mfUserData; read by the field-strength units.
    UserCorrectionTables userTables;

    // Set by whoever builds the command protocol on this context.
    CommandSender* commands = nullptr;
    // Set where the port's input can be watched; without it the poll's tick
    // takes up a completion.
    PortInputWatch* inputWatch = nullptr;
    // The serial devices present; set by the program, none in most tests.
    SerialDevices* serialDevices = nullptr;
    // The program file's folder, where README.txt is; set by the program.
    std::string programFolder;
    // dBm: the reference level is the top edge. The level-units code replaces it.
    ReferenceConversion referenceForSettings = [](int level) { return double(level); };
    // The time a sweep is kept with (UTC, ms); tests set their own.
    std::function<std::int64_t()> utcNowMs = systemUtcNowMs;

    // 0 when no command layer is attached (nothing can be sent).
    int sendCommand(int id) { return commands ? commands->sendCommand(id) : 0; }
    void showConnectionError() {
        if (commands) commands->showConnectionError();
    }
    // MEASRES into the Result field. A failed exchange puts no reply text
    // there (a link's error text or a refusal is no result): the field keeps
    // the last result, or is emptied where that one no longer applies.
    enum class StaleResult { Keep, Clear };
    bool readMeasurementResult(StaleResult stale) {
        if (sendCommand(cmd::ReadMeasurementResult) == 1) {
            form.setText(ResultEdit, link.replyText());
            return true;
        }
        if (stale == StaleResult::Clear) form.setText(ResultEdit, "");
        return false;
    }
    // Commands that need the large window say so in the small one.
    bool refusedInSmallLayout() {
        if (!display.smallLayout) return false;
        dialogs.messageBox("When a window is small it is not able to use it.", "",
                           MessageIcon::Warning);
        return true;
    }
};

}  // namespace rfv

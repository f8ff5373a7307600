#pragma once
// Message boxes and file choosers the view asks for. The desktop shows Qt
// dialogs; tests script the answers and record what was shown.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/hard_copy_dialog.h"
#include "app/scan_export_dialog.h"
#include "app/setup_sheet.h"
#include "app/small_dialogs.h"
#include "app/view_dialogs.h"
#include "display/colour_editor.h"
#include "display/marker_conversion.h"
#include "display/trace_selection.h"
#include "files/save_number.h"
#include "limits/limit_lines_dialog.h"
#include "link/ui_seams.h"
#include "link/wait_window.h"
#include "output/picture.h"
#include "output/print_layout.h"
#include "measure/measuring_function_choice.h"

namespace rfv {

// One filter of a file chooser: "Data file (*.dat)" with the patterns "*.dat".
struct FileFilter {
    std::string description;
    std::string patterns;  // ";"-separated, e.g. "*.txt;*.csv"
    bool operator==(const FileFilter&) const = default;
};

struct FileChooserRequest {
    std::vector<FileFilter> filters;
    std::string defaultExtension;  // without the dot, added when the name has none
    std::string initialName;
    bool confirmOverwrite = true;  // a save asks before it replaces a file
};

struct PrintJob {
    std::string documentName;  // UTF-8
    bool operator==(const PrintJob&) const = default;
};

class Dialogs : public MessageSink, public WaitWindowHost {
public:
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> openFile(const FileChooserRequest& request) = 0;
    virtual std::optional<std::string> saveFile(const FileChooserRequest& request) = 0;
    // Dialog 140 "Marker Conversion": shows the rules' radio texts and check,
    // leaves the user's check in them, and tells whether OK closed it.
    virtual bool markerConversion(MarkerConversion& dialog) = 0;
    // Dialog 146: shows the number rules and hands them what the user typed;
    // true when OK closed it (the rules accepted the numbers).
    virtual bool saveNumber(Csavenumber& dialog) = 0;
    // Dialog 133 "Measuring Function": shows the rules' radios (checked,
    // enabled), leaves the user's check in them, and tells whether OK closed it.
    virtual bool measuringFunction(MeasuringFunctionChoice& dialog) = 0;
    // Dialog 141 "Trace Select": shows the rules' radio and "View" checks; on
    // OK leaves the user's checks in them (the caller then accepts them) and
    // tells whether OK closed it.
    virtual bool traceSelect(TraceSelection& dialog) = 0;
    // Dialog 152, modal: runs the session's timers and shows its picture
    // until the window closes. The session is open when it comes.
    virtual void hardCopy(HardCopyDialog& dialog) = 0;
    // The system's print dialog, then the picture on one page, one copy,
    // scaled to fit (placeOnPage).
    virtual PrintOutcome printPicture(const Image24& picture, const PrintJob& job) = 0;
    // The Setup property sheet: the user's choices go into the rules, Apply
    // stores them there; tells whether OK closed it (the caller then stores
    // them).
    virtual bool setupSheet(SetupSheet& sheet) = 0;
    // Dialog 147 "Color edit": the chosen colours go into the rules; tells
    // whether OK closed it.
    virtual bool colourEditor(ColourEditor& editor) = 0;
    // The About box and the Help dialog, until the user closes them.
    virtual void about(const AboutTexts& texts) = 0;
    virtual void help(const HelpContents& text) = 0;
    // The View menu's dialogs and the replay window's Export Range: the
    // user's entries go into the rules, and each tells whether OK closed it
    // (the rules accepted the entries). A window that has no form for them
    // yet answers Cancel.
    virtual bool averageCount(AverageCountDialog&) { return false; }
    virtual bool waterfallSettings(WaterfallSettingsDialog&) { return false; }
    virtual bool storeHold(StoreHoldDialog&) { return false; }
    virtual bool exportRange(ExportRangeDialog&) { return false; }
    // The Limit Lines dialog: shows the rules' two sides and hands them what
    // the user typed, imports and exports through them; true when OK closed
    // it (confirm() gave no message). A front end without this dialog
    // answers Cancel.
    virtual bool limitLines(LimitLinesDialog& /*dialog*/) { return false; }
    // The scan export dialog: the source chosen goes into the rules; true
    // when OK closed it (confirm() gave no message) or the user asked to
    // open a recording (recordingAsked()). Cancel where there is no form.
    virtual bool scanExport(ScanExportDialog& /*dialog*/) { return false; }
};

// A shown message, as tests see it.
struct ShownMessage {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::Information;
    bool operator==(const ShownMessage&) const = default;
};

// A Marker Conversion dialog as it opened.
struct ShownConversion {
    std::string logarithmicText;
    std::string linearText;
    bool linearChecked = false;
    bool operator==(const ShownConversion&) const = default;
};

// A number dialog 146 as it opened.
struct ShownNumberDialog {
    std::string caption;
    std::string startText, endText;
    bool endNumberShown = true;
    bool partsShown = false;
    bool traceChecked = false;
    bool operator==(const ShownNumberDialog&) const = default;
};

// The progress form after one change its owner made.
struct ProgressStep {
    std::string caption, message;
    int minimum = 0, maximum = 0, position = 0;
    bool operator==(const ProgressStep&) const = default;
};

// What the user does in dialog 146: types the numbers, sets the check boxes
// and presses OK. Each attempt the rules refuse shows their message, and each
// their question is answered No for, leaves the dialog open for the next
// attempt; no attempt left presses Cancel.
struct NumberDialogAttempt {
    std::string start, end;
    bool trace = true;
    bool param = false;
    bool yes = true;  // the answer to the rules' question, if they ask one
};

// Records every message; file choosers and the dialogs answer from queues
// (empty: cancelled).
// A Measuring Function dialog as it opened.
struct ShownMeasuringFunction {
    int checked = 0;  // the checked radio, 0 for none
    std::vector<int> disabled;
    bool operator==(const ShownMeasuringFunction&) const = default;
};

// A Trace Select dialog as it opened, and what a scripted user checks there.
struct TraceChecks {
    int trace = 0;                               // the checked radio, 0 for none
    std::array<bool, kStoredTraces + 1> view{};  // [1..10]: the "View" boxes
    bool operator==(const TraceChecks&) const = default;
};

// Records every message; file choosers and the modal dialogs answer from
// queues (empty: cancelled).
class RecordingDialogs final : public Dialogs {
public:
    void messageBox(const std::string& text, const std::string& caption,
                    MessageIcon icon) override {
        messages.push_back({text, caption, icon});
    }
    std::optional<std::string> openFile(const FileChooserRequest& request) override {
        openRequests.push_back(request);
        return take(openAnswers);
    }
    std::optional<std::string> saveFile(const FileChooserRequest& request) override {
        saveRequests.push_back(request);
        return take(saveAnswers);
    }
    // An answer checks the linear radio (true) or the logarithmic one (false)
    // and presses OK; nothing presses Cancel.
    bool markerConversion(MarkerConversion& dialog) override {
        conversionsShown.push_back({std::string(dialog.logarithmicText()),
                                    std::string(dialog.linearText()), dialog.linearChecked()});
        if (conversionAnswers.empty()) return false;
        const std::optional<bool> answer = conversionAnswers.front();
        conversionAnswers.erase(conversionAnswers.begin());
        if (!answer) return false;
        dialog.checkLinear(*answer);
        return true;
    }

    bool saveNumber(Csavenumber& dialog) override {
        numberDialogsShown.push_back({std::string(dialog.caption()), dialog.startText(),
                                      dialog.endText(), dialog.endNumberShown(),
                                      dialog.partsShown(), dialog.traceChecked()});
        std::vector<NumberDialogAttempt> attempts;
        if (!numberAnswers.empty()) {
            attempts = std::move(numberAnswers.front());
            numberAnswers.erase(numberAnswers.begin());
        }
        for (const NumberDialogAttempt& a : attempts) {
            dialog.setStartText(a.start);
            dialog.setEndText(a.end);
            dialog.checkTrace(a.trace);
            dialog.checkParam(a.param);
            const std::optional<std::string> refused = dialog.confirm();
            if (refused) {
                messages.push_back({*refused, "", MessageIcon::Warning});
                continue;
            }
            const std::optional<std::string> question = dialog.question();
            if (question) numberQuestions.push_back(*question);
            if (!question || a.yes) return true;
        }
        return false;
    }
    // An answer checks that radio and presses OK (a disabled one stays
    // unchecked, as a click on it would); nothing presses Cancel.
    bool measuringFunction(MeasuringFunctionChoice& dialog) override {
        ShownMeasuringFunction shown;
        for (const auto& r : MeasuringFunctionChoice::radios()) {
            if (dialog.checked(r.id)) shown.checked = r.id;
            if (!dialog.enabled(r.id)) shown.disabled.push_back(r.id);
        }
        functionsShown.push_back(shown);
        if (functionAnswers.empty()) return false;
        const std::optional<int> answer = functionAnswers.front();
        functionAnswers.erase(functionAnswers.begin());
        if (!answer) return false;
        dialog.check(*answer);
        return true;
    }

    bool traceSelect(TraceSelection& dialog) override {
        TraceChecks shown{dialog.checkedTrace(), {}};
        for (int k = 1; k <= kStoredTraces; ++k)
            shown.view[static_cast<std::size_t>(k)] = dialog.viewChecked(k);
        traceSelectionsShown.push_back(shown);
        if (traceSelectAnswers.empty()) return false;
        const std::optional<TraceChecks> answer = traceSelectAnswers.front();
        traceSelectAnswers.erase(traceSelectAnswers.begin());
        if (!answer) return false;
        dialog.checkTrace(answer->trace);
        for (int k = 1; k <= kStoredTraces; ++k)
            dialog.setViewChecked(k, answer->view[static_cast<std::size_t>(k)]);
        return true;
    }

    // An answer works on the rules as a user would and tells whether OK closed it.
    bool setupSheet(SetupSheet& sheet) override {
        ++setupSheetsShown;
        if (onSetupSheet) onSetupSheet();
        return answer(setupAnswers, sheet);
    }
    bool colourEditor(ColourEditor& editor) override {
        ++colourEditorsShown;
        return answer(colourAnswers, editor);
    }
    bool limitLines(LimitLinesDialog& dialog) override {
        ++limitLinesShown;
        return answer(limitLinesAnswers, dialog);
    }
    bool scanExport(ScanExportDialog& dialog) override {
        scanExportsShown.push_back(dialog);
        return answer(scanExportAnswers, dialog);
    }
    void about(const AboutTexts& texts) override { aboutShown.push_back(texts); }
    void help(const HelpContents& text) override { helpShown.push_back(text); }
    bool averageCount(AverageCountDialog& d) override { return answer(averageCountAnswers, d); }
    bool waterfallSettings(WaterfallSettingsDialog& d) override {
        return answer(waterfallAnswers, d);
    }
    bool storeHold(StoreHoldDialog& d) override { return answer(storeHoldAnswers, d); }
    bool exportRange(ExportRangeDialog& d) override { return answer(exportRangeAnswers, d); }

    // Ticks the window as its timer would: until it ends, or cancels after
    // cancelAfterTicks ticks when that is set.
    void runModal(WaitWindow& window) override {
        ++waitWindowsShown;
        for (int t = 0;
             window.result() == WaitWindow::Result::Open && t <= WaitWindow::kMaxTicks + 1; ++t) {
            if (cancelAfterTicks >= 0 && t == cancelAfterTicks) {
                window.cancel();
                break;
            }
            window.tick();
        }
        lastWaitMessage = window.message();
    }
    void showModeless(WaitWindow& window) override {
        window.open();
        progressWindows.push_back(&window);
        progressCancelShown.push_back(window.cancelVisible());
        window.setChangedHandler([this, &window] {
            progressSteps.push_back({window.caption(), window.message(), window.progressMinimum(),
                                     window.progressMaximum(), window.progressPosition()});
        });
    }
    void closeModeless(WaitWindow& window) override {
        window.setChangedHandler({});
        std::erase(progressWindows, &window);
        ++progressWindowsClosed;
    }

    // Fires the session's timers as the window would, calling duringHardCopy
    // before each, until both have stopped or hardCopyCloseAfterTicks have
    // fired; then gives the window the commands in hardCopyCommands.
    void hardCopy(HardCopyDialog& dialog) override {
        ++hardCopiesShown;
        HardCopySession& s = dialog.session();
        constexpr int kTickLimit = kReplyBufferSize;  // more than any transfer takes
        for (int t = 0; t < kTickLimit && t != hardCopyCloseAfterTicks; ++t) {
            const bool send = s.timerRunning(HardCopySession::SendTimer);
            if (!send && !s.timerRunning(HardCopySession::ReceiveTimer)) break;
            if (duringHardCopy) duringHardCopy(t);
            s.onTimer(send ? HardCopySession::SendTimer : HardCopySession::ReceiveTimer);
        }
        lastHardCopy = s.image();
        lastHardCopyStrips = s.stripsReceived();
        for (int id : hardCopyCommands) dialog.onCommand(id, hardCopyWindow);
    }
    PrintOutcome printPicture(const Image24& picture, const PrintJob& job) override {
        printed.push_back({picture, job});
        return printOutcome;
    }

    std::vector<ShownMessage> messages;
    int waitWindowsShown = 0;
    std::vector<WaitWindow*> progressWindows;  // shown and not yet closed
    std::vector<bool> progressCancelShown;     // each progress window as it opened
    int progressWindowsClosed = 0;
    std::vector<ProgressStep> progressSteps;
    int cancelAfterTicks = -1;
    std::string lastWaitMessage;
    std::vector<FileChooserRequest> openRequests, saveRequests;
    std::vector<std::optional<std::string>> openAnswers, saveAnswers;
    std::vector<ShownConversion> conversionsShown;
    std::vector<std::optional<bool>> conversionAnswers;
    std::vector<ShownNumberDialog> numberDialogsShown;
    std::vector<std::vector<NumberDialogAttempt>> numberAnswers;
    std::vector<std::string> numberQuestions;  // asked after an attempt's OK
    std::vector<ShownMeasuringFunction> functionsShown;
    std::vector<std::optional<int>> functionAnswers;
    std::vector<TraceChecks> traceSelectionsShown;
    std::vector<std::optional<TraceChecks>> traceSelectAnswers;
    int hardCopiesShown = 0;
    std::function<void(int tick)> duringHardCopy;
    int hardCopyCloseAfterTicks = -1;
    HardCopyImage lastHardCopy;  // the picture when the window closed
    int lastHardCopyStrips = 0;
    std::vector<int> hardCopyCommands;
    RecordingHardCopyWindow hardCopyWindow;
    struct PrintRequest {
        Image24 picture;
        PrintJob job;
    };
    std::vector<PrintRequest> printed;
    PrintOutcome printOutcome = PrintOutcome::Cancelled;
    int setupSheetsShown = 0;
    std::function<void()> onSetupSheet;  // runs while the sheet is up
    std::vector<std::function<bool(SetupSheet&)>> setupAnswers;
    int colourEditorsShown = 0;
    std::vector<std::function<bool(ColourEditor&)>> colourAnswers;
    int limitLinesShown = 0;
    std::vector<std::function<bool(LimitLinesDialog&)>> limitLinesAnswers;
    std::vector<ScanExportDialog> scanExportsShown;  // each as it opened
    std::vector<std::function<bool(ScanExportDialog&)>> scanExportAnswers;
    std::vector<AboutTexts> aboutShown;
    std::vector<HelpContents> helpShown;
    // Each answer works on the rules as a user would and tells whether OK
    // closed the dialog; none left presses Cancel.
    std::vector<std::function<bool(AverageCountDialog&)>> averageCountAnswers;
    std::vector<std::function<bool(WaterfallSettingsDialog&)>> waterfallAnswers;
    std::vector<std::function<bool(StoreHoldDialog&)>> storeHoldAnswers;
    std::vector<std::function<bool(ExportRangeDialog&)>> exportRangeAnswers;

private:
    template <class Rules>
    static bool answer(std::vector<std::function<bool(Rules&)>>& q, Rules& rules) {
        if (q.empty()) return false;
        auto a = std::move(q.front());
        q.erase(q.begin());
        return a ? a(rules) : false;
    }
    static std::optional<std::string> take(std::vector<std::optional<std::string>>& q) {
        if (q.empty()) return std::nullopt;
        auto a = q.front();
        q.erase(q.begin());
        return a;
    }
};

}  // namespace rfv

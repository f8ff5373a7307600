#pragma once
// A main view on the real command protocol over an in-memory line: what the
// instrument is sent comes back as lines, so a test reads as a transcript.
// The view has started against an attached instrument that answers "OK" to
// anything not scripted, the start-up timer has fired, and the line log is
// empty.
#include <sstream>
#include <string>
#include <vector>

#include "app/menu_ids.h"
#include "model/control_ids.h"
#include "tests/app/view_harness.h"

namespace rfv::test {

// Counts the calls of the operations of other parts; they still run.
class WatchedView : public CRFV520View {
public:
    using CRFV520View::CRFV520View;
    void refreshEdgeLabels() override {
        ++edgeLabelRefreshes;
        CRFV520View::refreshEdgeLabels();
    }
    void placePeakZoneCursors() override {
        ++zoneCursorPlacements;
        CRFV520View::placePeakZoneCursors();
    }
    int findPeak(int r) override {
        peakSearches.push_back(r);
        return peakAt;
    }
    int peakAt = -1;  // graph X of the highest peak, -1 for none
    std::vector<int> peakSearches;
    int edgeLabelRefreshes = 0;
    int zoneCursorPlacements = 0;
};

struct TranscriptView {
    explicit TranscriptView(int model = 0, std::function<void(AnalyzerSettings&)> stored = {})
        : view(ViewSeams{port, clock, dialogs, timers, window, busy, store}), ctx(view.context()) {
        port.attached = true;
        port.replyToOthers = "OK\r\n";
        port.onWrite = [this](const std::string& line) { rememberSetting(line); };
        // The instrument's own band settings after its preset.
        for (auto [query, value] : {std::pair{"CPCNTR?", "1.0000G"},
                                    {"CPWIDTH?", "1.0000M"},
                                    {"ACPOFS?", "5.0000M"},
                                    {"ACPCHBW?", "1.0000M"},
                                    {"ACPREF?", "1.0000G"},
                                    {"ACPREFBW?", "1.0000M"},
                                    {"OBWRATIO?", "99.0000"},
                                    {"OBWDB?", "25.0000"},
                                    {"FREQ?", "1.0000G"}})
            answer(query, value);
        store.onRead = [model, stored](AnalyzerSettings& s, AppOptions& o) {
            o.startSetup = 1;
            o.model = model;
            if (stored) stored(s);
        };
        view.firstUpdate();
        view.onTimer(static_cast<int>(ViewTimer::Startup));
        wire();
        clock.forgetSleeps();
    }

    // The lines sent since the last call, without their CR LF; a bare line
    // end (the capture handshake) reads "".
    std::vector<std::string> wire() {
        std::vector<std::string> lines;
        std::string::size_type at = 0, end;
        while ((end = port.written.find("\r\n", at)) != std::string::npos) {
            lines.push_back(port.written.substr(at, end - at));
            at = end + 2;
        }
        port.written.clear();
        return lines;
    }
    void answer(const std::string& line, const std::string& reply) {
        port.answers[line + "\r\n"] = reply + "\r\n";
    }

    // The instrument keeps a band or frequency value it is set and answers
    // its query with it, as it would after accepting it.
    void rememberSetting(const std::string& line) {
        for (const char* name : {"CPCNTR", "CPWIDTH", "ACPOFS", "ACPCHBW", "ACPREF", "ACPREFBW",
                                 "OBWRATIO", "OBWDB", "FREQ"}) {
            const std::string n = name;
            if (line.rfind(n, 0) != 0 || line.size() <= n.size() + 2) continue;
            const char c = line[n.size()];
            if ((c >= '0' && c <= '9') || c == '-')
                port.answers[n + "?\r\n"] = line.substr(n.size());
        }
    }

    // The user's actions on the form.
    void type(int edit, const std::string& text) {
        ctx.form.userText(edit, text);
        view.onEditCommitted(edit);
    }
    void pick(int list, int position) {
        ctx.form.userSelect(list, position);
        view.onListSelected(list);
    }
    void pickItem(int list, const std::string& item) { pick(list, ctx.form.findItem(list, item)); }
    void click(int box) {
        ctx.form.userChecked(box, ctx.form.checked(box) ? 0 : 1);
        view.onClicked(box);
    }
    // The Measuring Function dialog, answered with a radio and OK, or Cancel.
    void choose(std::optional<int> radio) {
        dialogs.functionAnswers.push_back(radio);
        view.onMenu(MeasuringFunction);
    }
    std::vector<std::string> items(int id) const {
        const ControlState* c = ctx.form.find(id);
        return c ? c->items : std::vector<std::string>{};
    }
    std::string selectedItem(int id) const { return ctx.form.item(id, ctx.form.selected(id)); }

    ProbePort port;
    FakeClock clock;
    RecordingDialogs dialogs;
    ManualTimers timers;
    RecordingMainWindow window;
    CountingBusyCursor busy;
    MemoryStore store;
    WatchedView view;
    ViewContext& ctx;
};

using Lines = std::vector<std::string>;

}  // namespace rfv::test

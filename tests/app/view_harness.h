#pragma once
// In-memory seams around a CRFV520View: a port that answers the line probe or
// stays silent, a fake clock, recording dialogs and window, manual timers, a
// settings store in memory and a command sender answering from a script.
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/rfv520_view.h"
#include "link/command_sender.h"
#include "tests/support/fake_clock.h"

namespace rfv::test {

// Answers "ERR" to the blank line of the probe while an instrument is attached,
// and the scripted answer to any other line it knows.
class ProbePort final : public SerialPort {
public:
    bool open(const std::string& device, int) override {
        opened.push_back(device);
        open_ = !openFails;
        return open_;
    }
    void close() override {
        if (open_) ++closes;
        open_ = false;
    }
    bool isOpen() const override { return open_; }
    void setTimeouts(const ReadTimeouts& r, const WriteTimeouts&) override {
        timeouts.push_back(r);
    }
    int discardInput() override {
        const int n = open_ ? static_cast<int>(pending_.size()) : 0;
        if (open_) pending_.clear();
        return n;
    }
    int read(std::uint8_t* dst, int max) override {
        if (open_ && !pending_.empty() && max > 0) {
            int n = std::min(max, static_cast<int>(pending_.size()));
            std::memcpy(dst, pending_.data(), static_cast<std::size_t>(n));
            pending_.erase(0, static_cast<std::size_t>(n));
            return n;
        }
        if (!open_ || !attached || !probePending_ || max < 5) return 0;
        probePending_ = false;
        std::memcpy(dst, "ERR\r\n", 5);
        return 5;
    }
    int write(const std::uint8_t* src, int n) override {
        if (!open_ || writeFails) return 0;
        std::string text(reinterpret_cast<const char*>(src), static_cast<std::size_t>(n));
        written += text;
        if (onWrite) onWrite(text);
        if (auto it = answers.find(text); it != answers.end())
            pending_ += it->second;
        else if (text != "\r\n")
            pending_ += replyToOthers;
        if (text == "\r\n") {
            ++probeLines;
            probePending_ = true;
        }
        return n;
    }

    bool attached = false;
    int probeLines = 0;  // a silent line takes two per probe
    // Whole lines written and what the instrument answers to them.
    std::string written;
    std::map<std::string, std::string> answers;
    std::string replyToOthers;  // for lines not in answers
    bool writeFails = false;
    bool openFails = false;
    std::function<void(const std::string&)> onWrite;
    int closes = 0;
    std::vector<std::string> opened;
    std::vector<ReadTimeouts> timeouts;

private:
    bool open_ = false;
    bool probePending_ = false;
    std::string pending_;
};

class MemoryStore final : public SettingsStore {
public:
    StoreResult read(AnalyzerSettings& s, AppOptions& o) override {
        ++reads;
        if (readResult == StoreResult::Ok && onRead) onRead(s, o);
        return readResult;
    }
    StoreResult write(const AnalyzerSettings& s, const AppOptions& o) override {
        ++writes;
        if (onWrite) onWrite();
        written = s;
        writtenOptions = o;
        return writeResult;
    }
    // Always available, and nothing here reads user data lines.
    void presetAvailability() override {}
    void setUserDataParser(UserDataParser) override {}
    std::string location() const override { return "/settings/RFV520.ini"; }
    std::string lastError() const override {
        return writeResult == StoreResult::Ok ? std::string{} : writeError;
    }
    std::string writeError = "Permission denied";
    PortMapText readPortMap() override { return {ports, {}}; }
    bool writePortMap(const PortMap& map, std::string* why) override {
        ++portMapWrites;
        if (!portMapWriteError.empty()) {
            if (why) *why = portMapWriteError;
            return false;
        }
        ports = map;
        return true;
    }
    ViewOptionsText readViewOptions() override { return {viewOptions, {}}; }
    bool writeViewOptions(const ViewOptions& o, std::string* why) override {
        ++viewOptionsWrites;
        if (!viewOptionsWriteError.empty()) {
            if (why) *why = viewOptionsWriteError;
            return false;
        }
        viewOptions = o;
        return true;
    }
    LimitSetupText readLimitSetup() override { return {limitSetup, {}}; }
    bool writeLimitSetup(const LimitSetup& l, std::string* why) override {
        ++limitSetupWrites;
        if (!limitSetupWriteError.empty()) {
            if (why) *why = limitSetupWriteError;
            return false;
        }
        limitSetup = l;
        return true;
    }
    LimitSetup limitSetup;  // what RFV520-limits.ini holds
    int limitSetupWrites = 0;
    std::string limitSetupWriteError;  // set: writing the limit lines fails with it
    PortMap ports;  // what the port map file holds
    int portMapWrites = 0;
    ViewOptions viewOptions;  // what RFV520-view.ini holds
    int viewOptionsWrites = 0;
    std::string viewOptionsWriteError;  // set: writing the view options fails with it
    std::string portMapWriteError;  // set: writing the port map fails with it
    std::function<void(AnalyzerSettings&, AppOptions&)> onRead;
    std::function<void()> onWrite;
    StoreResult readResult = StoreResult::Ok;
    StoreResult writeResult = StoreResult::Ok;
    int reads = 0, writes = 0;
    AnalyzerSettings written;
    AppOptions writtenOptions;
};

// Records every id; a scripted action may set fields as the query would, and
// may make the command fail.
class ScriptedSender final : public CommandSender {
public:
    explicit ScriptedSender(ViewContext& ctx) : ctx_(ctx) {}
    int sendCommand(int id) override {
        sent.push_back(id);
        measurementAtSend.push_back(ctx_.settings.measurementMode);
        if (auto it = script.find(id); it != script.end()) return it->second(ctx_);
        return 1;
    }
    void showConnectionError() override {
        ++connectionErrors;
        if (onConnectionError) onConnectionError();
    }

    std::map<int, std::function<int(ViewContext&)>> script;
    std::vector<int> sent;
    std::vector<int> measurementAtSend;
    int connectionErrors = 0;
    std::function<void()> onConnectionError;  // while the message is on screen

private:
    ViewContext& ctx_;
};

// A view whose not-yet-built operations count their calls, and whose
// controls all count as handled so tests see the enabled states the
// operations set.
class CountingView : public CRFV520View {
public:
    using CRFV520View::CRFV520View;
    bool controlHandled(int id) const override {
        return allControlsHandled || CRFV520View::controlHandled(id);
    }
    bool allControlsHandled = true;
    void refreshMarkerReadouts() override { ++markerRefreshes; }
    void placeChannelPowerCursors() override { ++cpCursorPlacements; }
    void pauseCapture() override {
        ++capturePauses;
        runningAtPause.push_back(context().linkState.running);
    }
    void resumeCapture() override {
        ++captureResumes;
        runningAtResume.push_back(context().linkState.running);
    }
    int markerRefreshes = 0;
    int capturePauses = 0;
    int captureResumes = 0;
    int cpCursorPlacements = 0;
    std::vector<int> runningAtPause, runningAtResume;
};

// The view's outside world, in memory.
struct TestSeams {
    ViewSeams seams() { return ViewSeams{port, clock, dialogs, timers, window, busy, store}; }

    ProbePort port;
    FakeClock clock;
    RecordingDialogs dialogs;
    ManualTimers timers;
    RecordingMainWindow window;
    CountingBusyCursor busy;
    MemoryStore store;
};

struct ViewHarness : TestSeams {
    ViewHarness() : view(seams()), ctx(view.context()), sender(ctx) { ctx.commands = &sender; }

    // Where the given id was sent, or -1.
    int sentAt(int id, int from = 0) const {
        for (std::size_t i = static_cast<std::size_t>(from); i < sender.sent.size(); ++i)
            if (sender.sent[i] == id) return static_cast<int>(i);
        return -1;
    }
    std::vector<std::string> items(int id) const {
        const ControlState* c = ctx.form.find(id);
        return c ? c->items : std::vector<std::string>{};
    }
    std::string selectedItem(int id) const { return ctx.form.item(id, ctx.form.selected(id)); }
    int capturePausesAndResumes() const { return view.capturePauses + view.captureResumes; }

    CountingView view;
    ViewContext& ctx;
    ScriptedSender sender;
};

}  // namespace rfv::test

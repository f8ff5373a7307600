#pragma once
// The view's seams without a window: messages go to standard error as one
// line each, every dialog answers Cancel, the main window is nowhere, and
// the settings file is read but never written.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/settings_store.h"
#include "model/settings_location.h"

namespace rfv {

// "rfv520: " and the text on one line: its line breaks as blanks, control
// characters as \xNN.
std::string standardErrorLine(std::string_view text);

class StderrDialogs final : public Dialogs {
public:
    // While held, messages are kept instead of written (the start-up
    // exchange's, which the capture tells in its own words when it fails).
    void holdMessages(bool hold) { holding_ = hold; }
    // The messages kept, written now, or forgotten.
    void writeHeldMessages();
    void dropHeldMessages() { held_.clear(); }
    int messagesShown() const { return shown_; }

    void messageBox(const std::string& text, const std::string& caption, MessageIcon icon) override;
    std::optional<std::string> openFile(const FileChooserRequest&) override { return {}; }
    std::optional<std::string> saveFile(const FileChooserRequest&) override { return {}; }
    void runModal(WaitWindow& window) override { window.cancel(); }
    void showModeless(WaitWindow& window) override { window.open(); }
    void closeModeless(WaitWindow&) override {}
    bool markerConversion(MarkerConversion&) override { return false; }
    bool saveNumber(Csavenumber&) override { return false; }
    bool measuringFunction(MeasuringFunctionChoice&) override { return false; }
    bool traceSelect(TraceSelection&) override { return false; }
    void hardCopy(HardCopyDialog&) override {}
    PrintOutcome printPicture(const Image24&, const PrintJob&) override {
        return PrintOutcome::Cancelled;
    }
    bool setupSheet(SetupSheet&) override { return false; }
    bool colourEditor(ColourEditor&) override { return false; }
    void about(const AboutTexts&) override {}
    void help(const HelpContents&) override {}

private:
    bool holding_ = false;
    std::vector<std::string> held_;
    int shown_ = 0;
};

// No frame to place or draw; a close the view asks for ends the capture.
class HeadlessMainWindow final : public MainWindow {
public:
    explicit HeadlessMainWindow(std::function<void()> onClose) : onClose_(std::move(onClose)) {}
    void place(const Rect&) override {}
    void setShowState(ShowState) override {}
    void requestClose() override {
        if (onClose_) onClose_();
    }
    std::optional<Image24> renderClientArea() override { return std::nullopt; }
    std::optional<Image24> renderWindow() override { return std::nullopt; }
    void copyToClipboard(const Image24&) override {}
    ScreenSize screenSize() const override { return {}; }

private:
    std::function<void()> onClose_;
};

class NoBusyCursor final : public BusyCursor {
public:
    void begin() override {}
    void end() override {}
};

// RFV520.ini read where the window keeps it, without taking the window's
// lock or making the file when it is missing (the presets stand then), and
// never written: a capture leaves the window's next start as it was. The
// port map and the view options are not read either (the capture names its
// device and its hold).
class ReadOnlySettingsStore final : public SettingsStore {
public:
    explicit ReadOnlySettingsStore(SettingsPlace place) : place_(std::move(place)) {}
    StoreResult read(AnalyzerSettings& settings, AppOptions& options) override;
    StoreResult write(const AnalyzerSettings&, const AppOptions&) override {
        return StoreResult::Ok;
    }
    void presetAvailability() override {}
    void setUserDataParser(UserDataParser parser) override { parser_ = std::move(parser); }
    std::string location() const override;
    std::string lastError() const override { return {}; }
    bool writePortMap(const PortMap&, std::string*) override { return true; }
    bool writeViewOptions(const ViewOptions&, std::string*) override { return true; }

private:
    SettingsPlace place_;
    UserDataParser parser_;
};

}  // namespace rfv

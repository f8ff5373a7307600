#pragma once
// A recording played back on the main graph. Opening one puts acquisition on
// Hold and keeps what the window showed; each sweep at the replay's position
// is then shown as a loaded trace is (its settings on the form, its trace on
// the graph, markers, peak search and the holds on it), without a word to the
// instrument. Closing the replay, or any command that needs the instrument,
// puts the window back as it was.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "history/recording.h"
#include "history/replay_model.h"

namespace rfv {

struct ViewContext;
struct FileChooserRequest;
class CRFV520View;
class Dialogs;
class HistoryPart;

// The file chooser's request for a recording to open, in the folder given.
FileChooserRequest recordingOpenRequest(const std::string& folder);
// Opens the recording into reader; false after the message that says why
// (one that holds no sweep too). What a recording cut short has lost is told.
bool openRecordingTelling(RecordingReader& reader, const std::string& path, Dialogs& dialogs);

class ReplayPart {
public:
    static constexpr int kTickMs = 50;

    ReplayPart(ViewContext& ctx, CRFV520View& view, HistoryPart& history);
    ~ReplayPart();

    // "Open Recording(&O)...": the file chooser, then open().
    void onOpenRecording();
    // False, after its message, when the file cannot be read or holds no sweep.
    bool open(const std::string& path);
    // The window as it was before the recording opened.
    void close();
    bool isOpen() const { return saved_ != nullptr; }

    // The replay window's controls.
    void onPosition(std::size_t index);
    void onStep(int delta);
    void onPlayPause();
    void onSpeed(int speed);
    void onExportRange();
    // Timer 6 while playing.
    void onTimer();

    const ReplayModel& model() const { return model_; }
    const RecordingReader& reader() const { return reader_; }
    // "Recording - FILE"; empty while none is open.
    const std::string& title() const { return title_; }
    // The file replayed; empty while none is open.
    const std::string& path() const { return path_; }
    // Told whenever what the replay window shows changes (also open and close).
    void setListener(std::function<void()> l) { listener_ = std::move(l); }

private:
    struct Saved;
    void show(std::size_t index);
    void notify();

    ViewContext& ctx_;
    CRFV520View& view_;
    HistoryPart& history_;
    RecordingReader reader_;
    ReplayModel model_{reader_};
    std::string path_, title_;
    std::unique_ptr<Saved> saved_;
    std::function<void()> listener_;
};

}  // namespace rfv

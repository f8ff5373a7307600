#pragma once
// The rules of the scan export dialog (File > Export > "MHz CSV..." and
// "WSM CSV..."): which sweep is written. The live trace, a hold, a stored
// trace, or the per-point maximum over a range of a recording's sweeps. The
// dialog only shows these; it holds copies of what it offers (the
// recording's sweep times among them), nothing of the view's.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/trace_set.h"
#include "history/sweep_holds.h"

namespace rfv {

enum class ScanFormat { MhzCsv, WsmCsv };
enum class ScanSource { Live, MaxHold, MinHold, Average, StoredTrace, Recording };
inline constexpr int kScanSources = 6;

// The hold a source stands for; nothing for the others.
std::optional<HoldKind> holdOfSource(ScanSource s);

class ScanExportDialog {
public:
    // What can be written now.
    struct Offer {
        bool live = false;                         // a sweep is shown
        std::array<bool, kHoldKinds> holds{};      // on and holding a sweep
        std::array<bool, kStoredTraces> stored{};  // [k - 1]: trace k holds a trace
    };
    ScanExportDialog(ScanFormat format, const Offer& offer);
    // What can be written now, the choice kept.
    void reoffer(const Offer& offer) { offer_ = offer; }

    ScanFormat format() const { return format_; }
    // "Export MHz CSV", "Export WSM CSV"
    std::string_view caption() const;

    // The radios: "Live trace", "Max Hold", "Min Hold", "Average", "Stored
    // trace", "Maximum over a recording". Each is enabled when it has a
    // sweep to give; the recording always (it may be opened here).
    static std::string_view sourceText(ScanSource s);
    bool sourceEnabled(ScanSource s) const;
    ScanSource source() const { return source_; }
    // A disabled radio takes no click.
    void chooseSource(ScanSource s);
    // The stored trace list, traces 1 to 10; the first one that holds a
    // trace is offered first.
    int storedTrace() const { return storedTrace_; }
    void selectStoredTrace(int k);

    // The recording: its name (the file's, without the folder) and the
    // sweeps of the range, numbers from 0. A new recording's range is the
    // whole of it.
    void setRecording(const std::string& path, std::vector<std::int64_t> sweepTimesUtcMs);
    bool hasRecording() const { return !times_.empty(); }
    const std::string& recordingPath() const { return path_; }
    std::string recordingName() const;
    std::size_t recordingSweeps() const { return times_.size(); }
    std::size_t first() const { return first_; }
    std::size_t last() const { return last_; }
    // Kept to the recording.
    void setFirst(std::size_t i);
    void setLast(std::size_t i);
    // "Sweep 12: 2024-05-01 12:00:03.250 UTC" for each end.
    std::string firstText() const { return endText(first_); }
    std::string lastText() const { return endText(last_); }

    // "Open Recording...": the dialog closes as by OK, and the caller asks
    // for the file and shows the dialog again with it.
    void askForRecording() { recordingAsked_ = true; }
    bool recordingAsked() const { return recordingAsked_; }
    void clearRecordingAsk() { recordingAsked_ = false; }

    // OK: the message that keeps the dialog open when the source chosen has
    // nothing to give; nothing when it may close.
    std::optional<std::string> confirm() const;

private:
    std::string endText(std::size_t i) const;

    ScanFormat format_;
    Offer offer_;
    ScanSource source_ = ScanSource::Recording;
    int storedTrace_ = 1;
    std::string path_;
    std::vector<std::int64_t> times_;
    std::size_t first_ = 0, last_ = 0;
    bool recordingAsked_ = false;
};

}  // namespace rfv

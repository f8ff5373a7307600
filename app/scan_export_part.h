#pragma once
// File > Export: one sweep written for a frequency-coordination tool as
// "MHz CSV" or "WSM CSV" (files/coordination_export.h). The export dialog
// chooses the sweep: the one shown as live, a hold, a stored trace, or the
// maximum over a range of a recording, which it may open; then a file
// chooser, and the file is written. Levels go out in dBm; a sweep in a
// field-strength unit is refused.
#include <cstddef>
#include <optional>
#include <string>

#include "app/scan_export_dialog.h"
#include "app/sweep_levels.h"
#include "history/recording.h"

namespace rfv {

// The file's text of a sweep, the WSM header's receiver and time its own;
// nothing with the reason in why.
std::optional<std::string> scanFileText(ScanFormat format, const SweepLevels& sweep,
                                        std::string* why);

struct ViewContext;
class CRFV520View;
class TracePlotter;

class ScanExportPart {
public:
    ScanExportPart(ViewContext& ctx, CRFV520View& view, const TracePlotter& plotter);

    void onExport(ScanFormat format);

private:
    ScanExportDialog::Offer offer() const;
    // The recording the dialog offers; false after its message.
    bool openRecording(const std::string& path);
    void offerRecording(ScanExportDialog& dialog) const;
    // The sweep the dialog chose, or nothing with the reason in why.
    std::optional<SweepLevels> chosenSweep(const ScanExportDialog& dialog, std::string* why);

    ViewContext& ctx_;
    CRFV520View& view_;
    const TracePlotter& plotter_;
    RecordingReader reader_;
    std::string readerPath_;
    // What the dialog chose last time, offered again.
    ScanSource source_ = ScanSource::Live;
    int storedTrace_ = 1;
    std::size_t first_ = 0, last_ = 0;
};

}  // namespace rfv

#pragma once
// The rules of the View menu's dialogs and of the replay window's Export
// Range: what each shows, what it accepts on OK and the message that keeps it
// open otherwise. The Qt dialogs only show these.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/sweep_export.h"
#include "history/sweep_holds.h"
#include "history/waterfall.h"

namespace rfv {

class RecordingReader;

// "Average Count(&U)...": how many sweeps the moving average takes.
class AverageCountDialog {
public:
    explicit AverageCountDialog(int count);
    static constexpr std::string_view caption() { return "Average Count"; }
    static constexpr std::string_view prompt() { return "Sweeps averaged (2 to 256):"; }
    const std::string& text() const { return text_; }
    void setText(std::string_view t) { text_ = t; }
    // OK: a message when the text is no whole number (the dialog stays
    // open); a number outside 2..256 is kept to them.
    std::optional<std::string> confirm();
    int count() const { return count_; }

private:
    std::string text_;
    int count_;
};

// "Waterfall Settings(&G)...": rows kept, the colour range and the palette.
class WaterfallSettingsDialog {
public:
    explicit WaterfallSettingsDialog(const WaterfallSettings& current);
    static constexpr std::string_view caption() { return "Waterfall Settings"; }

    const std::string& rowsText() const { return rows_; }
    void setRowsText(std::string_view t) { rows_ = t; }
    // Checked: the range follows the reference level and the scale; the
    // edits of the manual range are then disabled.
    bool followChecked() const { return follow_; }
    void checkFollow(bool on) { follow_ = on; }
    bool manualEditsEnabled() const { return !follow_; }
    const std::string& topText() const { return top_; }
    const std::string& bottomText() const { return bottom_; }
    void setTopText(std::string_view t) { top_ = t; }
    void setBottomText(std::string_view t) { bottom_ = t; }
    // The palette list: its names, and the selected one.
    static std::vector<std::string> paletteNames();
    int paletteSelected() const { return palette_; }
    void selectPalette(int i) { palette_ = i; }

    // OK: a message for a text that is no number, or for a manual range whose
    // bottom is not below its top; nothing when the dialog may close. The
    // rows are kept to 100..5000, the edges to +-300.
    std::optional<std::string> confirm();
    const WaterfallSettings& settings() const { return settings_; }

private:
    WaterfallSettings settings_;
    std::string rows_, top_, bottom_;
    bool follow_;
    int palette_;
};

// "Store Hold to Trace(&S)...": which hold goes into which stored trace.
class StoreHoldDialog {
public:
    // held[k]: hold k is on and has a sweep. The trace offered first is the
    // one after the active trace, which the next sweep would overwrite.
    StoreHoldDialog(const std::array<bool, kHoldKinds>& held, int activeTrace);
    static constexpr std::string_view caption() { return "Store Hold to Trace"; }
    // "Max Hold", "Min Hold", "Average": the radios, enabled when held.
    static std::string_view holdText(HoldKind k);
    bool holdEnabled(HoldKind k) const { return held_[static_cast<std::size_t>(k)]; }
    std::optional<HoldKind> checkedHold() const { return hold_; }
    void checkHold(HoldKind k);
    // The trace list: "Trace 1" to "Trace 10", by position 0 to 9.
    int trace() const { return trace_; }
    void selectTrace(int t);

    // OK: a message when no hold is checked; nothing when the dialog may close.
    std::optional<std::string> confirm() const;

private:
    std::array<bool, kHoldKinds> held_;
    std::optional<HoldKind> hold_;
    int trace_;
};

// The replay window's "Export Range...": the sweeps from one position of
// the recording to another, and the file layout. It reads the times of the
// recording it was made for, whose index stays as it is while the recording
// is open; copies of it read the same one.
class ExportRangeDialog {
public:
    ExportRangeDialog(const RecordingReader& reader, std::size_t first, std::size_t last);
    static constexpr std::string_view caption() { return "Export Range"; }
    std::size_t count() const { return count_; }
    std::size_t first() const { return first_; }
    std::size_t last() const { return last_; }
    // Kept to the recording.
    void setFirst(std::size_t i);
    void setLast(std::size_t i);
    // The time of each end, as the window shows it beside its slider.
    std::string firstText() const;
    std::string lastText() const;
    ExportFormat format() const { return format_; }
    void chooseFormat(ExportFormat f) { format_ = f; }
    // "CSV", "rtl_power CSV": the radios.
    static std::string_view formatText(ExportFormat f);

    // OK: a message when the range ends before it starts.
    std::optional<std::string> confirm() const;

private:
    const RecordingReader* reader_;
    std::size_t count_;
    std::size_t first_, last_;
    ExportFormat format_ = ExportFormat::Csv;
};

}  // namespace rfv

#pragma once
// The Limit Lines dialog: for the upper and the lower line a table of points
// as the user types them, or a stored trace and an offset, or no line; the
// interpolation; import and export of the tables. The dialog window only
// shows these rules and hands them what the user typed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "limits/limit_files.h"
#include "limits/limit_line.h"

namespace rfv {

class LimitLinesDialog {
public:
    // One row of a table, as typed: a frequency in Hz with or without a
    // prefix letter ("470M", "470000000"), a level in dBm.
    struct Row {
        std::string frequency, level;
        bool operator==(const Row&) const = default;
    };
    struct Side {
        LineSource source = LineSource::None;
        std::vector<Row> rows;
        int trace = 1;  // the stored trace a Trace line follows
        std::string offset;
    };

    // Opens on the lines in force, their tables in frequency order.
    explicit LimitLinesDialog(const LimitSetup& current);

    Side& side(LimitSide s) { return s == LimitSide::Upper ? upper_ : lower_; }
    const Side& side(LimitSide s) const { return s == LimitSide::Upper ? upper_ : lower_; }
    Interpolation interpolation() const { return interpolation_; }
    void setInterpolation(Interpolation how) { interpolation_ = how; }

    // Import replaces both tables with the file's lines: a side the file
    // has points for becomes that table, a side without points no line.
    // The message to show when the file cannot be taken; the dialog is then
    // unchanged.
    std::optional<std::string> importFile(const std::string& path);
    std::optional<std::string> importText(std::string_view text, LimitFileFormat format);
    // Export writes the sides that are tables, as OK would take them (a line
    // that follows a trace is no table and is left out); the message to show
    // when there is nothing to write or the write failed.
    std::optional<std::string> exportFile(const std::string& path) const;

    // OK: the message to show, with the dialog kept open, when a table row
    // or an offset cannot be taken; nothing when the dialog may close, and
    // result() holds the lines. The trace number is kept to 1..10 and the
    // offset to +-500 dB.
    std::optional<std::string> confirm();
    const LimitSetup& result() const { return result_; }

    // A row's frequency text for a point: the readouts' engineering text
    // where it reads back exactly, the plain Hz otherwise.
    static std::string frequencyText(double hz);
    // A typed number: decimals, a prefix letter after them (the letters of
    // the program's number text, "470M", "1.005G" exactly) and a unit's
    // letters ("470 MHz", "-50 dBm"); nothing for anything else ("1,5G",
    // "abc").
    static std::optional<double> typedNumber(std::string_view text);

private:
    // The table of a side as a line, or the message naming the bad row.
    std::optional<std::string> tableOf(LimitSide s, LimitLine& out) const;
    void show(LimitSide s, const LimitLine& table);
    std::optional<std::string> take(const LimitFileRead& read);

    Side upper_, lower_;
    Interpolation interpolation_ = Interpolation::Linear;
    LimitSetup result_;
};

}  // namespace rfv

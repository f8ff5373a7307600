#pragma once
// Dialog 146 (Csavenumber): the memory numbers of a save, a delete or a load.
// The dialog window only shows these rules and hands them what the user typed.
#include <optional>
#include <string>
#include <string_view>

namespace rfv {

// What the dialog is for (numberDialogMode before it opens).
enum class NumberDialogMode : int { Save = 0, Delete = 1, Load = 2 };

inline constexpr int kMemoryNumberMin = 0;
inline constexpr int kMemoryNumberMax = 99;  // the up-down buttons stop here
inline constexpr int kMemoryNumberLimit = 100;

class Csavenumber {
public:
    // A save offers the range it was last given; a delete 0 to 99; a load 0.
    Csavenumber(NumberDialogMode mode, int memoryStartNumber, int memoryEndNumber);

    NumberDialogMode mode() const { return mode_; }
    std::string_view caption() const;
    // Edit 1015, up-down 1125 and both labels 1137 and 1138; hidden for a load.
    bool endNumberShown() const { return mode_ != NumberDialogMode::Load; }
    // Check boxes 1207 "Trace" and 1208 "Param"; shown for a delete.
    bool partsShown() const { return mode_ == NumberDialogMode::Delete; }
    // Range of the up-down buttons 1124 and 1125.
    int upDownMinimum() const { return kMemoryNumberMin; }
    int upDownMaximum() const { return kMemoryNumberMax; }

    // Edits 1126 (start) and 1015 (end), as typed.
    const std::string& startText() const { return startText_; }
    const std::string& endText() const { return endText_; }
    void setStartText(std::string_view text) { startText_ = text; }
    void setEndText(std::string_view text) { endText_ = text; }
    bool traceChecked() const { return trace_; }
    bool paramChecked() const { return param_; }
    void checkTrace(bool on) { trace_ = on; }
    void checkParam(bool on) { param_ = on; }

    // OK: the message to show, with the dialog kept open, when the numbers are
    // out of range; nothing when the dialog may close. A load accepts 0 to 99,
    // a save and a delete 0 to 100 with the end not below the start.
    std::optional<std::string> confirm();

    // After a confirm() that let the dialog close: the question the user
    // answers before memories are erased ("Delete memories 0 to 99 from the
    // instrument?"), No by default; No keeps the dialog open. Nothing for a
    // save, a load, or a delete with neither part chosen.
    std::optional<std::string> question() const;

    // After a confirm() that let the dialog close.
    int startNumber() const { return start_; }
    int endNumber() const { return end_; }
    // numberDialogMode after OK: 1 "Trace", 2 "Param", 3 both, 0 none.
    int choice() const { return (trace_ ? 1 : 0) + (param_ ? 2 : 0); }

    // A decimal number from the start of the text; anything else gives 0.
    static int numberOf(std::string_view text);

private:
    NumberDialogMode mode_;
    std::string startText_;
    std::string endText_;
    bool trace_ = false;
    bool param_ = false;
    int start_ = 0;
    int end_ = 0;
};

}  // namespace rfv

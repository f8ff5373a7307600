/*
 * Turns the start and end texts typed for a save, a delete or a load into a checked range of
 * memory numbers. The constructor fills the texts by mode, confirm() parses them and stores the
 * numbers only when they pass, and question() words its text from the stored numbers, so after a
 * refused confirm() it would still speak of the earlier ones.
 */
#include "files/save_number.h"

#include <limits>

namespace rfv {

namespace {
constexpr const char* kRangeMessage = "A setup of the range is not right.";
}  // namespace

Csavenumber::Csavenumber(NumberDialogMode mode, int memoryStartNumber, int memoryEndNumber)
    : mode_(mode) {
    switch (mode) {
        case NumberDialogMode::Save:
            startText_ = std::to_string(memoryStartNumber);
            endText_ = std::to_string(memoryEndNumber);
            break;
        case NumberDialogMode::Delete:
            startText_ = std::to_string(kMemoryNumberMin);
            endText_ = std::to_string(kMemoryNumberMax);
            // A delete starts with Trace ticked and Param not, so choice() gives 1 until a box is
            // changed.
            trace_ = true;
            break;
        case NumberDialogMode::Load:
            startText_ = std::to_string(kMemoryNumberMin);
            break;
    }
}

std::string_view Csavenumber::caption() const {
    switch (mode_) {
        case NumberDialogMode::Delete:
            return "Delete number select";
        case NumberDialogMode::Load:
            return "Load number select";
        case NumberDialogMode::Save:
            break;
    }
    return "Save number select";
}

std::optional<std::string> Csavenumber::confirm() {
    const int start = numberOf(startText_);
    if (mode_ == NumberDialogMode::Load) {
        if (start < 0 || start >= kMemoryNumberLimit) return kRangeMessage;
        start_ = end_ = start;
        return std::nullopt;
    }
    const int end = numberOf(endText_);
    if (start < 0 || end < 0 || start > kMemoryNumberLimit || end > kMemoryNumberLimit ||
        end < start)
        return kRangeMessage;
    start_ = start;
    end_ = end;
    return std::nullopt;
}

std::optional<std::string> Csavenumber::question() const {
    if (mode_ != NumberDialogMode::Delete || choice() == 0) return std::nullopt;
    const std::string memories =
        start_ == end_ ? "memory " + std::to_string(start_)
                       : "memories " + std::to_string(start_) + " to " + std::to_string(end_);
    return "Delete " + memories + " from the instrument?";
}

// Skips blanks and tabs, takes one optional sign and stops at the first character that is no
// digit: "12a" gives 12, "-5" gives -5, which confirm() refuses, and an empty text gives 0.
int Csavenumber::numberOf(std::string_view text) {
    std::size_t p = 0;
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '-' || text[p] == '+')) negative = text[p++] == '-';
    long long v = 0;
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
        v = v * 10 + (text[p] - '0');
        // Capping after each digit keeps the next multiplication by ten inside long long, and the
        // capped value still lies far above the limit in confirm().
        if (v > std::numeric_limits<int>::max()) v = std::numeric_limits<int>::max();
    }
    return static_cast<int>(negative ? -v : v);
}

}  // namespace rfv

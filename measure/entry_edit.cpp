/*
 * Reads an edit's text, reduces it to one committed line and writes that back, so the edit shows
 * exactly what was taken. Both take functions share committedEntryText() and differ in what an
 * empty entry returns.
 */
#include "measure/entry_edit.h"

#include "model/number_text.h"

namespace rfv {

namespace {
constexpr std::size_t kLineChars = 32;
constexpr std::size_t kEntryChars = 64;

// The line at the start of text, and where the next one begins.
std::string_view lineAt(std::string_view text, std::size_t& next) {
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) {
        next = text.size();
        return text;
    }
    next = end + 1;
    // CR LF counts as one break; otherwise its LF would end an empty second line.
    if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    return text.substr(0, end);
}
}  // namespace

std::string engineeringText(double v) {
    return formatEngineering(v, 4, kAutoPrefix).text;
}

std::string oneDecimalText(double v) {
    return formatFixed(v, 1);
}

std::string committedEntryText(std::string_view text) {
    std::size_t next = 0;
    std::string joined(lineAt(text, next).substr(0, kLineChars));
    // Drops the whole first line, including anything past its 32 kept characters, so "12", CR LF,
    // "5" joins to "125".
    text.remove_prefix(next);
    joined += lineAt(text, next).substr(0, kLineChars);
    return joined.substr(0, kEntryChars);
}

std::string takeEntry(FormModel& form, int id, std::string_view refill) {
    std::string text = committedEntryText(form.text(id));
    if (text.empty()) text = std::string(refill);
    form.setText(id, text);
    return text;
}

double takeEntryNumber(FormModel& form, int id, double current, std::string_view refill) {
    const std::string text = committedEntryText(form.text(id));
    form.setText(id, text.empty() ? refill : text);
    return text.empty() ? current : parseNumber(text).value;
}

}  // namespace rfv

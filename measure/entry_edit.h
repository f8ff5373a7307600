#pragma once
// The entry edits of the main form commit their value when the user presses
// Enter. The text they commit, and the refill of an empty one.
#include <string>
#include <string_view>

#include "model/form_model.h"

namespace rfv {

// The texts the edits show: engineering text with four decimals and an
// automatic prefix (1.0000G), and "%.1f" (99.0).
std::string engineeringText(double v);
std::string oneDecimalText(double v);

// What an entry holds once committed: its first line and the line after it
// (32 characters each) joined into one text of at most 64.
std::string committedEntryText(std::string_view text);

// Makes the committed text the edit's whole text and returns it; an empty
// entry takes `refill` (the field's current value), so Enter on nothing
// sends the current value again.
std::string takeEntry(FormModel& form, int id, std::string_view refill);

// The same for a number: what was typed, parsed; an empty entry shows
// `refill` and gives `current` itself, so Enter on nothing sends the value
// exactly as it is, not as the refill rounds it.
double takeEntryNumber(FormModel& form, int id, double current, std::string_view refill);

}  // namespace rfv

#pragma once
// Text that came from a file, a device name or the instrument, made safe to
// put into a message: a message box or a terminal shows it as it stands, and
// no byte of it can act as a control sequence.
#include <string>
#include <string_view>

namespace rfv {

// Control characters (C0, DEL and C1) and bytes that are no part of a valid
// UTF-8 character come out as \xNN; everything else, UTF-8 letters included,
// stays as it is.
std::string printableText(std::string_view text);

}  // namespace rfv

#pragma once
// Properties several targets check on what would go out on the wire.
#include <cstdlib>
#include <string_view>

#include "link/command_id.h"
#include "link/command_text.h"
#include "model/settings.h"

namespace rfv::fuzz {

// A failed property ends the run as a crash, so the fuzzer keeps the input.
[[noreturn]] inline void propertyFailed() {
    std::abort();
}

// One command line: printable text, then CR LF, and nothing after it.
inline bool isSingleLine(std::string_view line) {
    if (line.size() < 2 || line.substr(line.size() - 2) != "\r\n") return false;
    for (char c : line.substr(0, line.size() - 2)) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

inline bool holdsNonFinite(std::string_view line) {
    for (std::string_view word : {"inf", "INF", "nan", "NAN"})
        if (line.find(word) != std::string_view::npos) return true;
    return false;
}

// Every command the settings can build is one line with finite numbers.
inline void checkEveryCommandLine(const AnalyzerSettings& s, const AppOptions& o,
                                  const LinkState& l) {
    for (int id = 100; id <= kLastQueryId; ++id) {
        auto text = buildCommandText(id, s, o, l);
        if (!text) continue;
        if (!isSingleLine(*text)) propertyFailed();
        // The user data texts are the user's own words; only numbers are checked.
        if (id == toInt(CommandId::SendEfUserData) || id == toInt(CommandId::SendMfUserData))
            continue;
        if (holdsNonFinite(*text)) propertyFailed();
    }
}

}  // namespace rfv::fuzz

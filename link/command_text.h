#pragma once
// Command texts: what goes over the line for each command and query number.
// Pure builders; nothing here touches the port.
#include <optional>
#include <string>
#include <string_view>

#include "link/command_id.h"
#include "model/settings.h"

namespace rfv {

// The query word of ids 200 to 238 ("FREQ?"), or nothing for an id without one.
std::optional<std::string_view> queryWord(int id);

// The full line for a command or query id, CR LF included. Nothing when the id
// is not a command, or when the setting's index is outside its word list (or
// the model is unknown) or its number is not finite, so a damaged setting
// never goes out as garbage. A user data text goes out without line ends or
// other control characters (userDataText).
std::optional<std::string> buildCommandText(int id, const AnalyzerSettings& settings,
                                            const AppOptions& options, const LinkState& link);

}  // namespace rfv

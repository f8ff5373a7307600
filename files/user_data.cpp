/*
 * Turns user antenna and probe data between three forms: a file's bytes, a settings text and a
 * correction table. Loading checks the path's ending, reads the file's start and cuts it down to
 * one line, and any failure comes back as a message instead of a text. Storing writes that text
 * into the options first and then parses it from there into the matching table. Each command
 * object carries both the selector and the options field, so the two must name the same kind of
 * data.
 */
#include "files/user_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "files/file_io.h"
#include "model/model_table.h"
#include "model/number_text.h"

namespace rfv {

namespace {

constexpr std::string_view kReadErrorCaption = "Read error";

// Clamping before the cast keeps it defined, since converting an out-of-range double to an integer
// is undefined behaviour. NaN would pass through the clamp, so it becomes 0 first.
std::int32_t truncToInt32(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::trunc(std::clamp(v, lo, hi)));
}

// Only text is folded to lower case, so ending must be given in lower case to match.
bool endsWithNoCase(std::string_view text, std::string_view ending) {
    if (text.size() < ending.size()) return false;
    text.remove_prefix(text.size() - ending.size());
    for (std::size_t k = 0; k < ending.size(); ++k) {
        const char c = text[k];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != ending[k]) return false;
    }
    return true;
}

UserDataText readError(std::string_view text) {
    return {{},
            UserDataMessage{std::string(text), kReadErrorCaption, UserDataMessage::Icon::Warning}};
}

}  // namespace

void parseUserData(std::string_view text, UserTable& table) {
    if (auto cr = text.find('\r'); cr != std::string_view::npos) text = text.substr(0, cr);
    std::size_t pos = 0;
    for (std::size_t k = 0; k < table.frequency.size(); ++k) {
        // After a trailing comma pos equals text.size(), which substr still accepts, so one last
        // empty entry is parsed.
        std::size_t end = text.find(',', pos);
        const bool more = end != std::string_view::npos;
        if (!more) end = text.size();
        const std::string_view entry = text.substr(pos, end - pos);
        const std::size_t colon = entry.find(':');
        // Frequencies in Hz are kept in 100 kHz, values in dB in 0.01 dB.
        table.frequency[k] = truncToInt32(parseNumber(entry.substr(0, colon)).value / 100000 + 0.5);
        // An entry without a colon sets only the frequency and leaves the old value in place.
        if (colon != std::string_view::npos) {
            // Adding 0.5 before truncating rounds a positive value: 1.237 gives 124.2, stored as
            // 124.
            table.value[k] = truncToInt32(parseNumber(entry.substr(colon + 1)).value * 100 + 0.5);
        }
        if (!more) break;
        pos = end + 1;
    }
}

bool parseUserData(int which, const AppOptions& options, UserCorrectionTables& tables) {
    if (which == kUserDataEf) {
        parseUserData(options.efUserData, tables.antenna);
        return true;
    }
    if (which == kUserDataMf) {
        parseUserData(options.mfUserData, tables.probe);
        return true;
    }
    return false;
}

const UserDataCommand kWriteEfUserData{
    32789, "Write E/F User Data(&E)...", "EF Data(*.txt)|*.txt|EF Data(*.csv)|*.csv||", kUserDataEf,
    120,   &AppOptions::efUserData};
const UserDataCommand kWriteMfUserData{
    32788, "Write M/F User Data(&M)...", "MF Data(*.txt)|*.txt|MF Data(*.csv)|*.csv||", kUserDataMf,
    122,   &AppOptions::mfUserData};

bool hasUserDataEnding(std::string_view path) {
    return endsWithNoCase(path, "txt") || endsWithNoCase(path, "csv");
}

UserDataText userDataFromFile(std::string_view bytes) {
    bytes = bytes.substr(0, kUserDataFileReadMax);
    if (bytes.empty()) return readError("Load went wrong.");
    // The last two bytes are taken to be the closing CR LF.
    std::string_view text = bytes.substr(0, bytes.size() >= 2 ? bytes.size() - 2 : 0);
    if (auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    // The text ends at its first line end: a second line would go out as a
    // command of its own. The fields hold at most kUserDataMax characters.
    return {userDataText(text), std::nullopt};
}

UserDataText loadUserDataFile(const std::string& path) {
    if (!hasUserDataEnding(path)) return readError("This file can not be opened.");
    const std::optional<std::string> bytes = readFileStart(path, kUserDataFileReadMax);
    // A failed read has no bytes object at all, whereas an empty file passes here and is refused
    // in userDataFromFile.
    if (!bytes) return readError(fileFailureText("Load went wrong.", path));
    return userDataFromFile(*bytes);
}

void storeUserData(const UserDataCommand& command, std::string_view text, AppOptions& options,
                   UserCorrectionTables& tables) {
    // This must come before the parse, which reads the options field and not the text argument.
    options.*command.text = userDataText(text);
    parseUserData(command.which, options, tables);
}

UserDataMessage userDataConnectionError(int model) {
    return {"Please check connection with " + std::string(modelName(model)) + ".",
            "Communication error", UserDataMessage::Icon::Warning};
}

UserDataMessage userDataSent() {
    return {"Setting completion.", "Message", UserDataMessage::Icon::Information};
}

}  // namespace rfv

#pragma once
// User antenna and probe data: the texts efUserData and mfUserData, their
// parsing into the user correction tables, and the file side of the two File
// menu commands that load such a text and send it to the instrument.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/settings.h"
#include "model/user_correction.h"

namespace rfv {

// parseUserData's `which`.
inline constexpr int kUserDataEf = 1;  // efUserData into the user antenna table
inline constexpr int kUserDataMf = 2;  // mfUserData into the user probe table

// Parses a user data text (entries "frequency:value" separated by commas, up
// to the first CR) into the table, entry k of the text into entry k of the
// table. Entries the text does not reach keep their values; entries beyond
// the table's 10 are not read.
void parseUserData(std::string_view text, UserTable& table);
// which = kUserDataEf or kUserDataMf; false (and nothing changed) otherwise.
bool parseUserData(int which, const AppOptions& options, UserCorrectionTables& tables);

struct UserDataMessage {
    enum class Icon { Warning, Information };
    std::string text;
    std::string_view caption;
    Icon icon = Icon::Warning;
};

// One of the two File menu commands "Write E/F User Data(&E)..." and
// "Write M/F User Data(&M)...".
struct UserDataCommand {
    int menuId;
    std::string_view menuText;
    std::string_view fileFilter;  // filter list of the open-file dialog
    int which;                    // for parseUserData
    int commandId;                // the instrument command that sends the text
    std::string AppOptions::*text;
};
extern const UserDataCommand kWriteEfUserData;
extern const UserDataCommand kWriteMfUserData;

// Only the first 1024 bytes of a user data file are read.
inline constexpr std::size_t kUserDataFileReadMax = 1024;

// A user data file's name ends in "txt" or "csv", in either letter case.
bool hasUserDataEnding(std::string_view path);

// The text to store, or the message to show instead.
struct UserDataText {
    std::string text;
    std::optional<UserDataMessage> error;
};
// From the bytes read at the start of the file: all but the last two (the
// closing CR LF), up to a NUL, then as userDataText keeps it (up to the first
// CR or LF, no control characters, at most kUserDataMax). Nothing read is an
// error.
UserDataText userDataFromFile(std::string_view bytes);
// Checks the path's ending, reads the file's start and takes the text from it.
UserDataText loadUserDataFile(const std::string& path);

// Stores the text in the command's field (as userDataText keeps it) and parses
// it into its table.
void storeUserData(const UserDataCommand& command, std::string_view text, AppOptions& options,
                   UserCorrectionTables& tables);

// After the text was sent: the failure message (with the model's name) and
// the success notice.
UserDataMessage userDataConnectionError(int model);
UserDataMessage userDataSent();

}  // namespace rfv

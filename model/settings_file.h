#pragma once
// "RFV520.ini": the PC options and the last setting set, kept beside the program.
// The text side (format and reader) is pure; SettingsFile does the file access.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "model/settings.h"

namespace rfv {

inline constexpr std::string_view kSettingsFileName = "RFV520.ini";
// Only this much of the file is ever looked at when reading.
inline constexpr std::size_t kSettingsReadMax = 4096;
inline constexpr int kSettingsLineCount = 67;

// What start-up shows when the file could not be opened, then the program ends.
inline constexpr std::string_view kRequiredFileNotFoundText = "A required file is not found.";
inline constexpr std::string_view kStartingErrorCaption = "Starting error";

// Which user correction table a user data text feeds.
inline constexpr int kEfUserData = 1;  // efUserData -> user antenna table
inline constexpr int kMfUserData = 2;  // mfUserData -> user probe table

// Called right after a user data line has been read into its field, with the
// field's new text; the user data part rebuilds its table from it.
using UserDataParser = std::function<void(int which, std::string_view text)>;

// The whole file text: 67 lines in their fixed order, each ended by CR LF,
// every value in its range.
std::string writeSettingsText(const AnalyzerSettings& s, const AppOptions& o);

// Overwrites every field whose key starts a line in the first kSettingsReadMax
// bytes (up to the first NUL); the other fields keep their values. Every field
// is then brought into its range (limitSettings): a list index outside the
// list of the model in force goes back to its preset.
void readSettingsText(std::string_view bytes, AnalyzerSettings& s, AppOptions& o,
                      const UserDataParser& parseUserData);

enum class SettingsFileStatus {
    Read,        // the file was read
    Empty,       // the file was empty (or just created): every field kept its value
    NotOpened,   // the file could not be opened or another RFV520 held it
    Written,     // the new content is in place
    NotWritten,  // writing failed; the file is as it was before
    Skipped,     // not written because the file is not available
};

// The program's own folder, from the path of the running program file; empty
// when it cannot be found.
std::string findProgramFolder();
// The folder part of a program file path (the name and the separator before it cut off).
std::string folderOfProgramPath(std::string_view programPath);

class SettingsFile {
public:
    enum class WorkingDirectory { Keep, EnterProgramFolder };

    // The program uses EnterProgramFolder: the folder then stays the working
    // directory for the rest of the run.
    explicit SettingsFile(std::string programFolder,
                          WorkingDirectory workingDirectory = WorkingDirectory::Keep);

    void setUserDataParser(UserDataParser parser) { parseUserData_ = std::move(parser); }
    // Where the settings come from while the folder holds none yet (no file,
    // or an empty one): the program's own folder when the settings are kept
    // elsewhere. That file is only read, never written.
    void setFirstStartFolder(std::string folder) { firstStartFolder_ = std::move(folder); }

    // Direction 0 reads the file into the fields, direction 1 writes them.
    // Before writing, the caller copies the check mark of "Detailed Trace(&D)"
    // into o.detailedTrace.
    SettingsFileStatus readWriteSettingsFile(int direction, AnalyzerSettings& s, AppOptions& o);

    // Reads at start-up; creates an empty file when there is none, and reads
    // the first-start folder's file then. On NotOpened settingsFileAvailable()
    // becomes 0.
    SettingsFileStatus read(AnalyzerSettings& s, AppOptions& o);
    // Writes at shutdown while the file is available. The new content goes to
    // a temporary file in the same folder that replaces the old file only once
    // it is completely on disk, so a failure never leaves a cut file behind;
    // the temporary files of earlier writes that were killed go first. A
    // settings file that is a link stays one: the file it points at is
    // replaced.
    SettingsFileStatus write(const AnalyzerSettings& s, const AppOptions& o);

    // 1 until the file could not be opened; while 0 the program ends at
    // start-up and writes nothing at shutdown.
    int settingsFileAvailable() const { return available_; }
    // The preset makes the file available again.
    void presetAvailability() { available_ = 1; }

    const std::string& programFolder() const { return folder_; }
    std::string filePath() const;
    // Why the last read or write did not get through ("Permission denied"),
    // empty after one that did.
    const std::string& lastError() const { return error_; }

private:
    SettingsFileStatus failed(SettingsFileStatus status, std::string why);

    std::string folder_;
    std::string firstStartFolder_;
    WorkingDirectory workingDirectory_;
    UserDataParser parseUserData_;
    int available_ = 1;
    std::string error_;
};

}  // namespace rfv

/*
 * Serves the view's messages and settings in a run without a window. Messages become single lines
 * on standard error, written at once or kept while held, and settings are read from the first of
 * two folders whose file has content.
 */
#include "headless/headless_seams.h"

#include <cstdio>

#include "model/file_read.h"
#include "model/printable_text.h"
#include "model/settings_file.h"

namespace rfv {

namespace {
std::string settingsFileIn(const std::string& folder) {
    if (folder.empty()) return {};
    return folder + (folder.back() == '/' ? "" : "/") + std::string(kSettingsFileName);
}
}  // namespace

// A run of line breaks becomes one blank and trailing blanks go: "a\r\nb\n" gives "rfv520: a b".
std::string standardErrorLine(std::string_view text) {
    std::string flat;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            if (!flat.empty() && flat.back() != ' ') flat += ' ';
            continue;
        }
        flat += c;
    }
    while (!flat.empty() && flat.back() == ' ') flat.pop_back();
    return "rfv520: " + printableText(flat);
}

void StderrDialogs::messageBox(const std::string& text, const std::string&, MessageIcon) {
    // Held messages count too, even if they are dropped later.
    ++shown_;
    std::string line = standardErrorLine(text);
    if (holding_) {
        held_.push_back(std::move(line));
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void StderrDialogs::writeHeldMessages() {
    for (const std::string& line : held_) std::fprintf(stderr, "%s\n", line.c_str());
    held_.clear();
}

StoreResult ReadOnlySettingsStore::read(AnalyzerSettings& settings, AppOptions& options) {
    // The folder's own file, or while it has none (or an empty one) the
    // program folder's, as the window reads them.
    for (const std::string& folder : {place_.folder, place_.firstStartFolder}) {
        // An empty folder name gives an empty path, which is skipped.
        const std::string path = settingsFileIn(folder);
        if (path.empty()) continue;
        const FileStart start = readRegularFileStart(path, kSettingsReadMax);
        // An unreadable file and an empty one both lead on to the next folder.
        if (!start.bytes || start.bytes->empty()) continue;
        readSettingsText(*start.bytes, settings, options, parser_);
        break;
    }
    // Finding no file is no error: settings and options keep what the caller put in them.
    return StoreResult::Ok;
}

std::string ReadOnlySettingsStore::location() const {
    return settingsFileIn(place_.folder);
}

}  // namespace rfv

/*
 * Writes the live trace record to a PC file and reads one back. Saving takes the format from the
 * ending of the chosen name and builds the whole content in memory before the file is replaced.
 * Loading switches to Hold, reads and checks the file, and hands the record to RecordLoading,
 * which changes the trace and the settings. A file that fails a check brings a message and leaves
 * the live record as it was; a cancelled file dialog just ends the command.
 */
#include "app/pc_files.h"

#include "app/file_filter_list.h"
#include "app/view_context.h"
#include "files/file_io.h"

namespace rfv {

namespace {

constexpr const char* kSaveFilter = "*.dat|*.dat|*.csv|*.csv||";
constexpr const char* kLoadFilter = "*.dat|*.dat||";

void loadWentWrong(Dialogs& dialogs, const std::string& path) {
    dialogs.messageBox(fileFailureText("Load went wrong.", path), "Read error",
                       MessageIcon::Warning);
}

}  // namespace

int PcFiles::activeKind() const {
    // Uses the same rule as loading: the kind of the active stored trace, or the empty kind when
    // none is active.
    return loading_.fallback().traceKind;
}

void PcFiles::saveTraceFile() {
    FileChooserRequest request;
    request.filters = fileFilterList(kSaveFilter);
    request.defaultExtension = "dat";
    const std::optional<std::string> path = ctx_.dialogs.saveFile(request);
    if (!path) return;
    // The ending is compared in exactly this letter case, before anything is opened.
    const std::optional<TraceFileFormat> format = saveFormatOf(*path);
    if (!format) {
        ctx_.dialogs.messageBox(
            "Nothing was saved: the file name must end in .dat or .csv, in small letters.", "",
            MessageIcon::Warning);
        return;
    }
    std::string bytes;
    if (*format == TraceFileFormat::Binary) {
        // Built in a copy: the live record keeps the reference it came with.
        const TraceRecord::Image image =
            recordForSave(ctx_.liveTrace, activeKind(), ctx_.settings, ctx_.options).toBytes();
        bytes.assign(image.begin(), image.end());
    } else {
        bytes = traceCsv(ctx_.liveTrace, activeKind(), ctx_.settings, ctx_.options.model);
    }
    if (!replaceFile(*path, bytes))
        ctx_.dialogs.messageBox(fileFailureText("Save went wrong.", *path), "Write error",
                                MessageIcon::Warning);
}

void PcFiles::loadTraceRecord(int command) {
    // Comes before the file dialog, so acquisition stays on Hold even when the user then cancels.
    if (!loading_.refuseOrHold()) return;
    FileChooserRequest request;
    request.filters = fileFilterList(kLoadFilter);
    request.defaultExtension = "dat";
    const std::optional<std::string> path = ctx_.dialogs.openFile(request);
    if (!path) return;
    // Only a whole .dat file is taken; anything else changes nothing.
    if (!hasDatEnding(*path)) return loadWentWrong(ctx_.dialogs, *path);
    const std::optional<std::string> bytes = readFileStart(*path, trace_layout::kSize);
    if (!bytes) return loadWentWrong(ctx_.dialogs, *path);
    std::optional<TraceRecord> record = recordFromFile(
        {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, ctx_.liveTrace);
    if (!record) return loadWentWrong(ctx_.dialogs, *path);
    // The layout is converted before apply(), which checks the fields against their ranges and
    // makes the record the live one.
    convertOlderLayout(*record);
    loading_.apply(command, *record);
}

}  // namespace rfv

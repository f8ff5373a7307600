/*
 * Loads, saves and deletes the instrument's trace memories, one request and reply at a time over
 * the serial link. Each command first asks for its numbers in the same dialog and keeps the choice
 * in numberDialogMode. A memory's reply lands in the link's reply text and parsedMemory makes a
 * record of it, so that has to happen before the next request. Saving and deleting pause the live
 * capture while they use the link, show a progress window whose Cancel is looked at between steps,
 * and resume the capture afterwards.
 */
#include "app/instrument_memories.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "app/file_filter_list.h"
#include "app/rfv520_view.h"
#include "app/view_context.h"
#include "files/file_io.h"
#include "files/save_number.h"
#include "model/printable_text.h"

namespace rfv {

namespace {

constexpr const char* kSaveFilter = "*.dat|*.dat|*.csv|*.csv||";

// The wait window's progress form, on screen for one scope: every way out of
// a memory command takes it down. Its Cancel stops the run after the memory
// in progress.
class ProgressWindow {
public:
    explicit ProgressWindow(ViewContext& ctx)
        : dialogs_(ctx.dialogs), window_(ctx.link, ctx.options, ctx.display.numberDialogMode) {
        window_.setStoppable(true);
        dialogs_.showModeless(window_);
    }
    ~ProgressWindow() { dialogs_.closeModeless(window_); }
    // Not copyable, since a second object's destructor would close the window again.
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;
    WaitWindow& operator*() { return window_; }
    WaitWindow* operator->() { return &window_; }

private:
    Dialogs& dialogs_;
    WaitWindow window_;
};

// Runs its function on every way out of a scope, early returns included. It cannot be copied, as
// the function would then run twice, and the function must not throw, because it runs in a
// destructor.
class OnExit {
public:
    explicit OnExit(std::function<void()> f) : f_(std::move(f)) {}
    ~OnExit() { f_(); }
    OnExit(const OnExit&) = delete;
    OnExit& operator=(const OnExit&) = delete;

private:
    std::function<void()> f_;
};

// One point other than 0 makes the memory count as used. The range takes in index kMemoryPoints
// itself, hence the + 1.
bool emptyMemory(const TraceRecord& r) {
    return std::all_of(r.recordPoints.begin(), r.recordPoints.begin() + kMemoryPoints + 1,
                       [](std::uint8_t p) { return p == 0; });
}

// Pads to two digits and does not cut longer numbers: 5 gives "05", 123 gives "123".
std::string memoryNumberText(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

}  // namespace

// Reads the reply text the link holds at this moment, so call it right after a complete reply. The
// record starts as a copy of the live trace: what the parser does not set keeps the live value,
// and the live trace itself is not written to.
TraceRecord InstrumentMemories::parsedMemory(int number) {
    const int model = ctx_.options.model;
    TraceRecord r = ctx_.liveTrace;
    r.recordNumber = static_cast<std::int16_t>(number);
    // The parser reads the span and RBW words of the current model.
    setModelOfRecord(r, model);
    r.recordFormat = recordFormatFor(model);
    parseTraceRecord(ctx_.link.replyText(), kMemoryPoints, model, r, {},
                     ctx_.linkState.unchangedTraceCount);
    return r;
}

void InstrumentMemories::loadTraceRecord(int command) {
    if (!loading_.refuseOrHold()) return;
    DisplayState& d = ctx_.display;
    d.numberDialogMode = static_cast<int>(NumberDialogMode::Load);
    Csavenumber dialog(NumberDialogMode::Load, d.memoryStartNumber, d.memoryEndNumber);
    if (!ctx_.dialogs.saveNumber(dialog)) return;
    d.numberDialogMode = dialog.choice();
    const int n = dialog.startNumber();

    // Declared outside the block, so the busy cursor is already gone when the reply is judged
    // below.
    MemoryReply reply = MemoryReply::Nothing;
    {
        BusyScope busy(ctx_.busyCursor);
        if (!requestMemory(ctx_.link, n)) return ctx_.showConnectionError();
        reply = receiveMemoryToLoad(ctx_.link);
    }
    if (reply == MemoryReply::Refused) {
        ctx_.dialogs.messageBox("Memory " + memoryNumberText(n) + " could not be read.",
                                "Read error", MessageIcon::Warning);
        return;
    }
    // Nothing, no parameter block or only part of one: nothing is applied.
    if (reply != MemoryReply::Complete) return ctx_.showConnectionError();
    loading_.apply(command, parsedMemory(n));
}

void InstrumentMemories::saveInstrumentMemories() {
    // Acquisition holds while the memories come in; the capture that was
    // outstanding is ended first and a new one started at the end.
    const int running = ctx_.linkState.running;
    if (running == 1) view_.pauseCapture();
    ctx_.linkState.running = 0;
    // Set up before the first return, so a cancelled dialog or an unusable file name also restores
    // the running state and resumes the capture. The state is put back first, ahead of
    // resumeCapture.
    OnExit resume([this, running] {
        ctx_.linkState.running = running;
        view_.resumeCapture();
    });

    DisplayState& d = ctx_.display;
    d.numberDialogMode = static_cast<int>(NumberDialogMode::Save);
    Csavenumber dialog(NumberDialogMode::Save, d.memoryStartNumber, d.memoryEndNumber);
    if (!ctx_.dialogs.saveNumber(dialog)) return;
    d.numberDialogMode = dialog.choice();
    // The range is kept in the display state: saveMemories reads it from there, and the next
    // dialog opens with it.
    d.memoryStartNumber = dialog.startNumber();
    d.memoryEndNumber = dialog.endNumber();

    FileChooserRequest request;
    request.filters = fileFilterList(kSaveFilter);
    request.defaultExtension = "dat";
    request.confirmOverwrite = false;  // the files written carry numbers
    const std::optional<std::string> path = ctx_.dialogs.saveFile(request);
    if (!path) return;
    // The ending of the name chooses the format, and it is checked before any memory is requested.
    const std::optional<TraceFileFormat> format = formatOfAnyCase(*path);
    if (!format) {
        ctx_.dialogs.messageBox("Nothing was saved: the file name must end in .dat or .csv.", "",
                                MessageIcon::Warning);
        return;
    }
    // The pause at the top was made only with running at 1; this one covers the other states
    // before the link is used.
    view_.pauseCapture();
    saveMemories(*path, *format);
}

void InstrumentMemories::saveMemories(const std::string& path, TraceFileFormat format) {
    // The outcome is noted in the loop and reported after the inner block, when the progress
    // window and the busy cursor are gone.
    enum class End { Done, LinkFailed, WriteFailed } end = End::Done;
    std::string failedName;
    {
        // Has to precede the progress window, whose constructor reads this mode.
        ctx_.display.numberDialogMode = 1;
        ProgressWindow progress(ctx_);
        BusyScope busy(ctx_.busyCursor);
        const int start = ctx_.display.memoryStartNumber;
        const int last = ctx_.display.memoryEndNumber;
        progress->setProgressRange(start, last);
        progress->setProgressPosition(start);
        // What was written before a Cancel stays.
        for (int n = start; n <= last && end == End::Done && !progress->stopRequested(); ++n) {
            progress->setProgressPosition(n);
            const std::string name = numberedFileName(path, n);
            progress->setMessage(printableText(name));
            if (!requestMemory(ctx_.link, n)) {
                end = End::LinkFailed;
                break;
            }
            const MemoryReply reply = receiveMemoryToSave(ctx_.link);
            // No reply or a broken one counts as a failed link and ends the run, whereas a refusal
            // concerns this memory alone and the loop goes on.
            if (reply == MemoryReply::Nothing || reply == MemoryReply::Partial) {
                end = End::LinkFailed;
                break;
            }
            // Refused, or no parameter block: there is no memory to write.
            if (reply != MemoryReply::Complete) continue;
            TraceRecord r = parsedMemory(n);
            // An empty memory gets no file, so the numbers can have gaps: with 3 to 5 chosen and 4
            // empty, only 3 and 5 are written.
            if (emptyMemory(r)) continue;
            std::string bytes;
            if (format == TraceFileFormat::Binary) {
                // Only the binary image has its reference converted; memoryCsv gets the record as
                // parsed.
                referenceToDbm(r);
                const TraceRecord::Image image = r.toBytes();
                bytes.assign(image.begin(), image.end());
            } else {
                bytes = memoryCsv(r, ctx_.options.model);
            }
            if (!replaceFile(name, bytes)) {
                end = End::WriteFailed;
                failedName = name;
            }
        }
    }
    if (end == End::LinkFailed) ctx_.showConnectionError();
    if (end == End::WriteFailed)
        ctx_.dialogs.messageBox(fileFailureText("Save went wrong.", failedName), "Write error",
                                MessageIcon::Warning);
}

void InstrumentMemories::deleteInstrumentMemories() {
    DisplayState& d = ctx_.display;
    d.numberDialogMode = static_cast<int>(NumberDialogMode::Delete);
    Csavenumber dialog(NumberDialogMode::Delete, d.memoryStartNumber, d.memoryEndNumber);
    if (!ctx_.dialogs.saveNumber(dialog)) return;
    d.numberDialogMode = dialog.choice();
    // Left before the capture is paused, so there is nothing to resume.
    if (d.numberDialogMode == 0) return;

    view_.pauseCapture();
    const ClearResult result = deleteRange(dialog.startNumber(), dialog.endNumber(),
                                           dialog.paramChecked(), dialog.traceChecked());
    switch (result) {
        case ClearResult::Ok:
            break;
        case ClearResult::Refused:
            ctx_.dialogs.messageBox("Delete went wrong.", "Communication error",
                                    MessageIcon::Warning);
            break;
        case ClearResult::WriteFailed:
            // showConnectionError takes no argument, so the outcome is put into the reply text
            // ahead of it.
            ctx_.link.setReplyText(kWriteError);
            ctx_.showConnectionError();
            break;
        case ClearResult::NoReply:
            ctx_.link.setReplyText("");
            ctx_.showConnectionError();
            break;
    }
    view_.resumeCapture();
}

InstrumentMemories::ClearResult InstrumentMemories::clear(const std::string& command) {
    SerialLink& link = ctx_.link;
    link.setTransmitText(command);
    // Emptied before the write, so that an earlier answer cannot pass for this one; a failed write
    // then shows as kWriteError in the same text.
    link.setReplyText("");
    link.writeTransmitBuffer();
    if (link.replyText() == kWriteError) return ClearResult::WriteFailed;
    link.readReply(LineReplyEnd{});
    const std::string_view reply = link.replyText();
    // Only the first two letters count, in either case, so "ok" and "OK 3" both succeed. Any other
    // text except kReadError is a refusal.
    if (sameStartNoCase(reply, "OK", 2) == 0) return ClearResult::Ok;
    return reply == kReadError ? ClearResult::NoReply : ClearResult::Refused;
}

InstrumentMemories::ClearResult InstrumentMemories::deleteRange(int start, int end, bool param,
                                                                bool trace) {
    ProgressWindow progress(ctx_);
    BusyScope busy(ctx_.busyCursor);
    progress->setCaption("Message window");
    progress->setMessage("Please wait...");
    progress->setProgressRange(start, end + 1);
    progress->setProgressPosition(start);

    // A Cancel stops before the next clear command: the one under way ends.
    if (start == kMemoryNumberMin && end == kMemoryNumberMax) {
        progress->setProgressPosition(kMemoryNumberMax);
        ClearResult result = ClearResult::Ok;
        for (MemoryPart part : {MemoryPart::Param, MemoryPart::Trace}) {
            if (!(part == MemoryPart::Param ? param : trace) || progress->stopRequested()) continue;
            ClearResult r = clear(clearAllCommandText(part));
            // The first try is not counted, so a part is sent at most 1 + kClearAllResends times.
            for (int k = 0;
                 k < kClearAllResends && r != ClearResult::Ok && !progress->stopRequested(); ++k)
                r = clear(clearAllCommandText(part));
            // A failure of the first part does not keep the second from being cleared, and a later
            // success does not wipe the failure out; if both fail, the second one's result is
            // returned.
            if (r != ClearResult::Ok) result = r;
        }
        return result;
    }

    // Counts failures over the whole range and is not reset by a success. The run gives up on the
    // failure after the limit: with a limit of 3, on the fourth.
    int failures = 0;
    for (int n = start; n <= end && !progress->stopRequested();) {
        progress->setProgressPosition(n);
        progress->setMessage(deleteProgressText(n, start, end));
        // A failed part does this number again, both parts.
        ClearResult r = param ? clear(clearCommandText(MemoryPart::Param, n)) : ClearResult::Ok;
        if (r == ClearResult::Ok && trace) r = clear(clearCommandText(MemoryPart::Trace, n));
        if (r == ClearResult::Ok) {
            ++n;
            continue;
        }
        if (++failures > kDeleteFailureLimit) return r;
    }
    // A Cancel ends here as well, so the caller shows no message for it.
    return ClearResult::Ok;
}

}  // namespace rfv

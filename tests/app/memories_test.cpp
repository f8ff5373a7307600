// Load KVA, KVA Data Save and KVA Data Delete against a scripted instrument:
// what went out on the line, what came back, what the program made of it.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/instrument_memories.h"
#include "app/menu_ids.h"
#include "files/trace_file.h"
#include "link/command_id.h"
#include "model/control_ids.h"
#include "tests/support/memory_text.h"
#include "tests/support/temp_folder.h"
#include "view_harness.h"

using namespace rfv;
using namespace rfv::test;

namespace {

// A memory that differs from the default text in its reference unit. 117 dBuV is 10 dBm, the two
// scales lying 107 apart, so a test can tell a converted level from one taken over as it stands.
MemoryContent inDbuv() {
    MemoryContent m;
    m.center = "2440.000000M";
    m.span = "100M";
    m.reference = "117dBuV";
    m.sweepAndDetection = "1NEG";
    m.rbw = "300K";
    m.vbw = "30K";
    m.scale = "2";
    m.value = 0x80;
    return m;
}

struct MemoriesView : ViewHarness {
    MemoriesView() {
        view.presetSettings();
        ctx.link.openPort();
        // Lines without an answer of their own get OK, so clears and settings succeed unless a
        // test says otherwise.
        port.replyToOthers = "OK\r\n";
    }
    // Scripts the reply to one memory's request. The key is the exact line with two digits, so
    // memory 5 answers to SRS05. An empty text stands for an instrument that stays silent.
    void memory(int n, const std::string& text) {
        char line[16];
        std::snprintf(line, sizeof line, "SRS%02d\r\n", n);
        port.answers[line] = text;
    }
    // Runs a memory command with the numbers the user types (nothing: Cancel).
    void run(int menu, std::vector<NumberDialogAttempt> attempts,
             std::optional<std::string> path = std::nullopt) {
        // All attempts belong to one dialog: when one is refused, or its question is answered No,
        // the dialog takes the next, and running out of them acts as Cancel. The logs of the line
        // and of the sender are cleared here, but messages, progress steps and dialogs shown are
        // kept from run to run.
        dialogs.numberAnswers = {std::move(attempts)};
        dialogs.saveAnswers = {std::move(path)};
        port.written.clear();
        sender.sent.clear();
        view.onMenu(menu);
    }
    TempFolder folder;
};

TEST(LoadKva, AMemoryIsAppliedWithItsReferenceInItsOwnUnit) {
    MemoriesView h;
    h.memory(5, memoryText(inDbuv()));
    h.run(LoadKva, {{"5", "", false, false}});
    ASSERT_EQ(h.dialogs.numberDialogsShown.size(), 1u);
    EXPECT_EQ(h.dialogs.numberDialogsShown[0],
              (ShownNumberDialog{"Load number select", "0", "", false, false, false}));
    // The sender is a scripted one that keeps its commands in its own list, so the port sees the
    // request for the memory and nothing of the settings sent afterwards.
    EXPECT_EQ(h.port.written, "SRS05\r\n");
    EXPECT_TRUE(h.dialogs.messages.empty());
    const AnalyzerSettings& s = h.ctx.settings;
    EXPECT_EQ(s.centerFrequency, 2.44e9);
    EXPECT_EQ(s.span, 9);
    EXPECT_EQ(s.sweepTime, 4);
    EXPECT_EQ(s.detection, 1);
    EXPECT_EQ(s.rbw, 4);
    EXPECT_EQ(s.vbw, 5);
    EXPECT_EQ(s.scale, 0);
    // Unit 1 goes with dBuV. The level itself is kept in dBm, 117 - 107 = 10, while the edit field
    // shows the memory's own figure.
    EXPECT_EQ(s.referenceUnit, 1);
    EXPECT_EQ(s.referenceLevel, 10);
    EXPECT_EQ(h.ctx.form.text(ReferenceEdit), "117");
    EXPECT_EQ(h.ctx.liveTrace.recordNumber, 5);
    EXPECT_EQ(h.ctx.traces.traceKind[1], 32);
    EXPECT_EQ(h.ctx.traces.tracePoints[1][250], 0x80);
    // The settings go to the instrument after the memory is applied, nine commands with the centre
    // frequency in front.
    EXPECT_EQ(h.sender.sent.front(), cmd::SetCenterFrequency);
    EXPECT_EQ(h.sender.sent.size(), 9u);
    EXPECT_EQ(h.ctx.display.memoryStartNumber, 0) << "a load keeps the save's range";
}

// A memory's level beyond the instrument's range is brought into it before
// it is used, and shown in the memory's own unit.
TEST(LoadKva, AReferenceBeyondTheLevelRangeIsBroughtIntoIt) {
    struct Case {
        const char* reference;
        int level;
        const char* shown;
    };
    // The limits are -60 and 10 dBm, and the comparison is made after conversion. 204 dBuV is 97
    // dBm, so it is cut to 10 and shown as 117. -30 dBV is -17 dBm, which is inside the range and
    // stays as it is.
    const Case cases[] = {
        {"204dBuV", 10, "117"},
        {"-123dBm", -60, "-60"},
        {"50dBm", 10, "10"},
        {"-30dBV", -17, "-30"},
    };
    for (const Case& c : cases) {
        // Loading the parameters alone has to limit the level in the same way as loading the whole
        // memory.
        for (int command : {LoadKva, LoadKvaParamOnly}) {
            SCOPED_TRACE(testing::Message() << c.reference << " command " << command);
            MemoriesView h;
            MemoryContent m;
            m.reference = c.reference;
            h.memory(5, memoryText(m));
            // A value no case expects, so a command that was not sent cannot pass for a right one.
            int sentLevel = 999;
            // Notes the level at the moment of sending. Looking at the settings after the run
            // would not show whether they were limited before or after the instrument got them.
            h.sender.script[cmd::SetReferenceLevel] = [&sentLevel](ViewContext& x) {
                sentLevel = x.settings.referenceLevel;
                return 1;
            };
            h.run(command, {{"5", "", false, false}});
            EXPECT_EQ(sentLevel, c.level);
            EXPECT_EQ(h.ctx.settings.referenceLevel, c.level);
            EXPECT_EQ(h.ctx.form.text(ReferenceEdit), c.shown);
        }
    }
}

TEST(LoadKva, WhatIsNotAWholeMemoryIsNotApplied) {
    struct Case {
        const char* name;
        std::string reply;     // empty: the instrument stays silent
        ShownMessage message;  // empty text: the connection message
        std::vector<int> waits;
    };
    MemoryContent cut = inDbuv();
    // Ends the trace early, so the reply starts well and then stops.
    cut.points = 120;
    // A refusal names the memory in a warning of its own; the other three count as a lost
    // connection. The cut reply is the one case with a pause, as its first part has arrived and
    // more is waited for.
    const Case cases[] = {
        {"refused",
         "ERR\r\n",
         {"Memory 05 could not be read.", "Read error", MessageIcon::Warning},
         {}},
        {"silent", "", {}, {}},
        {"cut short", memoryText(cut), {}, {500}},
        {"no parameter block", "CF   1000M\r\nTRACE\r\n00,00\r\n", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoriesView h;
        h.memory(5, c.reply);
        // Makes the live record differ from a fresh one, so a load that resets it is noticed as
        // well as one that overwrites it.
        h.ctx.liveTrace.recordCenter = 7e8;
        const TraceRecord before = h.ctx.liveTrace;
        // Drops the pauses of the set-up, since the list is compared as a whole below.
        h.clock.forgetSleeps();
        h.run(LoadKva, {{"5", "", false, false}});
        EXPECT_EQ(h.ctx.liveTrace, before);
        // A memory that was not applied must not send settings either, or instrument and program
        // would no longer agree.
        EXPECT_TRUE(h.sender.sent.empty());
        EXPECT_EQ(h.clock.sleeps(), c.waits);
        // The connection message goes through the sender, which counts it, and so does not turn up
        // among the dialog messages.
        if (c.message.text.empty()) {
            EXPECT_EQ(h.sender.connectionErrors, 1);
            EXPECT_TRUE(h.dialogs.messages.empty());
        } else {
            EXPECT_EQ(h.sender.connectionErrors, 0);
            EXPECT_EQ(h.dialogs.messages, std::vector<ShownMessage>{c.message});
        }
    }
}

TEST(LoadKva, AFailedRequestIsAConnectionFailure) {
    MemoriesView h;
    h.port.writeFails = true;
    h.run(LoadKva, {{"5", "", false, false}});
    EXPECT_EQ(h.sender.connectionErrors, 1);
    // The reply text carries the write error, which tells a request that did not go out from an
    // instrument that did not answer.
    EXPECT_EQ(h.ctx.link.replyText(), kWriteError);
    EXPECT_TRUE(h.clock.sleeps().empty()) << "nothing is waited for";
}

TEST(KvaDataSave, AMemorysDatFileLoadsAsTheMemoryDoes) {
    MemoriesView h;
    h.memory(3, memoryText(inDbuv()));
    // The name chosen is a pattern: the memory's number goes in before the ending, so mem.dat
    // becomes mem03.dat.
    h.run(KvaDataSave, {{"3", "3"}}, h.folder.name("mem.dat"));
    const std::string file = h.folder.name("mem03.dat");
    ASSERT_EQ(TempFolder::read(file).size(), 1104u);
    const std::string bytes = TempFolder::read(file);
    const std::optional<TraceRecord> saved =
        TraceRecord::fromBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(saved);
    // The file holds 10 and not 117, so a later load from disk needs no knowledge of how the
    // memory was written.
    EXPECT_EQ(saved->recordReference, 10) << "in dBm, as a PC save writes it";
    EXPECT_EQ(saved->recordNumber, 3);
    EXPECT_EQ(saved->recordKind, 32);
    EXPECT_EQ(saved->recordFormat, 2);

    h.run(LoadKva, {{"3", "", false, false}});
    // Copies of the state after the load from the instrument. The preset that follows wipes the
    // settings, so the values compared at the end can only have come from the file.
    const AnalyzerSettings fromMemory = h.ctx.settings;
    const std::string shownFromMemory = h.ctx.form.text(ReferenceEdit);
    presetAnalyzerSettings(h.ctx.settings);
    h.dialogs.openAnswers = {file};
    h.view.onMenu(LoadPc);
    EXPECT_EQ(h.ctx.settings.referenceLevel, fromMemory.referenceLevel);
    EXPECT_EQ(h.ctx.settings.referenceUnit, fromMemory.referenceUnit);
    EXPECT_EQ(h.ctx.settings.centerFrequency, fromMemory.centerFrequency);
    EXPECT_EQ(h.ctx.form.text(ReferenceEdit), shownFromMemory);
}

TEST(KvaDataSave, TheLiveTraceAndAcquisitionComeBackAsTheyWere) {
    MemoriesView h;
    h.memory(3, memoryText());
    // A refused memory in the middle of a save is passed over in silence, while a load of a single
    // one reports it.
    h.memory(4, "ERR\r\n");
    h.memory(5, memoryText(inDbuv()));
    h.ctx.linkState.running = 1;
    // The 9 here and the 8 below are marks that neither memory would leave. A save reads memories
    // through the program's own trace data, and these show that it was put back.
    h.ctx.liveTrace.recordPoints.fill(9);
    h.ctx.traces.tracePoints[1].fill(8);
    const TraceRecord live = h.ctx.liveTrace;
    h.run(KvaDataSave, {{"3", "5"}}, h.folder.name("mem.csv"));

    EXPECT_EQ(h.port.written, "SRS03\r\nSRS04\r\nSRS05\r\n");
    EXPECT_EQ(h.folder.entries(), 2u);
    EXPECT_EQ(h.ctx.liveTrace, live);
    EXPECT_EQ(h.ctx.traces.tracePoints[1][0], 8);
    EXPECT_EQ(h.ctx.linkState.running, 1);
    EXPECT_EQ(h.view.runningAtPause.front(), 1) << "the capture is ended before Hold";
    EXPECT_EQ(h.view.runningAtResume, (std::vector<int>{1})) << "and a new one started";
    // The range is remembered and offered by the next save.
    EXPECT_EQ(h.ctx.display.memoryStartNumber, 3);
    EXPECT_EQ(h.ctx.display.memoryEndNumber, 5);
    // mem.csv itself is not written, only the numbered names made from it, so there is nothing to
    // confirm for the name chosen.
    EXPECT_FALSE(h.dialogs.saveRequests.back().confirmOverwrite);
    EXPECT_EQ(h.dialogs.progressWindowsClosed, 1);
    EXPECT_TRUE(h.dialogs.progressWindows.empty());
    EXPECT_EQ(h.busy.depth, 0);
    ASSERT_FALSE(h.dialogs.progressSteps.empty());
    // The window runs over the memory numbers themselves, 3 to 5, and not from zero.
    const ProgressStep& last = h.dialogs.progressSteps.back();
    EXPECT_EQ(last.message, h.folder.name("mem05.csv"));
    EXPECT_EQ(last.minimum, 3);
    EXPECT_EQ(last.maximum, 5);
    EXPECT_EQ(last.position, 5);

    // The memory's CSV follows its own reference, scale and span.
    const std::string csv = TempFolder::read(h.folder.name("mem05.csv"));
    // The heading takes 33 characters, so a search from 35 starts inside the first line of values
    // and finds its end; the 2 takes in the line end. The line starts at 2.39 GHz, half a span
    // below the centre, and its level is in dBuV like the heading.
    EXPECT_EQ(csv.substr(0, csv.find("\r\n", 35) + 2),
              "Frequency,Reference level(DBUV)\r\n2.3900G,111.24\r\n");
}

// The progress window's Cancel, pressed while a memory is under way: that
// memory is finished (a save writes its file), nothing after it is asked for,
// and the capture goes on as at the end of a whole run.
TEST(MemoryTransfers, CancelStopsAfterTheMemoryInProgress) {
    struct Case {
        const char* name;
        int menu;
        NumberDialogAttempt numbers;
        const char* cancelOn;  // the line under way when Cancel is pressed
        std::string written;
        std::vector<std::string> files;
    };
    // In a range the S and W lines of one number belong together: Cancel during MCLRS8 still lets
    // MCLRW8 go out. With the ALL commands each line is a step by itself, so Cancel during the
    // first holds back the second.
    const Case cases[] = {
        {"save",
         KvaDataSave,
         {"3", "7"},
         "SRS04\r\n",
         "SRS03\r\nSRS04\r\n",
         {"mem03.dat", "mem04.dat"}},
        {"save, at its first memory",
         KvaDataSave,
         {"3", "7"},
         "SRS03\r\n",
         "SRS03\r\n",
         {"mem03.dat"}},
        {"delete of a range, both parts",
         KvaDataDelete,
         {"5", "20", true, true},
         "MCLRS8\r\n",
         "MCLRS6\r\nMCLRW6\r\nMCLRS7\r\nMCLRW7\r\nMCLRS8\r\nMCLRW8\r\n",
         {}},
        {"delete of every memory",
         KvaDataDelete,
         {"0", "99", true, true},
         "MCLRSALL\r\n",
         "MCLRSALL\r\n",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoriesView h;
        // The whole range has content, so a run that ends early was ended by Cancel and not by a
        // missing answer.
        for (int n = 3; n <= 7; ++n) h.memory(n, memoryText());
        h.ctx.linkState.running = 1;
        // Runs while the line is being written, when the progress window is open, and so lands in
        // the middle of a memory's transfer. Cancel only leaves a mark that is looked at once the
        // memory is done.
        h.port.onWrite = [&](const std::string& line) {
            if (line == c.cancelOn) h.dialogs.progressWindows.back()->cancel();
        };
        h.run(c.menu, {c.numbers}, h.folder.name("mem.dat"));
        EXPECT_EQ(h.port.written, c.written);
        EXPECT_EQ(h.dialogs.progressCancelShown, std::vector<bool>{true});
        EXPECT_TRUE(h.dialogs.messages.empty());
        // A folder gives its names in no fixed order, so they are sorted before the comparison.
        std::vector<std::string> files = h.folder.names();
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, c.files);
        // The memory under way at Cancel has to give a file of full size, not a part of one.
        for (const std::string& f : files)
            EXPECT_EQ(TempFolder::read(h.folder.name(f)).size(), 1104u) << f;
        EXPECT_EQ(h.dialogs.progressWindowsClosed, 1);
        EXPECT_EQ(h.busy.depth, 0);
        // Acquisition ran before the command and must run again after it, started once and not
        // once for each memory.
        EXPECT_EQ(h.ctx.linkState.running, 1);
        EXPECT_EQ(h.view.captureResumes, 1);
    }
}

TEST(KvaDataSave, ASilentInstrumentEndsTheRunWithTheConnectionMessage) {
    MemoriesView h;
    // Takes away the default OK, so that no line is answered. The run must end at the first of its
    // hundred memories, as waiting out the time-out for each would hold the user up.
    h.port.replyToOthers.clear();
    h.run(KvaDataSave, {{"0", "99"}}, h.folder.name("mem.dat"));
    EXPECT_EQ(h.port.written, "SRS00\r\n");
    EXPECT_EQ(h.sender.connectionErrors, 1);
    EXPECT_EQ(h.folder.entries(), 0u);
    EXPECT_EQ(h.dialogs.progressWindowsClosed, 1);
    EXPECT_EQ(h.busy.depth, 0);
}

TEST(KvaDataSave, AFailedWriteStopsTheRun) {
    MemoriesView h;
    h.memory(1, memoryText());
    h.memory(2, memoryText());
    // The folder in the path does not exist, so the first file fails. Memory 2 has an answer ready
    // but is not asked for, since its file would go to the same place.
    h.run(KvaDataSave, {{"1", "2"}}, h.folder.name("missing/mem.dat"));
    EXPECT_EQ(h.port.written, "SRS01\r\n");
    EXPECT_EQ(
        h.dialogs.messages,
        (std::vector<ShownMessage>{{"Save went wrong.", "Write error", MessageIcon::Warning}}));
    EXPECT_EQ(h.dialogs.progressWindowsClosed, 1);
}

TEST(KvaDataSave, AnUnknownEndingAsksTheInstrumentNothing) {
    MemoriesView h;
    h.ctx.linkState.running = 1;
    h.run(KvaDataSave, {{"1", "2"}}, h.folder.name("mem.txt"));
    EXPECT_EQ(h.port.written, "");
    ASSERT_EQ(h.dialogs.messages.size(), 1u);
    // The ending is judged before the progress window opens and before the line is used.
    EXPECT_EQ(h.dialogs.progressWindowsClosed, 0);
    EXPECT_EQ(h.folder.entries(), 0u);
    EXPECT_EQ(h.ctx.linkState.running, 1);
    // The capture had already been paused for the dialogs, so it has to be resumed on this early
    // way out too.
    EXPECT_EQ(h.view.runningAtResume, (std::vector<int>{1}));
    // A range the dialog refuses is not kept.
    h.run(KvaDataSave, {{"7", "3"}});
    // The numbers 1 and 2 were kept although their save failed on the ending; 7 to 3 runs
    // backwards and is refused in the dialog, so it does not replace them.
    EXPECT_EQ(h.ctx.display.memoryStartNumber, 1);
    EXPECT_EQ(h.ctx.display.memoryEndNumber, 2);
    EXPECT_EQ(h.dialogs.numberDialogsShown.back().startText, "1") << "the last range is offered";
}

TEST(KvaDataDelete, TheProgressWindowCountsThroughTheRange) {
    MemoriesView h;
    h.run(KvaDataDelete, {{"5", "5", true, true}});
    EXPECT_EQ(h.port.written, "MCLRS6\r\nMCLRW6\r\n");
    ASSERT_GE(h.dialogs.progressSteps.size(), 2u);
    // A range of one number still ends at 100%, with bounds of 5 and 6 that do not fall together.
    EXPECT_EQ(h.dialogs.progressSteps.back(),
              (ProgressStep{"Message window", "Please wait... 100%", 5, 6, 5}));
    EXPECT_EQ(h.dialogs.numberDialogsShown[0],
              (ShownNumberDialog{"Delete number select", "0", "99", true, true, true}));
    EXPECT_EQ(h.view.captureResumes, 1);
    EXPECT_EQ(h.busy.depth, 0);

    h.run(KvaDataDelete, {{"0", "2", true, false}});
    // The first flag chooses the W commands and the second the S commands. Numbers 0 to 2 go out
    // as 1 to 3.
    EXPECT_EQ(h.port.written, "MCLRW1\r\nMCLRW2\r\nMCLRW3\r\n");
    std::vector<std::string> messages;
    // The steps of the first run are still in the list, so the text is searched for and not
    // expected at a fixed place.
    for (const ProgressStep& step : h.dialogs.progressSteps) messages.push_back(step.message);
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Please wait... 50%"), messages.end());

    // Neither part chosen: nothing to do.
    h.run(KvaDataDelete, {{"0", "2", false, false}});
    EXPECT_EQ(h.port.written, "");
}

// Nothing is erased before the user says Yes to the range chosen; No (the
// default, what a second Enter gives) goes back to the numbers.
TEST(KvaDataDelete, AsksBeforeErasingAndNoErasesNothing) {
    MemoriesView h;
    // The last flag is the answer to the question. No brings the dialog back, and with no further
    // attempt queued it ends as Cancel.
    h.run(KvaDataDelete, {{"0", "99", true, true, false}});
    EXPECT_EQ(h.dialogs.numberQuestions,
              (std::vector<std::string>{"Delete memories 0 to 99 from the instrument?"}));
    EXPECT_EQ(h.port.written, "");
    // The command ended before the capture was touched, so there was nothing to resume.
    EXPECT_EQ(h.view.captureResumes, 0);
    EXPECT_EQ(h.dialogs.progressWindowsClosed, 0) << "no progress window opened";

    h.dialogs.numberQuestions.clear();
    h.run(KvaDataDelete, {{"0", "99", true, true, false}, {"5", "5", true, false, true}});
    // The question uses the numbers as typed, so memory 5 is named although the command sent is
    // MCLRW6. A range of one is worded in the singular.
    EXPECT_EQ(h.dialogs.numberQuestions,
              (std::vector<std::string>{"Delete memories 0 to 99 from the instrument?",
                                        "Delete memory 5 from the instrument?"}));
    EXPECT_EQ(h.port.written, "MCLRW6\r\n");

    // A save and a load erase nothing and ask nothing.
    h.dialogs.numberQuestions.clear();
    h.run(KvaDataSave, {{"3", "3", true, false, false}}, h.folder.name("mem.dat"));
    h.run(LoadKva, {{"3", "", false, false, false}});
    EXPECT_TRUE(h.dialogs.numberQuestions.empty());
}

TEST(KvaDataDelete, RefusedClearsAreRetriedUntilTheLimit) {
    MemoriesView h;
    h.port.replyToOthers = "ERR\r\n";
    h.run(KvaDataDelete, {{"0", "5", true, false}});
    std::string eleven;
    // With <= the count is the first sending plus the limit of repeats. After that the run stops:
    // memories 2 to 6 are not tried.
    for (int i = 0; i <= InstrumentMemories::kDeleteFailureLimit; ++i) eleven += "MCLRW1\r\n";
    EXPECT_EQ(h.port.written, eleven);
    EXPECT_EQ(h.dialogs.messages,
              (std::vector<ShownMessage>{
                  {"Delete went wrong.", "Communication error", MessageIcon::Warning}}));
    EXPECT_EQ(h.view.captureResumes, 1);

    // An ALL command is sent again up to 20 times, then the next part follows.
    h.dialogs.messages.clear();
    // W now succeeds while S still gets ERR from the default, so the two parts can be told apart.
    h.port.answers["MCLRWALL\r\n"] = "OK\r\n";
    h.run(KvaDataDelete, {{"0", "99", true, true}});
    std::string all;
    for (int i = 0; i <= InstrumentMemories::kClearAllResends; ++i) all += "MCLRSALL\r\n";
    EXPECT_EQ(h.port.written, all + "MCLRWALL\r\n");
    // One message tells of the failed S part, even though the W part after it succeeded.
    EXPECT_EQ(h.dialogs.messages.size(), 1u);
}

}  // namespace

#pragma once
// The instrument's numbered memories: "Load KVA" fetches one into the program,
// "KVA Data Save(&A)..." writes a range of them to numbered PC files, "KVA Data
// Delete(&D)..." clears a range (trace part, parameter part or both).
#include "app/record_loading.h"
#include "files/memory_transfer.h"

namespace rfv {

struct ViewContext;
class CRFV520View;

class InstrumentMemories {
public:
    InstrumentMemories(ViewContext& ctx, CRFV520View& view)
        : ctx_(ctx), view_(view), loading_(ctx, view) {}

    // Menu commands 32811, 32812 and 32813.
    void loadTraceRecord(int command);
    // Menu command 32792.
    void saveInstrumentMemories();
    // Menu command 32804.
    void deleteInstrumentMemories();

    // Failed clears a delete run retries before it gives up; an ALL command is
    // sent again up to this many times.
    static constexpr int kDeleteFailureLimit = 10;
    static constexpr int kClearAllResends = 20;

private:
    enum class ClearResult { Ok, Refused, WriteFailed, NoReply };

    // The memory's text in the reply buffer parsed over a copy of the live
    // record, as memory `number` of the current model.
    TraceRecord parsedMemory(int number);
    void saveMemories(const std::string& path, TraceFileFormat format);
    // Sends one clear command and reads its answer.
    ClearResult clear(const std::string& command);
    // Ok, or how the last clear failed when the run gave up.
    ClearResult deleteRange(int start, int end, bool param, bool trace);

    ViewContext& ctx_;
    CRFV520View& view_;
    RecordLoading loading_;
};

}  // namespace rfv

// A .dat file as the PC load takes it: whatever the file holds, the record
// that survives the checks names only words of the lists, a center in range
// and a kind with a known point count, so the settings it gives build every
// command, and its image reads back the same.
#include <cstdint>
#include <vector>

#include "files/trace_file.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_input.h"
#include "link/command_text.h"

using namespace rfv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const int model = in.choose(3);
    std::string_view rest = in.rest();
    // Exactly the file's size, so a read past its end shows.
    std::vector<std::uint8_t> file(rest.begin(), rest.end());

    AnalyzerSettings s;
    AppOptions o;
    LinkState l;
    presetAnalyzerSettings(s);
    presetAppOptions(o);
    presetLinkState(l);
    o.model = model;

    TraceRecord current;
    auto loaded = recordFromFile(file, current);
    if (!loaded) return 0;
    TraceRecord r = *loaded;
    convertOlderLayout(r);
    keepRecordInRange(r, RecordFallback{s, model, 2});

    s.centerFrequency = r.recordCenter;
    s.span = r.recordSpan;
    s.rbw = r.recordRbw;
    s.vbw = r.recordVbw;
    s.sweepTime = r.recordSweepTime;
    s.detection = r.recordDetection;
    s.scale = r.recordScale;
    s.referenceLevel = r.recordReference;
    for (CommandId id : {CommandId::SetCenterFrequency, CommandId::SetSpan, CommandId::SetRbw,
                         CommandId::SetVbw, CommandId::SetSweepTime, CommandId::SetDetection,
                         CommandId::SetScale})
        if (!buildCommandText(toInt(id), s, o, l)) fuzz::propertyFailed();
    fuzz::checkEveryCommandLine(s, o, l);

    (void)traceCsv(r, r.recordKind, s, model);
    (void)memoryCsv(r, model);
    auto image = r.toBytes();
    auto back = TraceRecord::fromBytes(image);
    if (!back || !(*back == r)) fuzz::propertyFailed();
    return 0;
}

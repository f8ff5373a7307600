// The settings file reader on any file, and the file written from what it
// read: written, read and written again, the two files are the same, and every
// command built from the settings read is one line with finite numbers.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_input.h"
#include "model/settings_file.h"

using namespace rfv;

namespace {
void preset(AnalyzerSettings& s, AppOptions& o) {
    presetAnalyzerSettings(s);
    presetAppOptions(o);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    AnalyzerSettings s;
    AppOptions o;
    preset(s, o);
    readSettingsText(in.rest(), s, o, {});

    LinkState l;
    presetLinkState(l);
    fuzz::checkEveryCommandLine(s, o, l);

    const std::string first = writeSettingsText(s, o);
    AnalyzerSettings s2;
    AppOptions o2;
    preset(s2, o2);
    readSettingsText(first, s2, o2, {});
    if (writeSettingsText(s2, o2) != first) fuzz::propertyFailed();
    return 0;
}

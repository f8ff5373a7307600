// A user data file on its way to the instrument: any file content becomes
// exactly one command line, and the table parser stays inside its ten entries.
#include <cstdint>

#include "files/user_data.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_input.h"
#include "link/command_text.h"

using namespace rfv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const UserDataCommand& command = in.choose(2) ? kWriteMfUserData : kWriteEfUserData;
    std::string_view file = in.takeText(kUserDataFileReadMax);

    AnalyzerSettings s;
    AppOptions o;
    LinkState l;
    presetAnalyzerSettings(s);
    presetAppOptions(o);
    presetLinkState(l);
    UserCorrectionTables tables{};

    UserDataText text = userDataFromFile(file);
    if (text.error) return 0;
    storeUserData(command, text.text, o, tables);
    auto line = buildCommandText(command.commandId, s, o, l);
    if (line && !fuzz::isSingleLine(*line)) fuzz::propertyFailed();
    return 0;
}

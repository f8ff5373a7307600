// setup.ini on any bytes: a package name it gives is a plain file name in
// setup's own folder, and the reason it gives none has no control character.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_checks.h"
#include "updater/setup_ini.h"

using namespace rfv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto name = updater::packageNameFromSetupIni(text);
    if (name.ok()) {
        if (!updater::isPlainFileName(name.value)) fuzz::propertyFailed();
    } else {
        for (char c : name.error->reason)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) fuzz::propertyFailed();
    }
    return 0;
}

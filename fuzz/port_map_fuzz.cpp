// RFV520-ports.ini on any bytes: every device kept is one that may be opened,
// and the map written out reads back as the same map, with nothing left out.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_checks.h"
#include "link/port_map.h"

using namespace rfv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PortMapText read = readPortMapText(text);
    for (const std::string& device : read.map.devices)
        if (!device.empty() && deviceNameProblem(device)) fuzz::propertyFailed();
    const PortMapText again = readPortMapText(writePortMapText(read.map));
    if (!(again.map == read.map) || !again.ignored.empty()) fuzz::propertyFailed();
    return 0;
}

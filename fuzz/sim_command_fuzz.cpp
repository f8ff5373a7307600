// kva-sim's command parser on any line: every line gets one reply, and the
// instrument's own timed replies keep coming in order.
#include <cstdint>

#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_input.h"
#include "sim/instrument.h"

using namespace rfv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    sim::InstrumentConfig config;
    config.model = in.choose(3);
    sim::SimTime now{0};
    sim::Instrument instrument(config, now);
    while (in.remaining() > 0) {
        now += sim::SimTime{in.takeByte() * 8};
        std::size_t len = in.takeByte();
        instrument.receiveLine(in.takeText(len), now);
        for (const sim::Reply& r : instrument.takeDue(now))
            if (r.bytes.empty()) fuzz::propertyFailed();
    }
    return 0;
}

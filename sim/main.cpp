// kva-sim: a simulated KVA710, KVA730 or KVA710E on a pseudo-terminal.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "model/model_table.h"
#include "rfv520_version.h"
#include "sim/instrument.h"
#include "sim/pty_server.h"

namespace {

// Turns the command line into two option sets, one for the simulated instrument and one for the
// terminal server around it, then serves until a signal arrives. Parsing finishes before a
// terminal, link or transcript is opened, so a bad argument leaves nothing behind. The server
// keeps a reference to the instrument, and its open() has to succeed before the device path is
// printed and run() begins. The signal handler and run() share only gStop.
volatile std::sig_atomic_t gStop = 0;
// Only sets the flag, since little else is allowed in a handler. run() then returns normally and
// the server's destructor removes the link and closes the transcript.
void onSignal(int) {
    gStop = 1;
}

constexpr const char* kUsage =
    "usage: kva-sim [options]\n"
    "  --model KVA710|KVA730|KVA710E   instrument to play (KVA710)\n"
    "  --baud N         output pace, 2400 to 57600; 0 unpaced (19200)\n"
    "  --link PATH      symbolic link to the terminal, for example ./kva0\n"
    "  --seed N         spectrum and garbling seed (1)\n"
    "  --memories LIST  memories filled at start, e.g. 0,1,2 or 0-9 or none (0-2)\n"
    "  --auto-ms MS     how long auto tuning takes (1500)\n"
    "  --silent         answer nothing\n"
    "  --cut-after N    answer the first N lines, then nothing\n"
    "  --cut-on L       pull the cable halfway through the reply to the line L\n"
    "  --cut-bytes N    with --cut-on: after the reply's first N bytes instead\n"
    "  --resume-after MS  a cut line comes back MS milliseconds later\n"
    "  --endless L      answer the line L with a reply that never ends\n"
    "  --garble P       corrupt each reply byte with probability P\n"
    "  --slow MS        delay each reply by MS milliseconds\n"
    "  --refuse-once L  answer ERR the first time the line L arrives (repeatable)\n"
    "  --stepping-tone  a carrier that steps one trace point with every capture\n"
    "  --transcript F   write every line and reply, timestamped, to F\n"
    "  -h, --help       print this list and exit\n"
    "  --version        print the version and exit\n";

// The whole text must be a number: "12x" fails because strtol stops at the x. On failure out keeps
// its old value. A sign is accepted, so callers check the range themselves.
bool toLong(std::string_view s, long& out) {
    if (s.empty()) return false;
    std::string copy(s);
    char* end = nullptr;
    long v = std::strtol(copy.c_str(), &end, 10);
    if (*end != '\0') return false;
    out = v;
    return true;
}

// "0-2,7" gives 0, 1, 2, 7. An empty list succeeds with no memories; on failure out may hold the
// items before the bad one.
bool parseMemories(std::string_view s, std::vector<int>& out) {
    out.clear();
    if (s == "none") return true;
    while (!s.empty()) {
        auto comma = s.find(',');
        std::string_view item = s.substr(0, comma);
        // Without the npos case, npos + 1 would wrap to 0 and the last item would be parsed
        // forever.
        s = comma == std::string_view::npos ? std::string_view{} : s.substr(comma + 1);
        long a = 0, b = 0;
        auto dash = item.find('-');
        if (dash == std::string_view::npos) {
            if (!toLong(item, a)) return false;
            b = a;
        } else if (!toLong(item.substr(0, dash), a) || !toLong(item.substr(dash + 1), b)) {
            return false;
        }
        // With a <= b, these two bounds cover the whole range: 99 is the highest memory, and "5-3"
        // is refused.
        if (a < 0 || b >= rfv::sim::kMemoryCount || a > b) return false;
        for (long n = a; n <= b; ++n) out.push_back(static_cast<int>(n));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    rfv::sim::InstrumentConfig config;
    // The struct's own default is row 2, the KVA710E; the usage text promises the KVA710.
    config.model = rfv::kModelKva710;
    rfv::sim::PtyServerOptions options;
    std::vector<std::string_view> args(argv + 1, argv + argc);
    auto fail = [](const std::string& why) {
        std::fprintf(stderr, "kva-sim: %s\n%s", why.c_str(), kUsage);
        return 2;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        // Advances i past the value, so the loop does not read it as an option. A leading dash is
        // no obstacle, which lets "--cut-bytes -1" reach its range check.
        auto value = [&](std::string_view& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string_view v;
        long n = 0;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("kva-sim %s\n", RFV520_VERSION);
            return 0;
        } else if (a == "--silent") {
            options.silent = true;
        } else if (a == "--stepping-tone") {
            config.steppingTone = true;
        } else if (!value(v)) {
            // Options without a value must be matched before this branch; those after it find v
            // filled.
            return fail("unknown option or missing value: " + std::string(a));
        } else if (a == "--model") {
            int found = -1;
            for (int m = 0; m < rfv::kModelCount; ++m)
                if (rfv::kModelTable[static_cast<std::size_t>(m)].name == v) found = m;
            if (found < 0) return fail("unknown model " + std::string(v));
            config.model = found;
        } else if (a == "--baud") {
            // A failed parse leaves n at 0, the same as a real 0, so the parse result has to be
            // tested too.
            bool known = toLong(v, n) && n == 0;
            for (int b : rfv::baudRateValues) known = known || n == b;
            if (!known) return fail("unsupported baud rate " + std::string(v));
            options.baud = static_cast<int>(n);
        } else if (a == "--link") {
            options.linkPath = std::string(v);
        } else if (a == "--seed") {
            if (!toLong(v, n) || n < 0) return fail("bad seed " + std::string(v));
            config.seed = options.seed = static_cast<std::uint64_t>(n);
        } else if (a == "--memories") {
            if (!parseMemories(v, config.filledMemories))
                return fail("bad memory list " + std::string(v));
        } else if (a == "--auto-ms") {
            if (!toLong(v, n) || n < 0) return fail("bad time " + std::string(v));
            config.autoTuneTime = rfv::sim::SimTime(n);
        } else if (a == "--cut-after") {
            if (!toLong(v, n) || n < 0) return fail("bad line count " + std::string(v));
            // 0 cuts the line as soon as the server is constructed; the default of -1 never does.
            options.cutAfter = n;
        } else if (a == "--cut-on") {
            options.cutOn = std::string(v);
        } else if (a == "--cut-bytes") {
            if (!toLong(v, n) || n < 0) return fail("bad byte count " + std::string(v));
            // 0 lets nothing of the reply through, while the negative default means half of it.
            options.cutBytes = n;
        } else if (a == "--resume-after") {
            if (!toLong(v, n) || n < 0) return fail("bad time " + std::string(v));
            options.resumeAfterMs = n;
        } else if (a == "--endless") {
            options.endless = std::string(v);
        } else if (a == "--garble") {
            std::string copy(v);
            char* end = nullptr;
            double p = std::strtod(copy.c_str(), &end);
            // Written as a negated range so that "nan", which strtod accepts, is refused as well.
            if (*end != '\0' || !(p >= 0 && p <= 1)) return fail("bad probability " + copy);
            options.garble = p;
        } else if (a == "--slow") {
            if (!toLong(v, n) || n < 0) return fail("bad delay " + std::string(v));
            options.slowMs = static_cast<int>(n);
        } else if (a == "--refuse-once") {
            // Appends, so repeated options add up.
            config.refuseOnce.emplace_back(v);
        } else if (a == "--transcript") {
            options.transcriptPath = std::string(v);
        } else {
            return fail("unknown option " + std::string(a));
        }
    }

    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    // A write to a closed stdout pipe would otherwise kill the process before the destructor could
    // remove the link.
    std::signal(SIGPIPE, SIG_IGN);

    // Starts at time 0 because the server counts its time from its own construction, just below.
    // Declared first, the instrument also outlives the server that refers to it.
    rfv::sim::Instrument instrument(config, rfv::sim::SimTime(0));
    rfv::sim::PtyServer server(instrument, options);
    std::string error = server.open();
    if (!error.empty()) {
        std::fprintf(stderr, "kva-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", server.devicePath().c_str());
    // Into a pipe stdout is fully buffered, and run() blocks, so a program waiting for the path
    // would not see it without the flush.
    std::fflush(stdout);
    server.run(gStop);
    return 0;
}

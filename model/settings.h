#pragma once
// The records the whole program shares: the analyzer's settings as last set or
// read, the PC-side options, and the run-time state of the link.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rfv {

// A colour is 0x00BBGGRR: red in the low byte.
using Colour = std::uint32_t;

struct AnalyzerSettings {
    double centerFrequency = 0;
    int span = 0;
    int referenceLevel = 0;
    int referenceUnit = 0;
    double referenceOffset = 0;
    int impedance = 0;
    int sweepTime = 0;
    int detection = 0;
    int rbw = 0;
    int vbw = 0;
    int scale = 0;
    int markerMode = 0;
    int peakSearchMode = 0;
    int zonePosition = 0;
    int zoneWidth = 0;
    double markerFrequency = 0;
    double peakZoneCenter = 0;
    double peakZoneWidth = 0;
    int peakSearchNumber = 0;
    int conversion = 0;
    int measurementMode = 0;
    int cpMode = 0;
    double cpCenterFrequency = 0;
    double cpZoneWidth = 0;
    int acpMode = 0;
    double acpAdjOffset = 0;
    double acpAdjBandwidth = 0;
    double acpReferenceCenter = 0;
    double acpReferenceBandwidth = 0;
    int obwMode = 0;
    double obwRatio = 0;
    double obwDown = 0;
    int efAntenna = 0;
    int mfProbe = 0;
    int calculation = 0;
    int maxHoldCount = 0;
    int minHoldCount = 0;
    int averageCount = 0;
    int spurious = 0;
    bool operator==(const AnalyzerSettings&) const = default;
};

inline constexpr std::size_t kUserDataMax = 511;

struct AppOptions {
    int comPort = 0;
    int baudRate = 0;
    int timeout = 0;
    int interval = 0;
    int model = 0;
    int detailedTrace = 0;
    int remote = 0;
    int startWindowSize = 0;
    int startSetup = 0;
    std::array<Colour, 11> traceColor{};  // [1..10] used
    std::array<Colour, 3> markerColor{};  // [1..2] used
    std::array<Colour, 5> cursorColor{};  // [1..4] used
    Colour scaleLineColor = 0;
    Colour backgroundColor = 0;
    std::string efUserData;  // at most kUserDataMax characters
    std::string mfUserData;

    bool operator==(const AppOptions&) const = default;
};

inline constexpr std::size_t kInstrumentVersionMax = 67;

struct LinkState {
    int connected = 0;
    int running = 0;
    std::string instrumentVersion;  // at most kInstrumentVersionMax characters
    int unchangedTraceCount = 0;
    // A dialog has the line to itself (the hard copy): the acquisition
    // timers skip their cycles meanwhile.
    bool lineBusy = false;
};

// Preset values of the fields the preset touches; the others keep their value.
void presetAnalyzerSettings(AnalyzerSettings& s);
void presetAppOptions(AppOptions& o);
void presetLinkState(LinkState& l);

// Keeps a text within a fixed capacity (the records' texts have one).
inline void assignCapped(std::string& dst, std::string_view src, std::size_t cap) {
    dst.assign(src.substr(0, cap));
}

// A user data text as it is kept and sent: it ends at its first CR or LF, and
// any other control character is left out, so no text from a file can become
// a command line of its own. At most kUserDataMax characters.
std::string userDataText(std::string_view text);

}  // namespace rfv

/*
 * Puts start values into records the caller owns and filters user data texts. The presets assign
 * in place, so a field they leave out keeps what it held. The settings file passes its texts
 * through userDataText both when writing and when reading, so both directions obey the same
 * limits.
 */
#include "model/settings.h"

namespace rfv {

void presetAnalyzerSettings(AnalyzerSettings& s) {
    // zonePosition, zoneWidth, markerFrequency, peakZoneCenter and
    // peakZoneWidth keep their values.
    s.centerFrequency = 1e9;
    s.span = 7;
    s.referenceLevel = 10;
    s.referenceUnit = 0;
    s.referenceOffset = 0.0;
    s.impedance = 0;
    s.sweepTime = 2;
    s.detection = 0;
    s.rbw = 3;
    s.vbw = 4;
    s.scale = 1;
    s.markerMode = 0;
    s.peakSearchMode = 0;
    s.peakSearchNumber = 0;
    s.conversion = 0;
    s.measurementMode = 0;
    s.cpMode = 0;
    s.cpCenterFrequency = 1e9;
    s.cpZoneWidth = 1e6;
    s.acpMode = 0;
    s.acpAdjOffset = 5e6;
    s.acpAdjBandwidth = 1e6;
    s.acpReferenceCenter = 1e9;
    s.acpReferenceBandwidth = 1e6;
    s.obwMode = 0;
    s.obwRatio = 99.0;
    s.obwDown = 25.0;
    s.efAntenna = 0;
    s.mfProbe = 0;
    s.calculation = 0;
    s.maxHoldCount = 0;
    s.minHoldCount = 0;
    s.averageCount = 256;
    s.spurious = 0;
}

void presetAppOptions(AppOptions& o) {
    // detailedTrace follows the menu check and is left alone.
    o.comPort = 0;
    o.baudRate = 3;
    o.timeout = 100;
    o.interval = 100;
    o.model = 0;
    o.remote = 0;
    o.startWindowSize = 0;
    o.startSetup = 0;
    // Entry 0 is a filler. With red in the low byte, trace 1 is green, trace 2 red (0x0000FF) and
    // trace 3 blue.
    o.traceColor = {0,        0x00FF00, 0x0000FF, 0xFF0000, 0xB0B0B0, 0xFFFF00,
                    0x00FFFF, 0xFF00FF, 0x008080, 0x808000, 0x800080};
    o.markerColor = {0, 0x00FFFF, 0xFFFF00};
    o.cursorColor = {0, 0xFF0000, 0x00FFFF, 0xFF00FF, 0x00FFFF};
    o.scaleLineColor = 0x008080;
    o.backgroundColor = 0x000000;
    o.efUserData.clear();
    o.mfUserData.clear();
}

std::string userDataText(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative, count as below 0x20
        // and be dropped.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r' || c == '\n') break;
        if (u < 0x20 || u == 0x7F) continue;
        // Tested after the skip, so dropped characters use up none of the 511.
        if (out.size() == kUserDataMax) break;
        out += c;
    }
    return out;
}

// lineBusy keeps its value.
void presetLinkState(LinkState& l) {
    l.connected = 0;
    l.running = 0;
    l.instrumentVersion = "VER*.**";
    l.unchangedTraceCount = 0;
}

}  // namespace rfv

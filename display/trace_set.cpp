/*
 * Resets the trace set and ties trace kinds to point counts. The two mappings must agree: each
 * detailed kind that acquiredTraceKind() returns has to give 1001 in pointsForKind(), each normal
 * one 251, or copying and plotting would use the wrong length.
 */
#include "display/trace_set.h"

#include "model/word_list.h"

namespace rfv {

void presetTraceSet(TraceSet& t) {
    t.activeTrace = 1;
    t.traceKind.fill(kEmptyTraceKind);
    for (auto& points : t.tracePoints) points.fill(0);
    t.traceViewed.fill(false);
    t.traceViewed[1] = true;
}

int pointsForKind(int kind) {
    switch (kind) {
        case 0:
        case 28:
        case 29:
        case 30:
        case 32:
        case 34:
        case 36:
        case 39:
            return 251;
        case 1:
        case 31:
        case 33:
        case 35:
        case 37:
        case 38:
            return 1001;
        default:
            break;
    }
    if (kind >= 10 && kind <= 17) return 1001;  // detailed antenna and probe kinds
    if (kind >= 20 && kind <= 27) return 251;   // normal antenna and probe kinds
    return 0;                                   // empty (2) and the kinds with no curve
}

int acquiredTraceKind(const AnalyzerSettings& s, bool detailed) {
    if (s.measurementMode == MeasEf) {
        switch (s.efAntenna) {
            case 0:
            case 1:
            case 2:
            case 3:
                // Antenna 2 gives kind 12 when detailed and 22 when not.
                return (detailed ? 10 : 20) + s.efAntenna;
            case 4:
                // Antennas 4 and 5 map crosswise to 15 and 14, so they cannot join the sum above.
                return detailed ? 15 : 25;
            case 5:
                return detailed ? 14 : 24;
            case 6:
                return detailed ? 38 : 39;
            default:
                break;
        }
    } else if (s.measurementMode == MeasMf) {
        if (s.mfProbe == 0) return detailed ? 16 : 26;
        if (s.mfProbe == 1) return detailed ? 17 : 27;
    }
    // Other modes, and antennas or probes without a case above, get the plain kinds.
    return detailed ? 1 : 0;
}

}  // namespace rfv

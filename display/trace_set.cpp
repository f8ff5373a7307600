#include "display/trace_set.h"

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

}  // namespace rfv

#pragma once
// The File menu's PC data files: "Save(&S)..." writes the trace record as a
// .dat file or a CSV list, "Load PC" reads a .dat file back (everything, the
// trace only, or the settings only).
#include "app/record_loading.h"

namespace rfv {

struct ViewContext;
class CRFV520View;

class PcFiles {
public:
    PcFiles(ViewContext& ctx, CRFV520View& view) : ctx_(ctx), loading_(ctx, view) {}

    // Menu command 32785.
    void saveTraceFile();
    // Menu commands 32814, 32815 and 32816.
    void loadTraceRecord(int command);

private:
    int activeKind() const;

    ViewContext& ctx_;
    RecordLoading loading_;
};

}  // namespace rfv

#pragma once
// What every load of a trace record shares, whether the record came from a PC
// file or from an instrument memory: the refusal in the small layout, the
// switch to Hold, and the steps that apply the record (trace, reference,
// settings, the settings sent to the instrument, lists and redraw).
#include "files/trace_file.h"

namespace rfv {

struct ViewContext;
class CRFV520View;

class RecordLoading {
public:
    RecordLoading(ViewContext& ctx, CRFV520View& view) : ctx_(ctx), view_(view) {}

    // False, after the message, while the small layout is shown. Otherwise
    // acquisition is on Hold afterwards; an outstanding capture is ended
    // first (switchToHold), so that no "COMP" stands in the way of the next
    // commands.
    bool refuseOrHold();

    // Applies the record by the load command (32811 to 32816). Fields outside
    // their lists or ranges take the current settings first. Without send the
    // instrument hears nothing of it (a recorded sweep shown on the graph).
    void apply(int command, TraceRecord record, bool send = true);

    // What a loaded record's fields fall back to.
    RecordFallback fallback() const;

private:
    void copyTrace();
    void showReference(int command);
    void takeSettings();
    void selectUnitOfKind(int kind);
    void sendSettings();
    void redraw(int command);

    ViewContext& ctx_;
    CRFV520View& view_;
};

}  // namespace rfv

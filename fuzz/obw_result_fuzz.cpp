// The occupied bandwidth result on any reply, drawn on the graph at any span
// and zoom: a result it takes is two finite numbers, and the band's three
// cursors land at finite places.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "app/measurement_bands.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_input.h"
#include "model/model_table.h"
#include "model/word_list.h"
#include "tests/app/view_harness.h"

using namespace rfv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    test::TestSeams seams;
    CRFV520View view(seams.seams());
    ViewContext& c = view.context();
    c.settings.measurementMode = MeasObw;
    c.options.model = in.choose(kModelCount);
    c.settings.span =
        in.choose(kModelTable[static_cast<std::size_t>(c.options.model)].spanWords().size());
    c.display.zoom.xZoom = in.choose(4);
    c.display.zoom.xScroll = in.choose(256) * 4;
    const std::string_view reply = in.rest();
    const auto r = parseObwResult(reply);
    if (r && (!std::isfinite(r->center) || !std::isfinite(r->width))) fuzz::propertyFailed();
    c.link.setReplyText(reply);
    view.placeOccupiedBandwidthCursors();
    for (int cursor : {5, 6, 7})
        if (!std::isfinite(c.graph.cursorX(cursor))) fuzz::propertyFailed();
    return 0;
}

#pragma once
// Where a printed window goes on the page: scaled to fit inside a 100-pixel
// allowance, centred across, 50 pixels from the top in portrait and centred
// down in landscape.
#include <optional>

namespace rfv {

struct PrintPlacement {
    double scale = 0;
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool operator==(const PrintPlacement&) const = default;
};

// All sizes in device pixels of the printable area. Nothing when the picture
// would be smaller than a pixel.
std::optional<PrintPlacement> placeOnPage(int pictureWidth, int pictureHeight, int printableWidth,
                                          int printableHeight, bool portrait);

// How a print ended.
enum class PrintOutcome {
    Printed,
    Cancelled,       // the print dialog was closed without printing
    PrinterFailed,   // the chosen printer cannot be drawn on
    DocumentFailed,  // the document (and its one page) could not be started or finished
    TooSmall,        // the picture would be smaller than a pixel on the page
};

}  // namespace rfv

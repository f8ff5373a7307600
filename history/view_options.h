#pragma once
// The view's own options, kept between runs in RFV520-view.ini beside the
// settings file (which keeps its 67 lines): the holds shown, the average
// count, the waterfall and its settings, and the folder of the last
// recording. One "Key=value" line each, CR LF ended; a line that cannot be
// used is left out, and a value is kept to its range.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "history/sweep_holds.h"
#include "history/waterfall.h"

namespace rfv {

inline constexpr std::string_view kViewOptionsFileName = "RFV520-view.ini";
inline constexpr std::size_t kViewOptionsReadMax = 16384;
inline constexpr std::size_t kFolderNameMax = 4095;

struct ViewOptions {
    bool maxHold = false;
    bool minHold = false;
    bool average = false;
    int averageCount = SweepHolds::kAverageDefault;
    bool waterfall = false;
    WaterfallSettings waterfallSettings;
    std::string recordingFolder;  // empty: none yet

    bool operator==(const ViewOptions&) const = default;
};

std::string writeViewOptionsText(const ViewOptions& options);
struct ViewOptionsText {
    ViewOptions options;
    std::vector<std::string> ignored;  // lines left out, cut to 200 characters
};
ViewOptionsText readViewOptionsText(std::string_view text);

class ViewOptionsFile {
public:
    explicit ViewOptionsFile(std::string folder) : folder_(std::move(folder)) {}
    std::string filePath() const;
    // No file: the defaults.
    ViewOptionsText read() const;
    // Replaces the file whole; why tells what failed.
    bool write(const ViewOptions& options, std::string* why = nullptr) const;

private:
    std::string folder_;
};

}  // namespace rfv

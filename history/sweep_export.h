#pragma once
// Sweeps as text files: a CSV of one header row of frequencies in Hz and one
// row per sweep (its ISO 8601 UTC time, then its levels with two decimals),
// and the rtl_power layout ("date, time, Hz low, Hz high, Hz step, samples,
// dB, dB, ..."), times in UTC. Numbers are written without the locale: '.'
// always. The writer takes one sweep at a time, so a capture can write its
// sweeps as they come.
#include <cstdint>
#include <string>

#include "history/sweep_shape.h"

namespace rfv {

enum class ExportFormat : int { Csv = 0, RtlPower = 1 };

class SweepTextWriter {
public:
    explicit SweepTextWriter(ExportFormat format) : format_(format) {}
    // Appends the sweep's row to out. In a CSV a header row comes first, and
    // again whenever the shape changes (the frequencies are then others). A
    // point that was not delivered is an empty field.
    void append(const SweepView& sweep, std::string& out);

private:
    ExportFormat format_;
    bool started_ = false;
    SweepShape shape_;
};

// The sweeps first..last (inclusive) of a source, skipping any that are gone.
std::string exportSweeps(const SweepSource& source, std::uint64_t first, std::uint64_t last,
                         ExportFormat format);

}  // namespace rfv

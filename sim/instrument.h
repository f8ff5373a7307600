#pragma once
// The simulated analyzer without any I/O: command lines in, replies out, on a
// clock that the caller gives with every call. The pseudo-terminal front end
// and the tests drive it the same way.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/spectrum.h"

namespace rfv::sim {

// Time since the instrument was switched on.
using SimTime = std::chrono::milliseconds;

inline constexpr int kMemoryCount = 100;

struct Reply {
    std::string bytes;    // with its CR LF, when it has one
    bool binary = false;  // the screen dump
};

struct InstrumentConfig {
    int model = 2;  // row of the model table: 0 KVA710, 1 KVA730, 2 KVA710E
    std::uint64_t seed = 1;
    SimTime autoTuneTime{1500};
    std::vector<int> filledMemories{0, 1, 2};
    // Lines (letter case ignored) answered "ERR", without effect, the first
    // time they arrive: a refused command that a retry gets through.
    std::vector<std::string> refuseOnce;
    // A carrier 10 dB below the reference level that steps one trace point
    // with every capture: after capture n it stands on point n mod 1001 of a
    // detailed trace and n mod 251 of a normal one.
    bool steppingTone = false;
};

// The instrument's settings; list settings are word indexes.
struct InstrumentState {
    double centerHz = 1e9;
    int span = 7;  // 20M
    int referenceDbm = 10;
    int unit = 0;
    double offsetDb = 0;
    int impedance = 0;  // 0: 50 ohm, 1: 75 ohm
    int sweep = 2;      // 0.1 s
    int detection = 0;
    int rbw = 3;
    int vbw = 4;
    int scale = 1;  // 10 dB/div
    int marker = 0;
    double markerHz = 1e9;
    int peak = 0;
    int peakNumber = 1;
    double peakCenterHz = 1e9;
    double peakWidthHz = 1e6;
    int conversion = 0;
    int measurement = 0;
    int cpMode = 0;
    double cpCenterHz = 1e9;
    double cpWidthHz = 1e6;
    int acpMode = 0;
    double acpOffsetHz = 5e6;
    double acpBandwidthHz = 1e6;
    double acpReferenceHz = 1e9;
    double acpReferenceBandwidthHz = 1e6;
    int obwMode = 0;
    double obwRatio = 99;
    double obwDownDb = 25;
    int antenna = 0;
    int probe = 0;
    int calculation = 0;
    int maxCount = 0;
    int minCount = 0;
    int averageCount = 256;
    bool spurious = false;
    bool remote = false;
    std::string efUserData;
    std::string mfUserData;
};

struct MemorySlot {
    bool hasParam = false;
    bool hasTrace = false;
    InstrumentState param;
    std::array<std::uint8_t, kCoarsePoints> counts{};
};

class Instrument {
public:
    Instrument(const InstrumentConfig& config, SimTime now);

    // One received line, without its line end. Every line gets one reply; the
    // reply to "CAPT" is empty here and comes later as "COMP" (takeDue).
    Reply receiveLine(std::string_view line, SimTime now);
    // Replies that the instrument sends on its own once they fall due: "COMP"
    // at the end of a capture, the second "OK" at the end of auto tuning.
    std::vector<Reply> takeDue(SimTime now);
    std::optional<SimTime> nextDue() const;

    const InstrumentState& state() const { return state_; }
    const MemorySlot& memory(int n) const { return memories_[static_cast<std::size_t>(n)]; }
    int model() const { return model_; }
    bool captureOutstanding() const { return captureDue_.has_value(); }
    bool holding() const { return holding_; }

    // The current trace in screen counts (0 to 200, 200 = reference level).
    std::vector<std::uint8_t> traceCounts(int points, SimTime now);
    // The sweep the instrument would make with its present settings.
    SweepSetup sweepSetup() const { return setupFor(state_); }
    double sweepMilliseconds() const;

private:
    SweepSetup setupFor(const InstrumentState& s) const;
    double spanHz(int spanIndex) const;
    double rbwHz(const InstrumentState& s) const;
    bool fullSpan(int spanIndex) const;
    bool fastSweepAllowed(int spanIndex) const;
    int autoRbw() const;
    int autoVbw() const;
    int autoSweep() const;

    void invalidateTrace() { traceValid_ = false; }
    void updateTrace(SimTime now);
    void takeSweep();
    std::vector<std::uint8_t> toCounts(const double* levels, int points,
                                       const InstrumentState& s) const;
    int reportedReference(const InstrumentState& s) const;
    std::string recordText(const InstrumentState& s, const std::vector<std::uint8_t>& counts) const;
    std::string memoryDump(int n) const;
    std::string screenDump(SimTime now);
    std::string measurementResult(SimTime now);
    double bandPowerDbm(double lowHz, double highHz) const;
    void finishAutoTune();

    std::optional<std::string> setCommand(std::string_view upper, std::string_view line,
                                          SimTime now);
    std::vector<double> findPeaks() const;
    std::optional<std::string> query(std::string_view name) const;

    int model_;
    SimTime autoTuneTime_;
    SpectrumGenerator spectrum_;
    InstrumentState state_;
    std::array<MemorySlot, kMemoryCount> memories_{};

    SweepLevels trace_{};
    bool traceValid_ = false;
    bool holding_ = false;
    int accumulated_ = 0;
    SimTime epoch_{0};
    std::int64_t sweepsDone_ = 0;
    std::uint64_t sweepSerial_ = 0;
    std::optional<SimTime> captureDue_;
    std::optional<SimTime> autoDue_;
    std::vector<std::string> refuseOnce_;
    bool steppingTone_ = false;
    std::uint64_t toneStep_ = 0;  // captures completed
};

}  // namespace rfv::sim

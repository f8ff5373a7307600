#pragma once
// Synthetic spectrum of kva-sim: a few fixed signals over a noise floor, seen
// through the resolution filter, the video filter and the detector of a sweep.
#include <array>
#include <cstdint>
#include <vector>

namespace rfv::sim {

inline constexpr int kFinePoints = 1001;   // SRSF
inline constexpr int kCoarsePoints = 251;  // SRSCURR and memories

enum class Detector { Positive, Negative, Sample, QuasiPeak, Average };

struct SweepSetup {
    double centerHz = 1e9;
    double spanHz = 20e6;  // 0: zero span, the axis is time
    double rbwHz = 100e3;
    double vbwHz = 10e3;  // 0: no video filter
    double referenceDbm = 10;
    double sweepSeconds = 0.1;
    Detector detector = Detector::Positive;
};

struct Signal {
    double frequencyHz;
    double widthHz;  // 0 for a carrier, else a flat channel of this width
    double powerDbm;
};

struct SweepLevels {
    std::array<double, kFinePoints> fine{};      // dBm
    std::array<double, kCoarsePoints> coarse{};  // dBm
};

class SpectrumGenerator {
public:
    explicit SpectrumGenerator(std::uint64_t seed);

    // One sweep; the same setup and sweep number give the same levels.
    SweepLevels sweep(const SweepSetup& setup, std::uint64_t sweepNumber) const;

    // Mean noise power in one resolution bandwidth, dBm.
    static double noiseFloorDbm(double rbwHz, double referenceDbm);
    // Input attenuation the instrument picks for a reference level, dB.
    static int attenuationForReference(double referenceDbm);
    // Power of the signals alone within the resolution filter at f, mW.
    double signalPowerMw(double frequencyHz, double rbwHz) const;

    const std::vector<Signal>& signals() const { return signals_; }

private:
    std::uint64_t seed_;
    std::vector<Signal> signals_;
};

// A small deterministic generator (splitmix64), so that a seed means the same
// spectrum on every machine and library.
class SimRandom {
public:
    explicit SimRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double uniform();  // in (0, 1)

private:
    std::uint64_t state_;
};

}  // namespace rfv::sim

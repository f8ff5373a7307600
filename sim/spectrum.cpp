#include "sim/spectrum.h"

#include <algorithm>
#include <cmath>

namespace rfv::sim {

namespace {
constexpr int kRawPerFine = 4;
constexpr int kRawSamples = kFinePoints * kRawPerFine;
constexpr int kMaxVideoAverage = 32;
constexpr double kFloorDensityDbmHz = -140;  // at 0 dB attenuation
constexpr double kLowestDbm = -200;

double toDbm(double mw) {
    return mw > 0 ? std::max(10 * std::log10(mw), kLowestDbm) : kLowestDbm;
}
double toMw(double dbm) {
    return std::pow(10.0, dbm / 10);
}
double normalCdf(double z) {
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}
double filterSigma(double rbwHz) {
    return rbwHz / std::sqrt(8 * std::log(2.0));
}

double detect(const double* raw, int count, int sampleIndex, Detector detector) {
    double high = raw[0], low = raw[0], sum = 0;
    for (int i = 0; i < count; ++i) {
        high = std::max(high, raw[i]);
        low = std::min(low, raw[i]);
        sum += raw[i];
    }
    switch (detector) {
        case Detector::Positive:
            return toDbm(high);
        case Detector::Negative:
            return toDbm(low);
        case Detector::Sample:
            return toDbm(raw[sampleIndex]);
        case Detector::Average:
            return toDbm(sum / count);
        case Detector::QuasiPeak:
            return (toDbm(high) + toDbm(sum / count)) / 2;
    }
    return toDbm(high);
}
}  // namespace

std::uint64_t SimRandom::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double SimRandom::uniform() {
    return (static_cast<double>(next() >> 11) + 0.5) / 9007199254740992.0;
}

SpectrumGenerator::SpectrumGenerator(std::uint64_t seed)
    : seed_(seed),
      signals_{
          {98.5e6, 200e3, -35},     // broadcast channel
          {433.92e6, 0, -48},       // low-power carrier
          {993.000012e6, 0, -30},   // CW carrier near 1 GHz
          {1000e6, 3.84e6, -25},    // modulated channel at 1 GHz
          {1986.000024e6, 0, -62},  // its harmonic
          {2440e6, 20e6, -40},      // wide channel
          {5800e6, 0, -50},         // carrier beyond 3.3 GHz
      } {}

int SpectrumGenerator::attenuationForReference(double referenceDbm) {
    int a = static_cast<int>(std::lround((referenceDbm + 15) / 5)) * 5;
    return std::clamp(a, 0, 50);
}

double SpectrumGenerator::noiseFloorDbm(double rbwHz, double referenceDbm) {
    return kFloorDensityDbmHz + attenuationForReference(referenceDbm) +
           10 * std::log10(std::max(rbwHz, 1.0));
}

double SpectrumGenerator::signalPowerMw(double frequencyHz, double rbwHz) const {
    double sigma = filterSigma(rbwHz);
    double total = 0;
    for (const Signal& s : signals_) {
        double p = toMw(s.powerDbm);
        if (s.widthHz <= 0) {
            double d = (frequencyHz - s.frequencyHz) / sigma;
            if (std::abs(d) < 40) total += p * std::exp(-d * d / 2);
        } else {
            double hi = (s.frequencyHz + s.widthHz / 2 - frequencyHz) / sigma;
            double lo = (s.frequencyHz - s.widthHz / 2 - frequencyHz) / sigma;
            double share = normalCdf(hi) - normalCdf(lo);
            total += p / s.widthHz * sigma * std::sqrt(2 * M_PI) * share;
        }
    }
    return total;
}

SweepLevels SpectrumGenerator::sweep(const SweepSetup& setup, std::uint64_t sweepNumber) const {
    SimRandom random(seed_ * 0x2545F4914F6CDD1Dull + sweepNumber);
    double rbw = std::max(setup.rbwHz, 1.0);
    double sigma = filterSigma(rbw);
    double noise = toMw(noiseFloorDbm(rbw, setup.referenceDbm));
    int video = 1;
    if (setup.vbwHz > 0 && setup.vbwHz < rbw)
        video = std::clamp(static_cast<int>(std::lround(rbw / setup.vbwHz)), 1, kMaxVideoAverage);

    std::vector<double> raw(kRawSamples);
    bool zeroSpan = setup.spanHz <= 0;
    double zeroSpanSignal = zeroSpan ? signalPowerMw(setup.centerHz, rbw) : 0;
    double bin = setup.spanHz / (kFinePoints - 1);  // point j sits at (j - 500) bins
    double half = bin / (2.0 * kRawPerFine);        // half of what one raw sample covers
    for (int s = 0; s < kRawSamples; ++s) {
        double fluctuation = 0;
        for (int v = 0; v < video; ++v) fluctuation -= std::log(random.uniform());
        fluctuation /= video;
        if (zeroSpan) {
            raw[s] = (noise + zeroSpanSignal) * fluctuation;
            continue;
        }
        double f = setup.centerHz + bin * ((s + 0.5) / kRawPerFine - 0.5 - (kFinePoints - 1) / 2.0);
        // Carriers are seen at their strongest point within the sample, as a
        // sweep that passes them does; channels and noise fluctuate.
        double carriers = 0, spread = noise;
        for (const Signal& sig : signals_) {
            double p = toMw(sig.powerDbm);
            if (sig.widthHz <= 0) {
                double d = std::max(0.0, std::abs(f - sig.frequencyHz) - half) / sigma;
                if (d < 40) carriers += p * std::exp(-d * d / 2);
            } else {
                double hi = (sig.frequencyHz + sig.widthHz / 2 - f) / sigma;
                double lo = (sig.frequencyHz - sig.widthHz / 2 - f) / sigma;
                spread +=
                    p / sig.widthHz * sigma * std::sqrt(2 * M_PI) * (normalCdf(hi) - normalCdf(lo));
            }
        }
        raw[s] = carriers + spread * fluctuation;
    }

    SweepLevels out;
    for (int j = 0; j < kFinePoints; ++j)
        out.fine[j] = detect(&raw[j * kRawPerFine], kRawPerFine, kRawPerFine / 2, setup.detector);
    for (int i = 0; i < kCoarsePoints; ++i) {
        int first = std::max(0, (4 * i - 2) * kRawPerFine);
        int last = std::min(kRawSamples - 1, (4 * i + 2) * kRawPerFine + kRawPerFine - 1);
        int centre = 4 * i * kRawPerFine + kRawPerFine / 2;
        out.coarse[i] = detect(&raw[first], last - first + 1, centre - first, setup.detector);
    }
    return out;
}

}  // namespace rfv::sim

/*
 * Plays the analyzer at the far end of the line: receiveLine takes one command with the current
 * time, changes or reads the shared settings in state_ and returns the reply. Nothing runs by
 * itself. The trace is brought up to date when a command needs it, from the time passed since
 * epoch_, and the late answers to CAPT and AUTO wait until takeDue is called at or after the time
 * nextDue names. Commands that change what a sweep measures call invalidateTrace, while the screen
 * scale and the units are applied when a trace is read.
 */
#include "sim/instrument.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/model_table.h"
#include "model/number_text.h"
#include "model/word_list.h"
#include "sim/screen_image.h"

namespace rfv::sim {

namespace {
constexpr std::string_view kOk = "OK\r\n";
constexpr std::string_view kErr = "ERR\r\n";
constexpr int kCatchUpSweeps = 16;  // sweeps worked out at most per request
constexpr double kNoiseBandwidthFactor = 1.064;
constexpr int kReferenceMin = -120, kReferenceMax = 30;
// Added to a level in dBm: 0 dBm is 107 dBuV, 47 dBmV or -13 dBV at 50 ohms. The order is that of
// the first four unit words, which is why UNIT refuses a higher index.
constexpr std::array<int, 4> kUnitConstant{0, 107, 47, -13};
constexpr std::array<std::string_view, 4> kUnitText{"dBm", "dBuV", "dBmV", "dBV"};
constexpr int kPointsPerLine = 25;
constexpr std::size_t kMaxCommandLength = 1024;  // the longest is EFUSER with 511 characters

std::string upperCase(std::string_view s) {
    std::string out(s);
    // toupper is undefined for negative values, so a char above 127 has to pass through unsigned
    // char.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool sameNoCase(std::string_view a, std::string_view b) {
    return upperCase(a) == upperCase(b);
}

// Index of a word given as a whole, letter case ignored.
std::optional<int> findWord(const WordList& list, std::string_view word) {
    // The whole word has to match, so 10K is not mistaken for 100K; the index found is what the
    // settings store.
    for (int i = 0; i < list.size(); ++i)
        if (sameNoCase(list.wordOr(i), word)) return i;
    return std::nullopt;
}

std::string fixed(double v, int decimals) {
    return formatFixed(v, decimals);
}

// A frequency with an SI prefix letter, as the instrument writes it.
std::string engineering(double hz, int decimals) {
    // The size picks the prefix and the signed value is printed, so -1500 with 4 decimals becomes
    // -1.5000k.
    double a = std::abs(hz);
    if (a >= 1e9) return fixed(hz / 1e9, decimals) + "G";
    if (a >= 1e6) return fixed(hz / 1e6, decimals) + "M";
    if (a >= 1e3) return fixed(hz / 1e3, decimals) + "k";
    return fixed(hz, decimals);
}

// A number argument: decimal, optionally with an exponent and one multiplier
// letter (k, K, M, G), nothing else.
std::optional<double> parseValue(std::string_view text) {
    if (text.empty() || text.size() > 40) return std::nullopt;
    double factor = 1;
    char last = text.back();
    // Capital M is mega; a small m sets no factor and is then refused by the character check
    // below. 12.5M gives 12500000.
    if (last == 'k' || last == 'K') factor = 1e3;
    if (last == 'M') factor = 1e6;
    if (last == 'G' || last == 'g') factor = 1e9;
    if (factor != 1) text.remove_suffix(1);
    // A multiplier letter alone is not a number.
    if (text.empty()) return std::nullopt;
    // This also keeps out the words inf and nan, which from_chars would accept.
    for (char c : text)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
              c == 'e' || c == 'E'))
            return std::nullopt;
    // The C locale's decimal point, whatever the process's locale.
    if (text.front() == '+') text.remove_prefix(1);
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The number has to use up the whole text: 1.2.3 stops at the second point and is refused.
    if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v * factor;
}

std::optional<int> parseInteger(std::string_view text) {
    int v = 0;
    if (text.empty()) return std::nullopt;
    // from_chars does not take a leading plus. A plus alone leaves an empty text, which it reports
    // as an error.
    if (text.front() == '+') text.remove_prefix(1);
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return v;
}

// Hz of a bandwidth word such as 3K, 120K, 1M.
double wordHz(std::string_view w) {
    // Words that are no number, such as ALL and OFF, give 0.
    auto v = parseValue(w);
    return v ? *v : 0;
}

bool powerOfTwo(int v, int lo, int hi) {
    if (v < lo || v > hi) return false;
    // A power of two has a single bit set: 64 & 63 is 0, but 96 & 95 leaves 64. Zero would pass
    // this test too, so the lower limit has to exclude it.
    return (v & (v - 1)) == 0;
}

std::string line(std::string text) {
    return text + "\r\n";
}
}  // namespace

// An unknown model falls back to kModelKva710E, because model_ is used as an index into
// kModelTable without another check.
Instrument::Instrument(const InstrumentConfig& config, SimTime now)
    : model_(findModel(config.model) ? config.model : kModelKva710E),
      autoTuneTime_(config.autoTuneTime),
      spectrum_(config.seed),
      epoch_(now) {
    // Stored in capitals because receiveLine compares them with the capitalised line.
    for (const std::string& l : config.refuseOnce) refuseOnce_.push_back(upperCase(l));
    steppingTone_ = config.steppingTone;
    // A few memories hold traces from the start, each taken with its own settings.
    for (int n : config.filledMemories) {
        if (n < 0 || n >= kMemoryCount) continue;
        MemorySlot& m = memories_[static_cast<std::size_t>(n)];
        InstrumentState p;
        // Four setups repeat over the memory numbers: memory 5 gets the same one as memory 1, and
        // multiples of 4 keep the default settings.
        switch (n % 4) {
            case 1:
                p.span = 10, p.rbw = 5, p.vbw = 6, p.referenceDbm = 0;
                break;
            case 2:
                p.centerHz = 993e6, p.span = 3, p.rbw = 1, p.vbw = 2, p.referenceDbm = -20;
                break;
            case 3:
                p.centerHz = 2440e6, p.span = 9, p.rbw = 4, p.vbw = 5, p.referenceDbm = -10;
                break;
            default:
                break;
        }
        SweepLevels levels = spectrum_.sweep(setupFor(p), 1000000u + static_cast<unsigned>(n));
        auto counts = toCounts(levels.coarse.data(), kCoarsePoints, p);
        std::copy(counts.begin(), counts.end(), m.counts.begin());
        m.param = p;
        m.hasParam = m.hasTrace = true;
    }
}

double Instrument::spanHz(int spanIndex) const {
    // The table counts spans in steps of 100 kHz, so an entry of 200 is 20 MHz.
    const ModelRow& row = kModelTable[static_cast<std::size_t>(model_)];
    return row.spanStep(spanIndex) * 100e3;
}

bool Instrument::fullSpan(int spanIndex) const {
    return spanIndex == kModelTable[static_cast<std::size_t>(model_)].fullSpanIndex();
}

// The 10 ms sweep is not available at the widest spans.
bool Instrument::fastSweepAllowed(int spanIndex) const {
    if (fullSpan(spanIndex)) return false;
    if (model_ == kModelKva730 && spanIndex == 14) return false;
    return true;
}

double Instrument::rbwHz(const InstrumentState& s) const {
    const WordList rbw = kModelTable[static_cast<std::size_t>(model_)].rbwWords();
    // The last word of the list is ALL, so the size less one bounds the real filters.
    if (s.rbw >= 0 && s.rbw < rbw.size() - 1) return wordHz(rbw.wordOr(s.rbw));
    // ALL: coupled to the span.
    double span = spanHz(s.span);
    double best = wordHz(rbw.wordOr(0));
    for (int i = 0; i < rbw.size() - 1; ++i) {
        double hz = wordHz(rbw.wordOr(i));
        // The last filter that fits wins, which is the widest as long as the list ascends. A span
        // of 20 MHz allows up to 400 kHz, and zero span up to 300 kHz. If none fits, the first
        // filter stays.
        if (span <= 0 ? hz <= 300e3 : hz <= span / 50) best = hz;
    }
    return best;
}

SweepSetup Instrument::setupFor(const InstrumentState& s) const {
    SweepSetup setup;
    const ModelRow& row = kModelTable[static_cast<std::size_t>(model_)];
    setup.spanHz = spanHz(s.span);
    // At full span the centre is the middle of the model's range; the stored centre frequency is
    // left alone and counts again at a narrower span.
    setup.centerHz = fullSpan(s.span) ? row.fullWidthHz / 2 : s.centerHz;
    setup.rbwHz = rbwHz(s);
    // Indexes 0 to 8 are the bandwidths from 100 Hz to 1 MHz, 9 is ALL and follows the resolution
    // bandwidth, and 10 is OFF, passed on as 0.
    if (s.vbw >= 0 && s.vbw <= 8)
        setup.vbwHz = wordHz(vbwWords.wordOr(s.vbw));
    else if (s.vbw == 9)
        setup.vbwHz = setup.rbwHz;
    else
        setup.vbwHz = 0;
    setup.referenceDbm = s.referenceDbm;
    setup.sweepSeconds = kSweepSeconds[static_cast<std::size_t>(std::clamp(s.sweep, 0, 7))];
    // In the order of the detection words, since the setting's index selects the entry.
    constexpr std::array<Detector, 5> detectors{Detector::Positive, Detector::Negative,
                                                Detector::Sample, Detector::QuasiPeak,
                                                Detector::Average};
    setup.detector = detectors[static_cast<std::size_t>(std::clamp(s.detection, 0, 4))];
    return setup;
}

double Instrument::sweepMilliseconds() const {
    return kSweepSeconds[static_cast<std::size_t>(std::clamp(state_.sweep, 0, 7))] * 1000;
}

// Gives the index of a real filter and not ALL, so the choice stays as it is when the span changes
// later. At zero span the rule is an index of at most 4.
int Instrument::autoRbw() const {
    const WordList rbw = kModelTable[static_cast<std::size_t>(model_)].rbwWords();
    double span = spanHz(state_.span);
    int best = 0;
    for (int i = 0; i < rbw.size() - 1; ++i)
        if (span <= 0 ? i <= 4 : wordHz(rbw.wordOr(i)) <= span / 50) best = i;
    return best;
}

// Takes the widest video bandwidth that does not exceed the resolution bandwidth, so 120 kHz gives
// index 6, 100K. It reads state_.rbw, which therefore has to be set first.
int Instrument::autoVbw() const {
    double rbw = rbwHz(state_);
    int best = 0;
    for (int i = 0; i <= 8; ++i)
        if (wordHz(vbwWords.wordOr(i)) <= rbw) best = i;
    return best;
}

int Instrument::autoSweep() const {
    double span = spanHz(state_.span);
    double rbw = rbwHz(state_);
    // The time needed grows with the span and falls with the square of the filter: 10 MHz at 10
    // kHz needs 2.5 * 1e7 / 1e8 = 0.25 s. Zero span has no such limit.
    double needed = span > 0 ? 2.5 * span / (rbw * rbw) : 0;
    int first = fastSweepAllowed(state_.span) ? 0 : 1;
    // The frequency counter starts at index 2, 0.1 s, the same limit that the SWEEP and MEAS
    // commands keep.
    if (state_.measurement == MeasFc) first = 2;
    for (int i = first; i < 8; ++i)
        if (kSweepSeconds[static_cast<std::size_t>(i)] >= needed) return i;
    // When even the slowest sweep is too fast for the span, it is still the answer.
    return 7;
}

// Takes one sweep with the present settings and merges it into trace_ as the calculation asks. It
// does not look at the time or at holding_; its callers decide whether a sweep is due.
void Instrument::takeSweep() {
    SweepLevels s = spectrum_.sweep(setupFor(state_), sweepSerial_++);
    if (steppingTone_) {
        // The test tone stands 10 dB below the reference level, at a point that moves on by one
        // with each finished capture and wraps at the end. Taking the larger level leaves a
        // stronger signal visible.
        const double tone = state_.referenceDbm - 10.0;
        double& fine = s.fine[static_cast<std::size_t>(toneStep_ % kFinePoints)];
        double& coarse = s.coarse[static_cast<std::size_t>(toneStep_ % kCoarsePoints)];
        fine = std::max(fine, tone);
        coarse = std::max(coarse, tone);
    }
    int calc = state_.calculation;
    // With nothing to merge with, or in a mode without accumulation, the sweep replaces the trace
    // and counts as the first one.
    if (!traceValid_ || accumulated_ == 0 || calc == CalcOff || calc == CalcOvr) {
        trace_ = s;
        accumulated_ = 1;
        traceValid_ = true;
        return;
    }
    // A generic lambda, because the fine and the coarse trace are arrays of different types. The
    // average is taken over the dB values: with a count of 4 the third sweep weighs 1/3, the fifth
    // and later ones 1/4. AVENO refuses 0, which would divide by zero here.
    auto combine = [&](auto& have, const auto& fresh) {
        for (std::size_t i = 0; i < have.size(); ++i) {
            if (calc == CalcMax) have[i] = std::max(have[i], fresh[i]);
            if (calc == CalcMin) have[i] = std::min(have[i], fresh[i]);
            if (calc == CalcAve)
                have[i] += (fresh[i] - have[i]) / std::min(accumulated_ + 1, state_.averageCount);
        }
    };
    // A limit of 0 means no end. Averaging gets 0 as well, because its count sets the weight and
    // not a stop.
    int limit = calc == CalcMax ? state_.maxCount : calc == CalcMin ? state_.minCount : 0;
    if (limit != 0 && accumulated_ >= limit) return;  // the hold count is reached
    combine(trace_.fine, s.fine);
    combine(trace_.coarse, s.coarse);
    ++accumulated_;
}

// Works out the sweeps that would have run since the last call. Call it before reading trace_;
// bandPowerDbm and findPeaks use the trace as it stands.
void Instrument::updateTrace(SimTime now) {
    // This comes before the test for holding, so a trace that is no longer valid is retaken even
    // during HOLD.
    if (!traceValid_) {
        accumulated_ = 0;
        takeSweep();
        epoch_ = now;
        sweepsDone_ = 0;
        return;
    }
    if (holding_) return;
    // At least 1 ms, which keeps the division below from dividing by zero.
    auto period = static_cast<std::int64_t>(std::max(1.0, sweepMilliseconds()));
    // Whole sweeps since epoch_: with a sweep of 100 ms, 350 ms give k = 3, and if one was already
    // done, 2 are fresh.
    std::int64_t k = (now - epoch_).count() / period;
    if (k <= sweepsDone_) return;
    std::int64_t fresh = k - sweepsDone_;
    // Marked as done before they are taken, so sweeps beyond the catch-up limit are dropped and
    // not made up for at the next call.
    sweepsDone_ = k;
    int calc = state_.calculation;
    // Without accumulation just the newest sweep would be seen, so one stands for all the missed
    // ones.
    if (calc == CalcOff || calc == CalcOvr) {
        takeSweep();
        return;
    }
    for (std::int64_t i = 0; i < std::min<std::int64_t>(fresh, kCatchUpSweeps); ++i) takeSweep();
}

std::vector<std::uint8_t> Instrument::toCounts(const double* levels, int points,
                                               const InstrumentState& s) const {
    double height = kScreenHeightTenthDb[static_cast<std::size_t>(s.scale == 0 ? 0 : 1)];
    std::vector<std::uint8_t> out(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) {
        // The reference level is count 200, the top of the screen. With a height of 1000 tenths of
        // a dB, a level 30 dB below it gives 200 - 30 * 2000 / 1000 = 140. Levels off the screen
        // are held at 0 or 200.
        double c = 200 + (levels[i] - s.referenceDbm) * 2000 / height;
        out[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(std::clamp<long>(std::lround(c), 0, 200));
    }
    return out;
}

std::vector<std::uint8_t> Instrument::traceCounts(int points, SimTime now) {
    updateTrace(now);
    // A number of points other than kFinePoints gets the coarse trace.
    if (points == kFinePoints) return toCounts(trace_.fine.data(), kFinePoints, state_);
    return toCounts(trace_.coarse.data(), kCoarsePoints, state_);
}

// The reference level in the unit of the trace; field strength in the E/F and
// M/F modes, with a rough antenna factor or probe factor.
int Instrument::reportedReference(const InstrumentState& s) const {
    if (s.measurement == MeasEf || s.measurement == MeasMf) {
        // Not below 1 MHz, so that the logarithm does not turn negative or infinite at a centre
        // near 0.
        double mhz = std::max(1.0, setupFor(s).centerHz / 1e6);
        double factor = s.measurement == MeasEf ? 20 * std::log10(mhz) - 29.8 : 40;
        double imp = s.impedance == 1 ? 1.8 : 0;
        // At 100 MHz the E/F factor is 40 - 29.8 = 10.2, so a reference of 0 dBm reads 117, or 119
        // with the 75 ohm setting.
        return static_cast<int>(std::lround(s.referenceDbm + 107 + factor + imp));
    }
    return s.referenceDbm + kUnitConstant[static_cast<std::size_t>(std::clamp(s.unit, 0, 3))];
}

std::string Instrument::recordText(const InstrumentState& s,
                                   const std::vector<std::uint8_t>& counts) const {
    const ModelRow& row = kModelTable[static_cast<std::size_t>(model_)];
    std::string_view unit = kUnitText[static_cast<std::size_t>(std::clamp(s.unit, 0, 3))];
    // In the field modes the chosen unit gives way to the instrument's own spelling of dBuV/m or
    // dBuA/m, to match what reportedReference returns there.
    if (s.measurement == MeasEf) unit = "dBu{";
    if (s.measurement == MeasMf) unit = "dBu|";
    // Three blanks after each tag: the value starts after them.
    std::string out;
    // The centre comes from setupFor, so at full span the record names the middle of the range and
    // not the stored frequency.
    out += line("CF   " + fixed(setupFor(s).centerHz / 1e6, 6) + "M");
    out += line("SP   " + std::string(row.spanWords().wordOr(s.span)));
    out += line("RF   " + std::to_string(reportedReference(s)) + std::string(unit));
    // The reader leaves out blanks and takes the last three characters as the
    // detection word: QP and AV are filled up with a non-blank so the sweep
    // word before them stays whole.
    std::string detection(detectionWords.wordOr(s.detection));
    detection.resize(3, '_');
    out += line("ST   " + std::string(sweepWords.wordOr(s.sweep)) + detection);
    out += line("RB   " + std::string(row.rbwWords().wordOr(s.rbw)));
    out += line("VB   " + std::string(vbwWords.wordOr(s.vbw)));
    out += line("SC   " + std::string(scaleWords.wordOr(s.scale)));
    out += "TRACE\r\n";
    // Two hex digits and the closing zero; counts go up to 200, which is C8.
    char hex[4];
    for (std::size_t i = 0; i < counts.size(); ++i) {
        std::snprintf(hex, sizeof hex, "%02X", counts[i]);
        out += hex;
        bool last = i + 1 == counts.size();
        // A point is followed by a comma or by a line end, not by both: after 25 points the line
        // ends without a comma.
        if (last || (i + 1) % kPointsPerLine == 0)
            out += "\r\n";  // the last point is followed by the end of the reply
        else
            out += ',';
    }
    return out;
}

// Settings and trace of a memory are cleared separately. Cleared settings read as the defaults and
// a cleared trace as zeros, so the reply keeps its form. The caller has checked the range of n.
std::string Instrument::memoryDump(int n) const {
    const MemorySlot& m = memories_[static_cast<std::size_t>(n)];
    InstrumentState param = m.hasParam ? m.param : InstrumentState{};
    std::vector<std::uint8_t> counts(m.counts.begin(), m.counts.end());
    if (!m.hasTrace) std::fill(counts.begin(), counts.end(), 0);
    return "PARAM\r\n" + recordText(param, counts);
}

std::string Instrument::screenDump(SimTime now) {
    ScreenImage screen;
    const ModelRow& row = kModelTable[static_cast<std::size_t>(model_)];
    // Also brings the trace up to date, so the picture shows the sweep of this moment.
    auto counts = traceCounts(kCoarsePoints, now);
    screen.graticule();
    screen.trace(counts);
    const InstrumentState& s = state_;
    std::string unit(kUnitText[static_cast<std::size_t>(std::clamp(s.unit, 0, 3))]);
    screen.text(kGridLeft, 4, std::string(row.name));
    screen.text(kGridLeft + 120, 4,
                std::string(calculationWords.wordOr(s.calculation)) + " " +
                    std::string(detectionWords.wordOr(s.detection)));
    screen.text(kGridLeft, 24,
                "REF " + std::to_string(reportedReference(s)) + unit + " " +
                    std::string(scaleWords.wordOr(s.scale)) + "dB/");
    // The attenuation is worked out from the reference level; it is not a setting of its own.
    screen.text(
        kGridLeft + 200, 24,
        "ATT " + std::to_string(SpectrumGenerator::attenuationForReference(s.referenceDbm)) + "dB");
    int y = kGridTop + kGridHeight + 8;
    screen.text(kGridLeft, y, "CF " + engineering(setupFor(s).centerHz, 4) + "Hz");
    screen.text(kGridLeft + 180, y, "SPAN " + std::string(row.spanWords().wordOr(s.span)));
    screen.text(kGridLeft, y + 20,
                "RBW " + std::string(row.rbwWords().wordOr(s.rbw)) + " VBW " +
                    std::string(vbwWords.wordOr(s.vbw)) + " SWP " +
                    std::string(sweepWords.wordOr(s.sweep)) + "s");
    return screen.dump();
}

// Adds up the power of the trace points between two frequencies, in mW, and returns it in dBm. The
// value -200 stands for no power and for zero span, where the trace has no frequency axis.
double Instrument::bandPowerDbm(double lowHz, double highHz) const {
    SweepSetup setup = setupFor(state_);
    double bin = setup.spanHz / (kFinePoints - 1);
    if (bin <= 0) return -200;
    // Neighbouring points see the same power through the filter, so each counts for its share of
    // the noise bandwidth: points 10 kHz apart with a 100 kHz filter count 10 / 106.4, about
    // 0.094.
    double share = bin / (kNoiseBandwidthFactor * setup.rbwHz);
    double total = 0;
    int used = 0;
    for (int j = 0; j < kFinePoints; ++j) {
        // Point 500 lies on the centre frequency.
        double f = setup.centerHz + (j - 500) * bin;
        if (f < lowHz || f > highHz) continue;
        total += std::pow(10.0, trace_.fine[static_cast<std::size_t>(j)] / 10) * share;
        ++used;
    }
    if (used == 0) {  // a band narrower than one point: the nearest point
        double mid = (lowHz + highHz) / 2;
        int j = std::clamp(static_cast<int>(std::lround((mid - setup.centerHz) / bin + 500)), 0,
                           kFinePoints - 1);
        // The level of that point is taken as a density and multiplied by the band's width, at
        // least 1 Hz, so a band of width 0 still gives a finite level.
        total = std::pow(10.0, trace_.fine[static_cast<std::size_t>(j)] / 10) *
                std::max(highHz - lowHz, 1.0) / (kNoiseBandwidthFactor * setup.rbwHz);
    }
    return total > 0 ? 10 * std::log10(total) : -200;
}

std::string Instrument::measurementResult(SimTime now) {
    updateTrace(now);
    const InstrumentState& s = state_;
    SweepSetup setup = setupFor(s);
    double lo = setup.centerHz - setup.spanHz / 2, hi = setup.centerHz + setup.spanHz / 2;
    double bin = setup.spanHz / (kFinePoints - 1);
    int k = kUnitConstant[static_cast<std::size_t>(std::clamp(s.unit, 0, 3))];
    std::string unit(kUnitText[static_cast<std::size_t>(std::clamp(s.unit, 0, 3))]);
    int peak = 0;
    // With equal levels the first point stays the peak, because a later one has to be higher.
    for (int j = 1; j < kFinePoints; ++j)
        if (trace_.fine[static_cast<std::size_t>(j)] > trace_.fine[static_cast<std::size_t>(peak)])
            peak = j;
    double peakHz = setup.centerHz + (peak - 500) * bin;

    switch (s.measurement) {
        case MeasCp: {
            // CP, ACP and OBW need a frequency axis, so at zero span they answer with dashes.
            if (setup.spanHz <= 0) return "CP:----";
            double p = s.cpMode == 1 ? bandPowerDbm(s.cpCenterHz - s.cpWidthHz / 2,
                                                    s.cpCenterHz + s.cpWidthHz / 2)
                                     : bandPowerDbm(lo, hi);
            return "CP:" + fixed(p + k, 2) + unit;
        }
        case MeasAcp: {
            if (setup.spanHz <= 0) return "L:---- U:----";
            // PEAK mode centres the channels on the highest point, the other two on the set
            // frequency. In TOTAL mode the power of the whole span is the reference, but the two
            // side channels still lie around that set frequency.
            double centre = s.acpMode == 2 ? peakHz : s.acpReferenceHz;
            double ref = s.acpMode == 0 ? bandPowerDbm(lo, hi)
                                        : bandPowerDbm(centre - s.acpReferenceBandwidthHz / 2,
                                                       centre + s.acpReferenceBandwidthHz / 2);
            double w = s.acpBandwidthHz / 2;
            double lower = bandPowerDbm(centre - s.acpOffsetHz - w, centre - s.acpOffsetHz + w);
            double upper = bandPowerDbm(centre + s.acpOffsetHz - w, centre + s.acpOffsetHz + w);
            // Differences of two levels, so the unit constant does not enter.
            return "L:" + fixed(lower - ref, 2) + "dB U:" + fixed(upper - ref, 2) + "dB";
        }
        case MeasObw: {
            if (setup.spanHz <= 0) return "C:---- W:----";
            int left = peak, right = peak;
            if (s.obwMode == 1) {
                // Both edges walk outward from the peak until the next point is at or below the
                // limit, or the screen ends. A signal behind such a dip is not included.
                double limit = trace_.fine[static_cast<std::size_t>(peak)] - s.obwDownDb;
                while (left > 0 && trace_.fine[static_cast<std::size_t>(left - 1)] > limit) --left;
                while (right < kFinePoints - 1 &&
                       trace_.fine[static_cast<std::size_t>(right + 1)] > limit)
                    ++right;
            } else {
                std::array<double, kFinePoints> cumulative{};
                double sum = 0;
                for (int j = 0; j < kFinePoints; ++j) {
                    // The filter's noise bandwidth is left out, since it would cancel in the
                    // ratio.
                    sum += std::pow(10.0, trace_.fine[static_cast<std::size_t>(j)] / 10);
                    cumulative[static_cast<std::size_t>(j)] = sum;
                }
                // Half of the remaining power lies on each side: a ratio of 99 leaves 0.5 % of the
                // sum below and 0.5 % above.
                double outside = sum * (100 - std::clamp(s.obwRatio, 0.0, 100.0)) / 200;
                left = 0;
                while (left < kFinePoints - 1 &&
                       cumulative[static_cast<std::size_t>(left)] < outside)
                    ++left;
                right = kFinePoints - 1;
                // The subtraction is the power from point right to the end of the trace. Staying
                // above left also keeps the index right - 1 from going below 0.
                while (right > left &&
                       sum - cumulative[static_cast<std::size_t>(right - 1)] < outside)
                    --right;
            }
            double fl = setup.centerHz + (left - 500) * bin;
            double fr = setup.centerHz + (right - 500) * bin;
            return "C:" + engineering((fl + fr) / 2, 4) + " W:" + engineering(fr - fl, 4);
        }
        case MeasFc: {
            // A counter reads the carrier itself when one is under the peak.
            double counted = setup.spanHz > 0 ? peakHz : setup.centerHz;
            // A signal without a width of its own counts as a carrier when it lies within two
            // points or two filter widths of the peak, whichever is more. Otherwise the frequency
            // of the trace point is reported.
            double reach = std::max(bin, setup.rbwHz) * 2;
            for (const Signal& sig : spectrum_.signals())
                if (sig.widthHz <= 0 && std::abs(sig.frequencyHz - counted) <= reach)
                    counted = sig.frequencyHz;
            return "FC:" + fixed(counted / 1e6, 6) + "M";
        }
        case MeasEf:
            return "E/F " + std::string(antennaWords.wordOr(s.antenna));
        case MeasMf:
            return "M/F " + std::string(probeWords.wordOr(s.probe));
        default:
            return "MEAS OFF";
    }
}

// Frequencies of the peaks of the detailed trace, highest first. A peak stands
// out by the excursion on both sides before the trace climbs above it again;
// in ZONE mode only the zone counts.
std::vector<double> Instrument::findPeaks() const {
    constexpr double kExcursionDb = 6;
    SweepSetup setup = setupFor(state_);
    double bin = setup.spanHz / (kFinePoints - 1);
    const auto& l = trace_.fine;
    std::vector<std::pair<double, int>> found;
    for (int j = 0; j < kFinePoints; ++j) {
        double f = setup.centerHz + (j - 500) * bin;
        if (state_.peak == 1 && std::abs(f - state_.peakCenterHz) > state_.peakWidthHz / 2)
            continue;
        double v = l[static_cast<std::size_t>(j)];
        // Walks away from the point in one direction. A higher level before a drop of 6 dB rules
        // the point out: from -50, a dip to -54 followed by -48 fails.
        auto standsOut = [&](int step) {
            for (int k = j + step; k >= 0 && k < kFinePoints; k += step) {
                double w = l[static_cast<std::size_t>(k)];
                // An equal level rules the point out on the left side alone, so a flat top is
                // found once, at its leftmost point.
                if (w > v || (step < 0 && w == v)) return false;
                if (w <= v - kExcursionDb) return true;
            }
            return true;  // the edge of the screen
        };
        if (standsOut(-1) && standsOut(1)) found.push_back({v, j});
    }
    // PKSEARCH counts peaks by this order.
    std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::vector<double> out;
    for (auto& [v, j] : found) out.push_back(setup.centerHz + (j - 500) * bin);
    return out;
}

// Tunes to the strongest signal within the model's range and then couples the filters and the
// sweep. Without a signal in range, centre, span and reference stay as they were, but the rest is
// still set.
void Instrument::finishAutoTune() {
    const ModelRow& row = kModelTable[static_cast<std::size_t>(model_)];
    const Signal* best = nullptr;
    double bestMw = 0;
    for (const Signal& sig : spectrum_.signals()) {
        if (sig.frequencyHz > row.upperLimitHz) continue;
        // Measured in 300 kHz, so a wide signal is ranked by what one such filter passes and not
        // by its total power.
        double mw = spectrum_.signalPowerMw(sig.frequencyHz, 300e3);
        if (!best || mw > bestMw) best = &sig, bestMw = mw;
    }
    if (best) {
        state_.centerHz = std::round(best->frequencyHz / 1e3) * 1e3;
        // Index 7 remains when no span fits. The search takes the first span of at least 20 MHz
        // and 2.5 times the signal's width, 50 MHz for a width of 20 MHz; index 0 and full span
        // are left out.
        state_.span = 7;
        for (int i = 1; i < row.fullSpanIndex(); ++i)
            if (spanHz(i) >= 2.5 * best->widthHz && spanHz(i) >= 20e6) {
                state_.span = i;
                break;
            }
        double peakDbm = 10 * std::log10(bestMw);
        // Rounds up to a multiple of 10 with at least 10 dB of headroom: a peak of -23 dBm gives
        // ceil(-1.3) * 10 = -10 dBm.
        state_.referenceDbm = std::clamp(static_cast<int>(std::ceil((peakDbm + 10) / 10) * 10),
                                         kReferenceMin, kReferenceMax);
    }
    state_.calculation = CalcOff;
    state_.detection = 0;
    // The order matters: the filter depends on the new span, the video bandwidth on the filter,
    // and the sweep time on span and filter.
    state_.rbw = autoRbw();
    state_.vbw = autoVbw();
    state_.sweep = autoSweep();
    holding_ = false;
    invalidateTrace();
}

// Returns the late answers whose time has come, and each is given once because its due time is
// cleared first.
std::vector<Reply> Instrument::takeDue(SimTime now) {
    std::vector<Reply> out;
    if (captureDue_ && *captureDue_ <= now) {
        SimTime due = *captureDue_;
        captureDue_.reset();
        ++toneStep_;  // the captured sweep and those after it, until the next capture
        // updateTrace would take no sweep while holding, so the captured one is taken directly.
        if (holding_) {
            takeSweep();
        } else {
            // The due time is passed and not now, so a late call does not mix sweeps from after
            // the capture into it.
            updateTrace(due);
        }
        out.push_back({"COMP\r\n", false});
    }
    if (autoDue_ && *autoDue_ <= now) {
        autoDue_.reset();
        finishAutoTune();
        // The second OK of AUTO; the first was sent when the command came in.
        out.push_back({std::string(kOk), false});
    }
    return out;
}

std::optional<SimTime> Instrument::nextDue() const {
    if (captureDue_ && autoDue_) return std::min(*captureDue_, *autoDue_);
    if (captureDue_) return captureDue_;
    return autoDue_;
}

// Handles one command line without its line end. The order of the tests matters: exact names come
// first, then queries, then set commands with a value, and last the memory read. A line that none
// of them takes is answered ERR.
Reply Instrument::receiveLine(std::string_view rawLine, SimTime now) {
    // Blanks around a typed command do no harm.
    while (!rawLine.empty() && (rawLine.back() == ' ' || rawLine.back() == '\t'))
        rawLine.remove_suffix(1);
    while (!rawLine.empty() && (rawLine.front() == ' ' || rawLine.front() == '\t'))
        rawLine.remove_prefix(1);
    if (rawLine.size() > kMaxCommandLength) return {std::string(kErr), false};
    if (rawLine.empty()) {
        // An empty line is refused; it also ends an outstanding capture.
        captureDue_.reset();
        return {std::string(kErr), false};
    }
    // Both forms are needed: names are compared in capitals, while values come from rawLine, where
    // parseValue tells M from m and the user texts keep their letters.
    std::string upper = upperCase(rawLine);
    // Blanks typed between a command and its value are dropped; the user data
    // texts keep theirs.
    std::string compact;
    if (upper.rfind("EFUSER", 0) != 0 && upper.rfind("MFUSER", 0) != 0 &&
        upper.find(' ') != std::string::npos) {
        for (char c : rawLine)
            if (c != ' ') compact += c;
        // FREQ 100 M becomes FREQ100M. From here on rawLine points into compact, which is why that
        // string is declared outside the block.
        rawLine = compact;
        upper = upperCase(rawLine);
    }

    if (auto once = std::find(refuseOnce_.begin(), refuseOnce_.end(), upper);
        once != refuseOnce_.end()) {
        // An entry is used up by its first match, so the same command sent again is carried out.
        // The refused one has changed nothing but the entry.
        refuseOnce_.erase(once);
        return {std::string(kErr), false};
    }

    if (upper == "MEASRES") return {line(measurementResult(now)), false};
    // SRSCURR and SRSF have to be matched before the SRS prefix further down, which would try to
    // read CURR or F as a memory number and answer ERR.
    if (upper == "SRSCURR") return {recordText(state_, traceCounts(kCoarsePoints, now)), false};
    if (upper == "SRSF") return {recordText(state_, traceCounts(kFinePoints, now)), false};
    if (upper == "PRT") return {screenDump(now), true};
    if (upper == "MODEL")
        return {line(std::string(kModelTable[static_cast<std::size_t>(model_)].name)), false};
    if (upper == "VER") return {line(model_ == kModelKva710E ? "VER2.10E" : "VER2.10"), false};
    if (upper == "CAPT") {
        // Sweeps that ended before the capture are settled against the old epoch_ first; then the
        // clock restarts, so that the captured sweep ends exactly when the answer is due.
        updateTrace(now);
        epoch_ = now;
        sweepsDone_ = 0;
        captureDue_ = now + SimTime(static_cast<std::int64_t>(std::lround(sweepMilliseconds())));
        return {"", false};  // answered with COMP when the sweep is done
    }
    if (upper == "AUTO") {
        // Accepted at once; the tuning itself is done by takeDue, and until then the old settings
        // apply. A second AUTO starts the wait again.
        autoDue_ = now + autoTuneTime_;
        return {std::string(kOk), false};
    }
    if (upper == "RUN") {
        holding_ = false;
        invalidateTrace();  // a new accumulation
        return {std::string(kOk), false};
    }
    if (upper == "HOLD") {
        // The trace is caught up first, so what is frozen is the state at this moment and not at
        // the last read.
        updateTrace(now);
        holding_ = true;
        return {std::string(kOk), false};
    }
    // Queries have to come before setCommand, whose word table would take RBW? as the setting RBW
    // with the unknown word ? and refuse it.
    if (upper.size() > 1 && upper.back() == '?') {
        if (auto r = query(std::string_view(upper).substr(0, upper.size() - 1)))
            return {line(*r), false};
        return {std::string(kErr), false};
    }
    if (auto r = setCommand(upper, rawLine, now)) return {*r, false};
    if (upper.rfind("SRS", 0) == 0) {
        auto n = parseInteger(std::string_view(upper).substr(3));
        // The length test asks for two characters after SRS: SRS05 reads memory 5, SRS5 is
        // refused. Numbers start at 0 here.
        if (upper.size() >= 5 && n && *n >= 0 && *n < kMemoryCount) return {memoryDump(*n), false};
        return {std::string(kErr), false};
    }
    return {std::string(kErr), false};
}

// Set commands and the other commands answered "OK" or "ERR". Nothing when
// the line is not one of them.
std::optional<std::string> Instrument::setCommand(std::string_view upper, std::string_view raw,
                                                  SimTime now) {
    const ModelRow& row = kModelTable[static_cast<std::size_t>(model_)];
    const std::string ok(kOk), err(kErr);

    if (upper == "FREQSETMKR") {
        state_.centerHz = state_.markerHz;
        invalidateTrace();
        return ok;
    }
    if (upper == "PRESET") {
        InstrumentState fresh;
        // The user data texts outlive a preset; the other settings return to their defaults. An
        // outstanding capture is dropped and gets no COMP.
        fresh.efUserData = state_.efUserData;
        fresh.mfUserData = state_.mfUserData;
        state_ = fresh;
        holding_ = false;
        captureDue_.reset();
        invalidateTrace();
        return ok;
    }
    if (upper == "REMOTEON" || upper == "REMOTEOFF") {
        state_.remote = upper == "REMOTEON";
        return ok;
    }
    if (upper == "IMP50" || upper == "IMP75") {
        // No new trace is needed, since the impedance enters only when the field-strength
        // reference is reported.
        state_.impedance = upper == "IMP75" ? 1 : 0;
        return ok;
    }
    // Matched before CALC below, which would look for SPRON among the calculation words and refuse
    // it.
    if (upper == "CALCSPRON" || upper == "CALCSPROFF") {
        state_.spurious = upper == "CALCSPRON";
        return ok;
    }
    if (upper == "RBWAUTO") {
        state_.rbw = autoRbw();
        invalidateTrace();
        return ok;
    }
    // The AUTO forms set an index once from the present settings. They stand before the general
    // settings, whose word lists hold no AUTO.
    if (upper == "VBWAUTO") {
        state_.vbw = autoVbw();
        invalidateTrace();
        return ok;
    }
    if (upper == "SWEEPAUTO") {
        state_.sweep = autoSweep();
        invalidateTrace();
        return ok;
    }
    if (upper == "MCLRSALL" || upper == "MCLRWALL") {
        // The S form clears the settings and the W form the trace. ALL is handled ahead of the
        // loop below, which expects a number.
        for (MemorySlot& m : memories_) (upper == "MCLRSALL" ? m.hasParam : m.hasTrace) = false;
        return ok;
    }
    for (std::string_view prefix : {std::string_view("MCLRS"), std::string_view("MCLRW")}) {
        if (upper.rfind(prefix, 0) != 0) continue;
        // The clear commands count memories from 1.
        auto n = parseInteger(upper.substr(prefix.size()));
        if (!n || *n < 1 || *n > kMemoryCount) return err;
        // MCLRS1 therefore clears the settings that SRS00 reads.
        MemorySlot& m = memories_[static_cast<std::size_t>(*n - 1)];
        (prefix == "MCLRS" ? m.hasParam : m.hasTrace) = false;
        return ok;
    }
    for (std::string_view prefix : {std::string_view("EFUSER"), std::string_view("MFUSER")}) {
        if (upper.rfind(prefix, 0) != 0) continue;
        // Taken from the line as typed, so letter case and blanks inside the text are kept.
        std::string_view text = raw.substr(prefix.size());
        // Any text fits: an entry without a colon is a frequency alone.
        if (text.empty() || text.size() > 511) return err;
        (prefix == "EFUSER" ? state_.efUserData : state_.mfUserData) = std::string(text);
        return ok;
    }

    // "NAME" followed by a word of a list.
    struct WordSetting {
        std::string_view name;
        WordList words;
        int InstrumentState::*field;
        bool resetsTrace;
    };
    // The flag is set for what changes the sweep itself. The others act when a result or a reply
    // is worked out from the trace already there.
    const WordSetting wordSettings[] = {
        {"CPMODE", cpModeWords, &InstrumentState::cpMode, false},
        {"ACPMODE", acpModeWords, &InstrumentState::acpMode, false},
        {"OBWMODE", obwModeWords, &InstrumentState::obwMode, false},
        {"SCALE", scaleWords, &InstrumentState::scale, false},
        {"MKR", markerWords, &InstrumentState::marker, false},
        {"PEAK", peakWords, &InstrumentState::peak, false},
        {"CONV", conversionWords, &InstrumentState::conversion, false},
        {"RBW", row.rbwWords(), &InstrumentState::rbw, true},
        {"VBW", vbwWords, &InstrumentState::vbw, true},
    };
    for (const WordSetting& w : wordSettings) {
        // A name with nothing behind it is passed over here and ends as ERR in receiveLine.
        if (upper.rfind(w.name, 0) != 0 || upper.size() == w.name.size()) continue;
        auto i = findWord(w.words, upper.substr(w.name.size()));
        // The first name that fits decides; a bad word is refused without trying other settings.
        if (!i) return err;
        state_.*w.field = *i;
        if (w.resetsTrace) invalidateTrace();
        return ok;
    }
    auto wordArg = [&](std::string_view name, const WordList& list) -> std::optional<int> {
        return findWord(list, upper.substr(name.size()));
    };
    auto starts = [&](std::string_view name) {
        return upper.rfind(name, 0) == 0 && upper.size() > name.size() && upper.back() != '?';
    };

    if (starts("SPAN")) {
        auto i = wordArg("SPAN", row.spanWords());
        if (!i) return err;
        // The counter does not work at full span, and span index 0 excludes CP, ACP and OBW. MEAS
        // refuses the same pairs from its side, so the order of the two commands does not matter.
        if (fullSpan(*i) && state_.measurement == MeasFc) return err;
        if (*i == 0 && (state_.measurement >= MeasCp && state_.measurement <= MeasObw)) return err;
        state_.span = *i;
        // A span that rules out the 10 ms sweep moves it to the next slower one, so the settings
        // stay a permitted pair.
        if (!fastSweepAllowed(*i) && state_.sweep == 0) state_.sweep = 1;
        invalidateTrace();
        return ok;
    }
    if (starts("UNIT")) {
        auto i = wordArg("UNIT", unitWords);
        // Words 4 to 7 are field-strength units, which follow from the E/F and M/F modes and
        // cannot be chosen.
        if (!i || *i > 3) return err;
        state_.unit = *i;
        return ok;
    }
    if (starts("MEAS")) {
        auto i = wordArg("MEAS", measurementWords);
        if (!i) return err;
        if (state_.span == 0 && *i >= MeasCp && *i <= MeasObw) return err;
        if (*i == MeasFc) {
            if (fullSpan(state_.span)) return err;
            // Turning the counter on raises a sweep that is too fast to 0.1 s, while SWEEP refuses
            // a faster one as long as the counter is on.
            if (state_.sweep < 2) state_.sweep = 2;
        }
        state_.measurement = *i;
        return ok;
    }
    if (starts("EFANT")) {
        auto i = wordArg("EFANT", antennaWords);
        if (!i) return err;
        if (*i == 6 && model_ != kModelKva730) return err;  // EA16 needs the 8.5 GHz model
        state_.antenna = *i;
        // Choosing an antenna also switches to the E/F mode, as choosing a probe does for M/F.
        state_.measurement = MeasEf;
        return ok;
    }
    if (starts("MFPROBE")) {
        auto i = wordArg("MFPROBE", probeWords);
        if (!i) return err;
        state_.probe = *i;
        state_.measurement = MeasMf;
        return ok;
    }
    if (starts("CALC")) {
        auto i = wordArg("CALC", calculationWords);
        if (!i) return err;
        state_.calculation = *i;
        // Levels gathered under the old calculation cannot be carried on under the new one, so a
        // hold ends and the trace starts again.
        holding_ = false;
        invalidateTrace();
        return ok;
    }
    if (starts("SWEEP")) {
        auto i = wordArg("SWEEP", sweepWords);
        if (!i) return err;
        if (*i == 0 && !fastSweepAllowed(state_.span)) return err;
        if (*i < 2 && state_.measurement == MeasFc) return err;
        state_.sweep = *i;
        invalidateTrace();
        return ok;
    }
    if (starts("DET")) {
        auto i = wordArg("DET", detectionWords);
        if (!i) return err;
        if (*i >= 3 && model_ != kModelKva710E) return err;  // QP and AV: KVA710E only
        state_.detection = *i;
        invalidateTrace();
        return ok;
    }

    // Integers.
    if (starts("REF")) {
        auto v = parseInteger(upper.substr(3));
        if (!v || *v < kReferenceMin || *v > kReferenceMax) return err;
        state_.referenceDbm = *v;
        invalidateTrace();
        return ok;
    }
    struct CountSetting {
        std::string_view name;
        int InstrumentState::*field;
        bool zeroAllowed;  // 0 counts without end
        int hi;
    };
    const CountSetting counts[] = {
        {"MAXNO", &InstrumentState::maxCount, true, 1024},
        {"MINNO", &InstrumentState::minCount, true, 1024},
        {"AVENO", &InstrumentState::averageCount, false, 256},
    };
    for (const CountSetting& c : counts) {
        if (!starts(c.name)) continue;
        auto v = parseInteger(upper.substr(c.name.size()));
        // Permits 2, 4, 8 and so on up to the limit; 1 is refused. Zero stands for endless MAX and
        // MIN holds but is not allowed for the average, which divides by the count.
        if (!v || !((*v == 0 && c.zeroAllowed) || powerOfTwo(*v, 2, c.hi))) return err;
        state_.*c.field = *v;
        invalidateTrace();
        return ok;
    }
    if (starts("PKSEARCH")) {
        auto v = parseInteger(upper.substr(8));
        if (!v || *v < 1 || *v > 99) return err;
        // The number is kept and the answer is OK even when there are fewer peaks; the marker then
        // stays where it was.
        state_.peakNumber = *v;
        // The marker goes to the n-th highest peak, when there are that many.
        updateTrace(now);
        auto peaks = findPeaks();
        if (static_cast<std::size_t>(*v) <= peaks.size())
            state_.markerHz = peaks[static_cast<std::size_t>(*v - 1)];
        return ok;
    }

    // Numbers.
    double limit = row.upperLimitHz;
    struct NumberSetting {
        std::string_view name;
        double InstrumentState::*field;
        double lo, hi;
        bool resetsTrace;
    };
    // The first name that fits is used, so ACPREFBW has to stand before ACPREF, which would
    // otherwise try to read BW10K as a number. The channel offset may be negative, down to the
    // model's upper limit.
    const NumberSetting numbers[] = {
        {"FREQ", &InstrumentState::centerHz, 0, limit, true},
        {"CPCNTR", &InstrumentState::cpCenterHz, 0, limit, false},
        {"CPWIDTH", &InstrumentState::cpWidthHz, 0, limit, false},
        {"ACPOFS", &InstrumentState::acpOffsetHz, -limit, limit, false},
        {"ACPCHBW", &InstrumentState::acpBandwidthHz, 0, limit, false},
        {"ACPREFBW", &InstrumentState::acpReferenceBandwidthHz, 0, limit, false},
        {"ACPREF", &InstrumentState::acpReferenceHz, 0, limit, false},
        {"OBWRATIO", &InstrumentState::obwRatio, 80, 99.9, false},
        {"OBWDB", &InstrumentState::obwDownDb, 0.1, 80, false},
        {"NORMMKR", &InstrumentState::markerHz, 0, limit, false},
        {"PKCNTR", &InstrumentState::peakCenterHz, 0, limit, false},
        {"PKWIDTH", &InstrumentState::peakWidthHz, 0, limit, false},
        {"OFFSET", &InstrumentState::offsetDb, -50, 50, false},
    };
    for (const NumberSetting& n : numbers) {
        if (!starts(n.name)) continue;
        auto v = parseValue(raw.substr(n.name.size()));
        // The small margin lets a value at the very edge of its range pass despite binary
        // rounding.
        if (!v || *v < n.lo - 1e-9 || *v > n.hi + 1e-9) return err;
        state_.*n.field = *v;
        if (n.resetsTrace) invalidateTrace();
        return ok;
    }
    return std::nullopt;
}

// The reply text of a query, without its line end; nothing for an unknown one.
std::optional<std::string> Instrument::query(std::string_view name) const {
    const ModelRow& row = kModelTable[static_cast<std::size_t>(model_)];
    const InstrumentState& s = state_;
    auto word = [](const WordList& list, int i) { return std::string(list.wordOr(i)); };
    // Frequencies go out in plain Hz with four decimals and no multiplier letter.
    auto hz = [](double v) { return fixed(v, 4); };

    if (name == "FREQ") return hz(s.centerHz);
    if (name == "SPAN") return word(row.spanWords(), s.span);
    if (name == "REF") return std::to_string(s.referenceDbm);
    if (name == "UNIT") return word(unitWords, s.unit);
    if (name == "RBW") return word(row.rbwWords(), s.rbw);
    if (name == "VBW") return word(vbwWords, s.vbw);
    if (name == "MEAS") return word(measurementWords, s.measurement);
    if (name == "CPMODE") return word(cpModeWords, s.cpMode);
    if (name == "CPCNTR") return hz(s.cpCenterHz);
    if (name == "CPWIDTH") return hz(s.cpWidthHz);
    if (name == "ACPMODE") return word(acpModeWords, s.acpMode);
    if (name == "ACPOFS") return hz(s.acpOffsetHz);
    if (name == "ACPCHBW") return hz(s.acpBandwidthHz);
    if (name == "ACPREF") return hz(s.acpReferenceHz);
    if (name == "ACPREFBW") return hz(s.acpReferenceBandwidthHz);
    if (name == "OBWMODE") return word(obwModeWords, s.obwMode);
    if (name == "OBWRATIO") return fixed(s.obwRatio, 4);
    if (name == "OBWDB") return fixed(s.obwDownDb, 4);
    if (name == "EFANT") return word(antennaWords, s.antenna);
    if (name == "MFPROBE") return word(probeWords, s.probe);
    if (name == "CALC") return word(calculationWords, s.calculation);
    if (name == "MAXNO") return std::to_string(s.maxCount);
    if (name == "MINNO") return std::to_string(s.minCount);
    if (name == "AVENO") return std::to_string(s.averageCount);
    if (name == "SCALE") return word(scaleWords, s.scale);
    if (name == "SWEEP") return word(sweepWords, s.sweep);
    if (name == "DET") return word(detectionWords, s.detection);
    if (name == "MKR") return word(markerWords, s.marker);
    if (name == "NORMMKR") return hz(s.markerHz);
    if (name == "PEAK") return word(peakWords, s.peak);
    if (name == "PKCNTR") return hz(s.peakCenterHz);
    if (name == "PKWIDTH") return hz(s.peakWidthHz);
    if (name == "CONV") return word(conversionWords, s.conversion);
    if (name == "REMOTE") return s.remote ? "ON" : "OFF";
    if (name == "OFFSET") return fixed(s.offsetDb, 1);
    if (name == "IMP") return s.impedance == 1 ? "75" : "50";
    if (name == "CALCSPR") return s.spurious ? "ON" : "OFF";
    return std::nullopt;
}

}  // namespace rfv::sim

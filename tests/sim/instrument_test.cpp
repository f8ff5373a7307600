// The instrument side without a terminal: lines in, replies out, on a clock
// the tests move themselves.
#include "sim/instrument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>

#include "model/model_table.h"
#include "model/word_list.h"
#include "sim/screen_image.h"

using namespace rfv;
using namespace rfv::sim;
using namespace std::chrono_literals;

namespace {

// Compares the first n characters of reply and word, letters folded, a NUL
// (end of the reply) counting as a character: the check the program makes.
bool startsWithNoCase(const std::string& reply, std::string_view word) {
    // A reply shorter than the word fails here, which stands for the NUL that would not match and
    // keeps reply[i] inside the string. A reply longer than the word may still match.
    if (reply.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(reply[i])) !=
            std::toupper(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

// Word scan: the first word (in the given order) that begins the reply.
int scan(const std::string& reply, const WordList& list, bool fromTop = false) {
    // The direction matters when one word begins another. The reply 100K starts with both 100
    // (index 0 of the video bandwidths) and 100K (index 6), so a scan from index 0 would stop at
    // the wrong one and fromTop finds 6.
    int n = list.size();
    for (int k = 0; k < n; ++k) {
        int i = fromTop ? n - 1 - k : k;
        if (startsWithNoCase(reply, list.wordOr(i))) return i;
    }
    return -1;
}

// Drops one closing CR LF so that tests can compare the bare words. A reply without it, such as
// the empty one after CAPT, is returned unchanged.
std::string text(const Reply& r) {
    std::string s = r.bytes;
    if (s.size() >= 2 && s.substr(s.size() - 2) == "\r\n") s.resize(s.size() - 2);
    return s;
}

// An instrument with its own clock: time stands still until a test changes t, and both send and
// raw hand the current t over with the line. The member config has to stay declared before
// instrument, because members are initialised in declaration order and the instrument is built
// from this->config. The plain name there would mean the constructor's parameter, which does not
// have the model number set.
struct Sim {
    explicit Sim(int model = kModelKva710, InstrumentConfig config = {})
        : config(withModel(config, model)), instrument(this->config, 0ms) {}
    static InstrumentConfig withModel(InstrumentConfig c, int model) {
        c.model = model;
        return c;
    }
    std::string send(std::string_view line) { return text(instrument.receiveLine(line, t)); }
    // Keeps the closing CR LF and the binary flag, which the trace and screen dump tests need and
    // send would drop.
    Reply raw(std::string_view line) { return instrument.receiveLine(line, t); }
    InstrumentConfig config;
    Instrument instrument;
    SimTime t{0};
};

// A trace record read the way its reader does: each tag searched from the
// start, the value after the tag's blanks up to the next CR.
struct Record {
    // Keyed by the two-letter tag, with the blanks taken out of the value. A tag that the reply
    // lacks has no entry, and operator[] then yields an empty string.
    std::map<std::string, std::string> values;
    std::string unit;
    std::vector<int> points;
    // Becomes true when the last pair of digits is followed by exactly CR LF and nothing more.
    bool pointsEndTheReply = false;
    bool separatorsOk = true;
};

Record readRecord(const std::string& reply) {
    Record r;
    for (std::string tag : {"CF", "SP", "RF", "ST", "RB", "VB", "SC"}) {
        auto p = reply.find(tag);
        if (p == std::string::npos) continue;
        auto end = reply.find('\r', p);
        std::string v;
        for (auto i = p + 2; i < end; ++i)
            if (reply[i] != ' ') v += reply[i];
        r.values[tag] = v;
    }
    // The order and the CR keep the spellings apart. dBm is looked up with its CR because dBmV
    // begins with the same letters, and dBuV/m comes before dBuV because the shorter one is found
    // inside it.
    for (std::string u : {"dBm\r", "dBuV/m", "dBuV", "dBmV", "dBV", "dBuA/m", "dBu{", "dBu|"})
        if (reply.find(u) != std::string::npos) {
            r.unit = u == "dBm\r" ? "dBm" : u;
            break;
        }
    auto p = reply.find("TRACE");
    if (p == std::string::npos) return r;
    p += 5;
    while (p < reply.size()) {
        // Bytes below the digit 0 are separators, such as CR, LF and blanks. The cast to signed
        // char makes bytes from 0x80 up negative, so they are skipped as well, whatever the sign
        // of plain char.
        if (static_cast<signed char>(reply[p]) < '0') {
            ++p;
            continue;
        }
        // A point is exactly two hexadecimal digits. Anything else at this place, or a single
        // character left over, ends the reading and marks the record as malformed.
        if (p + 2 > reply.size() || !std::isxdigit(static_cast<unsigned char>(reply[p])) ||
            !std::isxdigit(static_cast<unsigned char>(reply[p + 1]))) {
            r.separatorsOk = false;
            break;
        }
        // The digits give the height in counts, for example C8 for 200, the top of the scale.
        r.points.push_back(std::stoi(reply.substr(p, 2), nullptr, 16));
        char sep = p + 2 < reply.size() ? reply[p + 2] : '\0';
        // Blanks and tabs are skipped between points above, yet directly behind a point they count
        // as a wrong separator. The end of the reply does too, so the last point needs a byte
        // after it.
        if (sep == '\0' || sep >= '0' || sep == ' ' || sep == '\t') r.separatorsOk = false;
        if (p + 2 == reply.size() - 2 && reply.substr(p + 2) == "\r\n") r.pointsEndTheReply = true;
        p += 3;
    }
    return r;
}

double mean(const std::vector<int>& v) {
    double s = 0;
    for (int x : v) s += x;
    // An empty list gives 0 instead of a division by zero.
    return v.empty() ? 0 : s / static_cast<double>(v.size());
}

}  // namespace

TEST(InstrumentCommands, SetThenQueryDecodesToTheSameIndexOrValue) {
    struct Case {
        std::string set, query;
        WordList list;
        bool fromTop;
        int index;
    };
    // The E model is used because its lists hold entries the others lack: RBW9K and DETQP are
    // refused by the default model in RefusedLinesGetErr.
    const ModelRow& e = kModelTable[kModelKva710E];
    const Case cases[] = {
        {"SPAN5M", "SPAN?", e.spanWords(), false, 5},
        {"SPAN200K", "SPAN?", e.spanWords(), false, 1},
        {"SPANFULL", "SPAN?", e.spanWords(), false, 14},
        {"UNITDBMV", "UNIT?", unitWords, true, 2},
        {"UNITDBV", "UNIT?", unitWords, true, 3},
        {"RBW9K", "RBW?", e.rbwWords(), false, 1},
        {"RBW120K", "RBW?", e.rbwWords(), false, 3},
        {"RBW3M", "RBW?", e.rbwWords(), false, 6},
        {"VBW100K", "VBW?", vbwWords, true, 6},
        {"VBW100", "VBW?", vbwWords, true, 0},
        {"MEASACP", "MEAS?", measurementWords, false, 2},
        {"CPMODEBAND", "CPMODE?", cpModeWords, false, 1},
        {"ACPMODEPEAK", "ACPMODE?", acpModeWords, false, 2},
        {"OBWMODEDB", "OBWMODE?", obwModeWords, false, 1},
        {"EFANTEA15", "EFANT?", antennaWords, false, 5},
        {"MFPROBEUSER", "MFPROBE?", probeWords, false, 1},
        {"CALCAVE", "CALC?", calculationWords, false, 3},
        {"SCALE2", "SCALE?", scaleWords, false, 0},
        {"SCALE10", "SCALE?", scaleWords, false, 1},
        {"DETQP", "DET?", detectionWords, false, 3},
        {"MKRDELTA", "MKR?", markerWords, false, 1},
        {"PEAKZONE", "PEAK?", peakWords, false, 1},
        {"CONVW", "CONV?", conversionWords, false, 1},
    };
    for (const Case& c : cases) {
        // A new instrument for each case, so that no earlier setting can influence the reply.
        Sim sim(kModelKva710E);
        EXPECT_EQ(sim.send(c.set), "OK") << c.set;
        EXPECT_EQ(scan(sim.send(c.query), c.list, c.fromTop), c.index) << c.set;
    }

    // The sweep scan takes the longest word that begins the reply.
    for (int i = 0; i < 8; ++i) {
        Sim sim;
        ASSERT_EQ(sim.send("SWEEP" + std::string(sweepWords.wordOr(i))), "OK");
        std::string reply = sim.send("SWEEP?");
        // Here neither scan direction is relied on. The reply 30M begins with the words 30 and
        // 30M, and only the comparison of lengths picks 30M.
        int best = -1;
        for (int k = 0; k < 8; ++k)
            if (startsWithNoCase(reply, sweepWords.wordOr(k)) &&
                (best < 0 || sweepWords.wordOr(k).size() > sweepWords.wordOr(best).size()))
                best = k;
        EXPECT_EQ(best, i) << reply;
    }
}

TEST(InstrumentCommands, NumbersAndSwitchesComeBackAsSent) {
    Sim sim;
    EXPECT_EQ(sim.send("FREQ1234567890.1234"), "OK");
    EXPECT_NEAR(std::stod(sim.send("FREQ?")), 1234567890.1234, 1e-3);
    EXPECT_EQ(sim.send("REF-35"), "OK");
    EXPECT_EQ(sim.send("REF?"), "-35");
    EXPECT_EQ(sim.send("OFFSET-5.5"), "OK");
    EXPECT_EQ(sim.send("OFFSET?"), "-5.5");
    EXPECT_EQ(sim.send("OBWRATIO95.5000"), "OK");
    EXPECT_DOUBLE_EQ(std::stod(sim.send("OBWRATIO?")), 95.5);
    EXPECT_EQ(sim.send("ACPOFS12500000.0000"), "OK");
    EXPECT_DOUBLE_EQ(std::stod(sim.send("ACPOFS?")), 12.5e6);
    EXPECT_EQ(sim.send("ACPREFBW2000000.0000"), "OK");
    EXPECT_EQ(sim.send("ACPREF1001000000.0000"), "OK");
    EXPECT_DOUBLE_EQ(std::stod(sim.send("ACPREFBW?")), 2e6);
    EXPECT_DOUBLE_EQ(std::stod(sim.send("ACPREF?")), 1.001e9);
    EXPECT_EQ(sim.send("MAXNO16"), "OK");
    EXPECT_EQ(sim.send("MAXNO?"), "16");
    EXPECT_EQ(sim.send("AVENO?"), "256");
    EXPECT_EQ(sim.send("IMP75"), "OK");
    EXPECT_EQ(sim.send("IMP?"), "75");
    EXPECT_EQ(sim.send("REMOTEON"), "OK");
    EXPECT_EQ(sim.send("REMOTE?"), "ON");
    EXPECT_EQ(sim.send("CALCSPRON"), "OK");
    EXPECT_EQ(sim.send("CALCSPR?"), "ON");
    EXPECT_EQ(sim.send("CALCSPROFF"), "OK");
    EXPECT_EQ(sim.send("CALCSPR?"), "OFF");
    // The marker is set away from the centre first, so that the changed frequency can only come
    // from FREQSETMKR having copied it.
    EXPECT_EQ(sim.send("NORMMKR1010000000.0000"), "OK");
    EXPECT_EQ(sim.send("FREQSETMKR"), "OK");
    EXPECT_DOUBLE_EQ(std::stod(sim.send("FREQ?")), 1.01e9);
    // Peak search moves the marker: the CW carrier, then the channel.
    EXPECT_EQ(sim.send("FREQ1000000000"), "OK");
    EXPECT_EQ(sim.send("PKSEARCH01"), "OK");
    EXPECT_NEAR(std::stod(sim.send("NORMMKR?")), 993e6, 30e3);
    EXPECT_EQ(sim.send("PKSEARCH02"), "OK");
    EXPECT_NEAR(std::stod(sim.send("NORMMKR?")), 1000e6, 2.5e6);
    // The zone of 4 MHz around 1 GHz covers 998 to 1002 MHz and leaves the carrier at 993 MHz out.
    // The same PKSEARCH01 that found the carrier before must now land on the channel.
    EXPECT_EQ(sim.send("PEAKZONE"), "OK");
    EXPECT_EQ(sim.send("PKCNTR1000000000"), "OK");
    EXPECT_EQ(sim.send("PKWIDTH4000000"), "OK");
    EXPECT_EQ(sim.send("PKSEARCH01"), "OK");
    EXPECT_NEAR(std::stod(sim.send("NORMMKR?")), 1000e6, 2e6);
    EXPECT_EQ(sim.send("EFUSER800M:-3.68,850M:0.87"), "OK");
    EXPECT_EQ(sim.instrument.state().efUserData, "800M:-3.68,850M:0.87");
    EXPECT_EQ(sim.send("MFUSER1M:50.5"), "OK");
    EXPECT_EQ(sim.instrument.state().mfUserData, "1M:50.5");
    EXPECT_EQ(sim.send("span 5M"), "OK");  // as typed in a terminal
    EXPECT_EQ(sim.send("span?"), "5M");
    // REF was -35 and the span 5M until here, so both replies show that PRESET has put the
    // defaults back.
    EXPECT_EQ(sim.send("PRESET"), "OK");
    EXPECT_EQ(sim.send("REF?"), "10");
    EXPECT_EQ(sim.send("SPAN?"), "20M");
}

TEST(InstrumentCommands, UserDataIsAnyTextUpTo511Characters) {
    // Entries need no colon; the text is kept as sent.
    const std::string accepted[] = {"800M", "1M,2M:3", "x", std::string(511, '7')};
    for (const std::string& text : accepted) {
        Sim sim;
        EXPECT_EQ(sim.send("EFUSER" + text), "OK") << text;
        EXPECT_EQ(sim.instrument.state().efUserData, text);
        EXPECT_EQ(sim.send("MFUSER" + text), "OK") << text;
        EXPECT_EQ(sim.instrument.state().mfUserData, text);
    }
    Sim sim;
    // Something has to be stored before the refused commands, otherwise an unchanged text could
    // not be told from one that was emptied. 512 characters is one more than the limit.
    ASSERT_EQ(sim.send("EFUSER800M"), "OK");
    EXPECT_EQ(sim.send("EFUSER" + std::string(512, '7')), "ERR");
    EXPECT_EQ(sim.send("MFUSER"), "ERR");
    EXPECT_EQ(sim.instrument.state().efUserData, "800M");  // a refused text changes nothing
}

TEST(InstrumentCommands, ModelAndVersionTellTheModelsApart) {
    const std::pair<int, std::string> models[] = {
        {kModelKva710, "KVA710"}, {kModelKva730, "KVA730"}, {kModelKva710E, "KVA710E"}};
    for (const auto& [model, name] : models) {
        Sim sim(model);
        EXPECT_EQ(sim.send("MODEL"), name);
        std::string ver = sim.send("VER");
        ASSERT_EQ(ver.substr(0, 3), "VER");  // read from its fourth character on
        EXPECT_EQ(ver.back() == 'E', model == kModelKva710E) << ver;
    }
}

TEST(InstrumentCommands, RefusedLinesGetErr) {
    // The lines run on the default model, which matters for RBW9K, DETQP, SPAN5G and EFANTEA16,
    // since other models accept them. Memory numbers for SRS have two digits, so SRS1 and SRS100
    // both fail, while the clear commands count from 1 to 100 and refuse 0 and 101.
    const char* refused[] = {
        "",          "   ",        "FREQ",     "FREQ-1",     "FREQ4G", "FREQ1e9x",   "SPAN30M",
        "SPAN5G",    "RBW9K",      "DETQP",    "UNITdBuV/m", "REF31",  "REF1.5",     "MAXNO3",
        "AVENO0",    "OBWRATIO50", "OFFSET51", "SRS100",     "SRS1",   "MCLRS0",     "MCLRW101",
        "EFANTEA16", "NOSUCH",     "FREQ?X",   "XYZ?",       "EFUSER", "PKSEARCH00", "CALCMAXX"};
    for (const char* line : refused) {
        Sim sim;
        EXPECT_EQ(sim.send(line), "ERR") << '"' << line << '"';
    }
    // The 10 ms sweep is not offered at the FULL span.
    Sim sim;
    // The order matters: the sweep is valid when it is set and becomes invalid through the wider
    // span. The instrument then moves on to the next offered time, 30M, and refuses a new request
    // for 10M.
    ASSERT_EQ(sim.send("SWEEP10M"), "OK");
    ASSERT_EQ(sim.send("SPANFULL"), "OK");
    EXPECT_EQ(sim.send("SWEEP?"), "30M");
    EXPECT_EQ(sim.send("SWEEP10M"), "ERR");
    // KVA730 knows the 5G span and EA16.
    Sim wide(kModelKva730);
    EXPECT_EQ(wide.send("SPAN5G"), "OK");
    EXPECT_EQ(wide.send("EFANTEA16"), "OK");
    // Choosing an antenna also switches the measurement to EF, without a MEAS command.
    EXPECT_EQ(wide.send("MEAS?"), "EF");
}

TEST(InstrumentTrace, RecordLayoutAndPointCount) {
    // SRSCURR sends the coarse trace of 251 points and SRSF the fine one of 1001, with the same
    // parameter block before the points.
    for (auto [line, points] : {std::pair{"SRSCURR", 251}, std::pair{"SRSF", 1001}}) {
        Sim sim(kModelKva710E);
        std::string reply = sim.raw(line).bytes;
        Record r = readRecord(reply);
        EXPECT_EQ(r.points.size(), static_cast<std::size_t>(points)) << line;
        EXPECT_TRUE(r.pointsEndTheReply) << line;
        EXPECT_TRUE(r.separatorsOk) << line;
        EXPECT_TRUE(std::all_of(r.points.begin(), r.points.end(),
                                [](int p) { return p >= 0 && p <= 200; }));
        EXPECT_EQ(r.values["CF"], "1000.000000M");
        EXPECT_EQ(r.values["SP"], "20M");
        EXPECT_EQ(r.values["RF"], "10dBm");
        // The sweep word 0.1 and the detection word POS run together because readRecord leaves out
        // the blanks between them.
        EXPECT_EQ(r.values["ST"], "0.1POS");
        EXPECT_EQ(r.values["RB"], "120K");
        EXPECT_EQ(r.values["VB"], "10K");
        EXPECT_EQ(r.values["SC"], "10");
        EXPECT_EQ(r.unit, "dBm");
    }
}

TEST(InstrumentTrace, SweepWordStaysWholeBeforeEveryDetectionWord) {
    // The reader leaves out blanks, takes the last three characters of the ST
    // value as the detection word and the rest as the sweep word. A two-letter
    // detection word (QP, AV) must not eat the sweep word's last character.
    for (std::string_view sweep : {"30M", "0.1", "10"}) {
        for (int det = 0; det < detectionWords.size(); ++det) {
            Sim sim(kModelKva710E);
            const std::string word(detectionWords.wordOr(det));
            ASSERT_EQ(sim.send("SWEEP" + std::string(sweep)), "OK");
            ASSERT_EQ(sim.send("DET" + word), "OK");
            // A plain QP after 30M would read as 30MQP once the blanks are gone, and the last
            // three characters MQP would leave 30 as the sweep word. The value therefore needs a
            // third, non-blank character in the detection part.
            const std::string v = readRecord(sim.raw("SRSCURR").bytes).values["ST"];
            SCOPED_TRACE(v);
            ASSERT_GE(v.size(), 3u);
            EXPECT_EQ(v.substr(0, v.size() - 3), sweep);
            const std::string detection = v.substr(v.size() - 3);
            if (word.size() == 3) {
                EXPECT_EQ(detection, word);
            } else {
                // Compared as a whole, it matches no detection word.
                EXPECT_EQ(detection.substr(0, word.size()), word);
                for (int k = 0; k < detectionWords.size(); ++k) {
                    EXPECT_FALSE(detection.size() == detectionWords.wordOr(k).size() &&
                                 startsWithNoCase(detection, detectionWords.wordOr(k)));
                }
            }
        }
    }
}

TEST(InstrumentTrace, UnitSpellingAndReferenceFollowTheSettings) {
    struct Case {
        std::vector<std::string> setup;
        std::string unit;
        std::string reference;
    };
    // The level stays at -20 dBm and only its expression changes. At 50 ohms the offsets are +107
    // for dBuV, +47 for dBmV and -13 for dBV, which gives 87, 27 and -33. An empty reference means
    // that it is not compared for that case.
    const Case cases[] = {
        {{"REF-20"}, "dBm", "-20dBm"},
        {{"REF-20", "UNITDBUV"}, "dBuV", "87dBuV"},
        {{"REF-20", "UNITDBMV"}, "dBmV", "27dBmV"},
        {{"REF-20", "UNITDBV"}, "dBV", "-33dBV"},
        {{"EFANTEA11"}, "dBu{", ""},
        {{"MFPROBELP7T"}, "dBu|", ""},
    };
    for (const Case& c : cases) {
        Sim sim;
        for (const auto& l : c.setup) ASSERT_EQ(sim.send(l), "OK") << l;
        Record r = readRecord(sim.raw("SRSCURR").bytes);
        EXPECT_EQ(r.unit, c.unit);
        if (!c.reference.empty()) {
            EXPECT_EQ(r.values["RF"], c.reference);
        }
    }
}

TEST(InstrumentTrace, SpectrumReactsToTheSettings) {
    auto points = [](std::vector<std::string> setup, const char* line = "SRSF") {
        Sim sim;
        for (const auto& l : setup) EXPECT_EQ(sim.send(l), "OK") << l;
        return readRecord(sim.raw(line).bytes).points;
    };
    // Around the CW carrier at 993 MHz: at -30 dBm it stands 20 dB under a
    // -10 dBm reference, 150 counts at 10 dB/div.
    auto carrier = points({"FREQ993000000", "SPAN1M", "REF-10", "RBW100K", "VBW10K"});
    ASSERT_EQ(carrier.size(), 1001u);
    // Point 500 of 1001 is the centre of the span, here the carrier. Point 100 lies 400 kHz lower
    // at 1 kHz per point and shows the noise floor.
    EXPECT_GT(carrier[500], 140);
    EXPECT_LT(carrier[500], 160);
    EXPECT_LT(carrier[100], 50);

    // The noise floor drops with the RBW: 15 dB from 100 kHz to 3 kHz.
    auto wide = points({"FREQ993000000", "SPAN1M", "REF-40", "RBW100K", "VBW10K"});
    auto narrow = points({"FREQ993000000", "SPAN1M", "REF-40", "RBW3K", "VBW1K"});
    std::vector<int> wideEdge(wide.begin(), wide.begin() + 100);
    std::vector<int> narrowEdge(narrow.begin(), narrow.begin() + 100);
    // Noise power follows the bandwidth: 10 log10(100 / 3) is about 15 dB. With 25 counts per 10
    // dB division that is 37.5 counts.
    EXPECT_NEAR(mean(wideEdge) - mean(narrowEdge), 15 * 2.5, 10);

    // A higher reference brings more attenuation: the floor stays where it was
    // on the screen while the signals go down.
    auto low = points({"REF-20"}, "SRSCURR");
    auto high = points({"REF10"}, "SRSCURR");
    // Points 200 to 250 cover 1006 to 1010 MHz of the default span at 80 kHz per point, above both
    // the carrier and the channel, so they hold noise alone.
    std::vector<int> lowEdge(low.begin() + 200, low.end()),
        highEdge(high.begin() + 200, high.end());
    EXPECT_NEAR(mean(lowEdge), mean(highEdge), 15);
    // The references differ by 30 dB, so the strongest peak must drop by 30 * 2.5 = 75 counts.
    EXPECT_NEAR(
        *std::max_element(low.begin(), low.end()) - *std::max_element(high.begin(), high.end()),
        30 * 2.5, 8);

    // Negative peaks sit below positive peaks on noise.
    auto pos = points({"DETPOS"}, "SRSCURR");
    auto neg = points({"DETNEG"}, "SRSCURR");
    EXPECT_GT(mean(pos), mean(neg) + 5);

    // Zero span: the level at the center over time stays near its mean.
    auto zero = points({"SPANZERO", "FREQ993000012", "REF-20", "VBW1K"}, "SRSCURR");
    auto [lo, hi] = std::minmax_element(zero.begin(), zero.end());
    EXPECT_GT(*lo, 100);
    EXPECT_LT(*hi - *lo, 10);
}

TEST(InstrumentTrace, RepeatableBySeed) {
    // Each call builds a new instrument read at time 0, so the seed is the only thing that differs
    // between two calls.
    auto trace = [](std::uint64_t seed) {
        InstrumentConfig c;
        c.seed = seed;
        Sim sim(kModelKva710, c);
        return sim.raw("SRSF").bytes;
    };
    EXPECT_EQ(trace(7), trace(7));
    EXPECT_NE(trace(7), trace(8));
}

TEST(InstrumentTrace, CalculationModesAccumulateAcrossSweeps) {
    auto run = [](const char* calc, int sweeps) {
        Sim sim;
        // The sweep time of one second matches the step of the clock below, so that each reading
        // comes one sweep after the last.
        EXPECT_EQ(sim.send("SWEEP1"), "OK");
        EXPECT_EQ(sim.send(calc), "OK");
        std::vector<std::vector<int>> traces;
        for (int i = 0; i < sweeps; ++i) {
            traces.push_back(readRecord(sim.raw("SRSCURR").bytes).points);
            sim.t += 1000ms;
        }
        return traces;
    };
    auto max = run("CALCMAX", 6);
    auto min = run("CALCMIN", 6);
    auto off = run("CALCOFF", 6);
    bool maxRises = true, minFalls = true;
    for (std::size_t k = 1; k < max.size(); ++k)
        for (std::size_t i = 0; i < max[k].size(); ++i) {
            // A maximum trace may never fall at any point from one reading to the next, and a
            // minimum trace may never rise. Both are checked point by point, since a mean could
            // hide a single step the wrong way.
            maxRises = maxRises && max[k][i] >= max[k - 1][i];
            minFalls = minFalls && min[k][i] <= min[k - 1][i];
        }
    EXPECT_TRUE(maxRises);
    EXPECT_TRUE(minFalls);
    // Without this, a maximum trace that never changed would pass the check above.
    EXPECT_NE(max.front(), max.back());
    EXPECT_NE(off[0], off[1]);  // without calculation every sweep is new

    // A hold count ends the accumulation: the trace then stays as it is.
    Sim sim;
    ASSERT_EQ(sim.send("SWEEP0.1"), "OK");
    ASSERT_EQ(sim.send("MAXNO2"), "OK");
    ASSERT_EQ(sim.send("CALCMAX"), "OK");
    std::string first = sim.raw("SRSCURR").bytes;
    // At 0.1 s per sweep, 250 ms is enough for the two sweeps that MAXNO2 allows. The trace read
    // now must differ from the first one and then stay the same for another second.
    sim.t += 250ms;
    std::string held = sim.raw("SRSCURR").bytes;
    sim.t += 1000ms;
    EXPECT_EQ(sim.raw("SRSCURR").bytes, held);
    EXPECT_NE(first, held);

    // HOLD freezes, RUN starts again.
    ASSERT_EQ(sim.send("MAXNO0"), "OK");
    ASSERT_EQ(sim.send("HOLD"), "OK");
    std::string frozen = sim.raw("SRSCURR").bytes;
    sim.t += 1000ms;
    EXPECT_EQ(sim.raw("SRSCURR").bytes, frozen);
    ASSERT_EQ(sim.send("RUN"), "OK");
    sim.t += 1000ms;
    EXPECT_NE(sim.raw("SRSCURR").bytes, frozen);
}

TEST(InstrumentCapture, CompComesAfterTheSweepTime) {
    for (int i = 0; i < 8; ++i) {
        Sim sim;
        std::string word(sweepWords.wordOr(i));
        ASSERT_EQ(sim.send("SWEEP" + word), "OK");
        // Rounds to whole milliseconds, because a product such as 0.3 * 1000 may come out just
        // below the whole number and would lose a millisecond when cut off.
        auto sweep = SimTime(
            static_cast<long>(std::lround(kSweepSeconds[static_cast<std::size_t>(i)] * 1000)));
        // Starting at 5 s shows that the wait is counted from CAPT and not from the start of the
        // clock. With the 30 ms sweep COMP is due at 5030 ms and must still be missing at 5029 ms.
        sim.t = 5000ms;
        EXPECT_TRUE(sim.raw("CAPT").bytes.empty());
        EXPECT_TRUE(sim.instrument.takeDue(sim.t + sweep - 1ms).empty()) << word;
        ASSERT_EQ(sim.instrument.nextDue(), sim.t + sweep);
        auto due = sim.instrument.takeDue(sim.t + sweep);
        ASSERT_EQ(due.size(), 1u) << word;
        EXPECT_EQ(due[0].bytes, "COMP\r\n");
        EXPECT_TRUE(sim.instrument.takeDue(sim.t + 10 * sweep).empty());  // only once
    }
}

TEST(InstrumentCapture, EmptyLineEndsAnOutstandingCapture) {
    Sim sim;
    ASSERT_EQ(sim.send("SWEEP0.3"), "OK");
    sim.raw("CAPT");
    sim.t = 100ms;
    // The capture started at 0 ms with a 0.3 s sweep and would be due at 300 ms. The empty line at
    // 100 ms gets its usual ERR and also cancels the capture, so that even at 10 s no COMP comes.
    EXPECT_EQ(sim.send(""), "ERR");  // what pause capture looks for
    EXPECT_FALSE(sim.instrument.captureOutstanding());
    EXPECT_TRUE(sim.instrument.takeDue(10s).empty());
    // A capture that ends normally makes a new trace.
    std::string before = sim.raw("SRSCURR").bytes;
    sim.raw("CAPT");
    auto due = sim.instrument.takeDue(sim.t + 300ms);
    ASSERT_EQ(due.size(), 1u);
    // takeDue was given the later time directly, so the test's own clock has to follow before the
    // trace is read at that moment.
    sim.t += 300ms;
    EXPECT_NE(sim.raw("SRSCURR").bytes, before);
}

TEST(InstrumentAuto, SecondOkWhenTuningEnds) {
    InstrumentConfig c;
    c.autoTuneTime = 1500ms;
    Sim sim(kModelKva710, c);
    // Widens the view first, so that the 20M read after the tuning is a result of AUTO and not the
    // default span.
    ASSERT_EQ(sim.send("SPANFULL"), "OK");
    EXPECT_EQ(sim.send("AUTO"), "OK");
    EXPECT_TRUE(sim.instrument.takeDue(1499ms).empty());
    auto due = sim.instrument.takeDue(1500ms);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].bytes, "OK\r\n");
    // Tuned to the strongest signal, the CW carrier near 1 GHz.
    EXPECT_NEAR(std::stod(sim.send("FREQ?")), 993e6, 1e3);
    EXPECT_EQ(sim.send("SPAN?"), "20M");

    // The coupled bandwidths and sweep time.
    EXPECT_EQ(sim.send("SPAN200M"), "OK");
    // A narrow bandwidth is set by hand so that RBWAUTO has something to replace. It is set once
    // more before SWEEPAUTO, as the automatic sweep time follows from the bandwidth in use.
    EXPECT_EQ(sim.send("RBW3K"), "OK");
    EXPECT_EQ(sim.send("RBWAUTO"), "OK");
    EXPECT_EQ(sim.send("RBW?"), "3M");
    EXPECT_EQ(sim.send("VBWAUTO"), "OK");
    EXPECT_EQ(sim.send("VBW?"), "1M");
    EXPECT_EQ(sim.send("RBW3K"), "OK");
    EXPECT_EQ(sim.send("SWEEPAUTO"), "OK");
    EXPECT_EQ(sim.send("SWEEP?"), "30");  // 200 MHz at 3 kHz needs a long sweep
}

TEST(InstrumentMeasurement, ResultsComeFromTheSpectrum) {
    Sim sim;
    EXPECT_EQ(sim.send("MEASRES"), "MEAS OFF");
    ASSERT_EQ(sim.send("MEASCP"), "OK");
    ASSERT_EQ(sim.send("CPMODEBAND"), "OK");
    // The band of 4 MHz covers 998 to 1002 MHz, a little more than the 3.84 MHz channel, and so
    // takes in its full power without the carrier at 993 MHz.
    ASSERT_EQ(sim.send("CPCNTR1000000000.0000"), "OK");
    ASSERT_EQ(sim.send("CPWIDTH4000000.0000"), "OK");
    std::string cp = sim.send("MEASRES");
    ASSERT_EQ(cp.substr(0, 3), "CP:");
    EXPECT_NEAR(std::stod(cp.substr(3)), -25, 3) << cp;  // the whole channel
    ASSERT_EQ(sim.send("UNITDBUV"), "OK");
    // The same power in dBuV is 107 higher than in dBm, so about -25 becomes about 82.
    EXPECT_NEAR(std::stod(sim.send("MEASRES").substr(3)), std::stod(cp.substr(3)) + 107, 1.5);

    ASSERT_EQ(sim.send("MEASACP"), "OK");
    ASSERT_EQ(sim.send("ACPMODEBAND"), "OK");
    std::string acp = sim.send("MEASRES");  // 1 MHz in the channel against 1 MHz beside it
    ASSERT_EQ(acp.substr(0, 2), "L:") << acp;
    auto u = acp.find("U:");
    ASSERT_NE(u, std::string::npos);
    EXPECT_LT(std::stod(acp.substr(2)), -10);
    EXPECT_LT(std::stod(acp.substr(u + 2)), -10);

    ASSERT_EQ(sim.send("FREQ1000000000"), "OK");
    // The span of 10 MHz shows 995 to 1005 MHz and keeps the strong carrier at 993 MHz out, which
    // would otherwise pull the occupied band towards itself.
    ASSERT_EQ(sim.send("SPAN10M"), "OK");
    ASSERT_EQ(sim.send("MEASOBW"), "OK");
    std::string obw = sim.send("MEASRES");
    ASSERT_EQ(obw.substr(0, 2), "C:") << obw;
    auto w = obw.find("W:");
    ASSERT_NE(w, std::string::npos);
    EXPECT_NEAR(std::stod(obw.substr(2)), 1000, 0.5) << obw;      // in MHz
    EXPECT_NEAR(std::stod(obw.substr(w + 2)), 3.84, 0.6) << obw;  // 99 % of the channel
    EXPECT_EQ(obw[obw.size() - 1], 'M');

    ASSERT_EQ(sim.send("FREQ993000000"), "OK");
    ASSERT_EQ(sim.send("MEASFC"), "OK");
    // The count is compared to the last hertz: the carrier stands 12 Hz above the centre
    // frequency, so the centre itself would be a wrong answer.
    EXPECT_EQ(sim.send("MEASRES"), "FC:993.000012M");
    ASSERT_EQ(sim.send("EFANTEA12"), "OK");
    EXPECT_EQ(sim.send("MEASRES"), "E/F EA12");

    // CP, ACP and OBW need a span.
    ASSERT_EQ(sim.send("MEASOFF"), "OK");
    ASSERT_EQ(sim.send("SPANZERO"), "OK");
    EXPECT_EQ(sim.send("MEASCP"), "ERR");
}

TEST(InstrumentMemories, DumpsAndClears) {
    InstrumentConfig c;
    // The numbers count from 0, as in SRS00 to SRS99, so 99 is the last memory.
    c.filledMemories = {0, 2, 99};
    Sim sim(kModelKva710, c);
    auto dump = [&](const char* line) { return sim.raw(line).bytes; };
    std::string m2 = dump("SRS02");
    // rfind with position 0 tests whether the reply begins with the word, without searching the
    // rest.
    ASSERT_EQ(m2.rfind("PARAM", 0), 0u);
    Record r = readRecord(m2);
    EXPECT_EQ(r.points.size(), 251u);
    EXPECT_TRUE(r.pointsEndTheReply);
    // The stored span of 1M differs from the preset 20M, which lets the checks after the clear
    // commands tell kept parameters from reset ones.
    EXPECT_EQ(r.values["SP"], "1M");
    EXPECT_EQ(r.values["CF"], "993.000000M");
    EXPECT_GT(*std::max_element(r.points.begin(), r.points.end()), 0);
    EXPECT_EQ(readRecord(dump("SRS99")).points.size(), 251u);

    // An empty memory still has its parameter block, with a blank trace.
    Record empty = readRecord(dump("SRS01"));
    ASSERT_EQ(dump("SRS01").rfind("PARAM", 0), 0u);
    EXPECT_EQ(empty.points, std::vector<int>(251, 0));

    // The clear commands count from 1: MCLRW3 clears the trace of memory 2.
    EXPECT_EQ(sim.send("MCLRW3"), "OK");
    EXPECT_EQ(readRecord(dump("SRS02")).points, std::vector<int>(251, 0));
    // MCLRW takes the trace away and leaves the parameters, whereas MCLRS below puts those back to
    // the preset.
    EXPECT_EQ(readRecord(dump("SRS02")).values["SP"], "1M");
    EXPECT_EQ(sim.send("MCLRS3"), "OK");
    EXPECT_EQ(readRecord(dump("SRS02")).values["SP"], "20M");  // preset parameters
    // Memory 0 was filled at the start and must have survived the clearing of memory 2, before the
    // ALL forms empty the rest.
    EXPECT_TRUE(sim.instrument.memory(0).hasTrace);
    EXPECT_EQ(sim.send("MCLRWALL"), "OK");
    EXPECT_EQ(sim.send("MCLRSALL"), "OK");
    EXPECT_FALSE(sim.instrument.memory(0).hasTrace);
    EXPECT_FALSE(sim.instrument.memory(99).hasParam);
}

TEST(InstrumentScreen, DumpHasTwentyTwoStripsOfTheScreen) {
    Sim sim;
    Reply r = sim.raw("PRT");
    EXPECT_TRUE(r.binary);
    // 22 strips of 5 marker bytes and 370 * 2 data bytes make 22 * 745 = 16390.
    ASSERT_EQ(r.bytes.size(), 16390u);
    // Decode: strip b holds columns 16b..16b+15, two bytes per row, the
    // bottom row first.
    std::vector<std::vector<bool>> px(kScreenHeight, std::vector<bool>(kScreenWidth));
    for (int b = 0; b < 22; ++b) {
        ASSERT_EQ(r.bytes.substr(static_cast<std::size_t>(b * 745), 5), "l0370") << b;
        for (int row = 0; row < 370; ++row)
            for (int k = 0; k < 16; ++k) {
                // For strip 1, row 0 and k = 9 this is byte 745 + 5 + 0 + 1 = 751, and its bit
                // 0x40 goes to column 25 of the bottom line, px[369][25].
                auto byte = static_cast<unsigned char>(
                    r.bytes[static_cast<std::size_t>(b * 745 + 5 + row * 2 + k / 8)]);
                px[static_cast<std::size_t>(369 - row)][static_cast<std::size_t>(16 * b + k)] =
                    byte & (0x80 >> (k % 8));
            }
    }
    // The graticule's frame and the trace inside it.
    for (int x = kGridLeft; x <= kGridLeft + kGridWidth; ++x) {
        EXPECT_TRUE(px[kGridTop][static_cast<std::size_t>(x)]) << x;
        EXPECT_TRUE(px[kGridTop + kGridHeight][static_cast<std::size_t>(x)]) << x;
    }
    // Read at the same sim.t as the dump, so that the counts belong to the trace that was drawn.
    auto counts = sim.instrument.traceCounts(kCoarsePoints, sim.t);
    int hits = 0;
    // Points 0 and 250 fall on the left and right edges of the grid and are left out, because the
    // frame could darken them without a trace. That leaves 249 points, and every one must be hit.
    for (int i = 1; i < 250; ++i) {
        int x = kGridLeft + i * kGridWidth / 250;
        // Counts grow upwards and lines downwards: 200 counts give the top line kGridTop, 0 gives
        // the bottom line and 100 the middle.
        int y = kGridTop + kGridHeight - counts[static_cast<std::size_t>(i)] * kGridHeight / 200;
        hits += px[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    }
    EXPECT_EQ(hits, 249);
    // Some label text above the graticule.
    int dark = 0;
    // Stops two lines short of the frame, so that its dark pixels cannot pass for label text.
    for (int y = 0; y < kGridTop - 2; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            dark += px[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    EXPECT_GT(dark, 100);
}

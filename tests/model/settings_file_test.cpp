/*
 * Exercises how analyzer settings and program options become lines of "key : value" text and back,
 * first on strings alone and then through files in throwaway folders. The text tests start from
 * preset records, apply a text, and compare the fields or the text written from them, so a field
 * that no line names shows its preset. The file tests drive a SettingsFile through read and write
 * and check three things: the returned status, the availability flag that a failed open clears,
 * and what is left on disk. Several of them fork a child, take a lock or change a process limit to
 * bring about a failure that an ordinary run would not meet.
 */
#include "model/settings_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

using namespace rfv;
namespace fs = std::filesystem;

namespace {

// The two records that the readers and writers take together. The constructor presets both, so a
// test changes only what it is about, and a later difference from the preset must come from the
// test or from the text read.
struct Records {
    AnalyzerSettings s;
    AppOptions o;
    Records() {
        presetAnalyzerSettings(s);
        presetAppOptions(o);
    }
};

// Applies a text to fresh presets. With the default parser argument the user data texts still land
// in the options, but no test callback is run for them.
Records readText(std::string_view text, const UserDataParser& parser = {}) {
    Records r;
    readSettingsText(text, r.s, r.o, parser);
    return r;
}

// Puts a CR before each LF, so that expected texts can be written with plain line ends. The input
// must hold bare LFs only: a CR LF passed in would come out as CR CR LF.
std::string crlf(std::string_view lines) {
    std::string out;
    for (char c : lines) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Returns the bytes as they are on disk, with CR LF kept. A file that cannot be opened gives an
// empty string, so tests that care whether a file exists check that separately.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file with the given bytes. The stream closes when the function returns, so
// the content is in the file before the code under test opens it.
void spit(const std::string& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// Owns a fresh folder for one test and removes it with its content at the end of the scope. Each
// test thus works on its own RFV520.ini, and no run sees the files of another.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "rfv520-ini-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so it needs a writable string. ADD_FAILURE records
        // the failure without returning, since the ASSERT macros cannot be used in a constructor.
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // A test may have taken the write permission from the folder, and its entries could then
        // not be removed. The error code forms are used because an exception leaving a destructor
        // would end the program.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string ini() const { return path_ + "/RFV520.ini"; }
    // Every name in the folder, to see that no temporary file stays behind.
    std::vector<std::string> names() const {
        // The order of a directory listing is not defined, so a test that expects more than one
        // name must sort the result before comparing.
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(path_)) out.push_back(e.path().filename());
        return out;
    }

private:
    std::string path_;
};

// The text written for untouched presets, with bare LFs that crlf() turns into the file's line
// ends. It is compared byte for byte: the spelling of the keys, their order and the number of
// decimals all count. The two user data lines end in a blank after the colon, which an editor that
// trims line ends would remove and so break the comparison.
const char* const kPresetFile = R"(Com port : 0
Baud rate : 3
Detailed trace : 0
Trace 1 color : 00ff00
Trace 2 color : 0000ff
Trace 3 color : ff0000
Trace 4 color : b0b0b0
Trace 5 color : ffff00
Trace 6 color : 00ffff
Trace 7 color : ff00ff
Trace 8 color : 008080
Trace 9 color : 808000
Trace 10 color : 800080
Marker 1 color : 00ffff
Marker 2 color : ffff00
Cursor 1 color : ff0000
Cursor 2 color : 00ffff
Cursor 3 color : ff00ff
Cursor 4 color : 00ffff
Scale line color : 008080
Back ground color : 000000
EF user data : 
MF user data : 
Center frequency : 1000000000
Span : 7
Reference level : 10
Reference unit : 0
Reference offset : 0.0
Impedance : 0
Sweep time : 2
Detection : 0
RBW : 3
VBW : 4
Marker mode : 0
Peak search mode : 0
Zone position : 0
Zone width : 0
Marker frequency : 0
Peak search ZCF : 0
Peak search ZW : 0
Conversion : 0
Measurement mode : 0
CP mode : 0
CP Center frequency : 1000000000
CP zone width : 1000000
ACP mode : 0
ACP reference CF : 1000000000
ACP refeence BW : 1000000
ACP ADJ CH offset : 5000000
ACP ADJ CH BW : 1000000
OBW mode : 0
OBW ratio : 99.0
OBW down : 25.0
EF mode : 0
MF mode : 0
Calcuration : 0
Max hold : 0
Min hold : 0
Average hold : 256
Scale : 1
Start window size : 0
Start setup : 0
Remote : 0
Timeout : 100
Interval : 100
Model : 0
Spurious : 0
)";

// Every field away from its preset and from zero, indexes inside their lists.
Records unusualRecords() {
    Records r;
    AppOptions& o = r.o;
    o.comPort = 5;
    o.baudRate = 1;
    o.detailedTrace = 1;
    // Gives each trace its own colour, so two swapped lines show up. Trace 10 gets 0x102030 * 10 +
    // 7 = 0xa141e7, which still fits the six hex digits of a colour line. Slot 0 has no line in
    // the file, so the loop starts at 1.
    for (int n = 1; n <= 10; ++n) o.traceColor[n] = 0x102030u * static_cast<unsigned>(n) + 7;
    // Slot 0 is a filler: the file's lines number the markers from 1, and the cursors below
    // likewise.
    o.markerColor = {0, 0xa1b2c3, 0x0c0d0e};
    o.cursorColor = {0, 0x111111, 0x222222, 0x333333, 0xfedcba};
    o.scaleLineColor = 0xabcdef;
    o.backgroundColor = 0x123456;
    o.efUserData = "800M:-3.68,850M:0.87";
    o.mfUserData = "10M:1.5";
    o.startWindowSize = 2;
    o.startSetup = 1;
    o.remote = 1;
    o.timeout = 150;
    o.interval = 60;
    // Several values below depend on this one. Span 15 and antenna 6 are accepted only with model
    // 1, and with another model the reader would put both back to their presets.
    o.model = 1;
    AnalyzerSettings& s = r.s;
    // The fraction is there to be lost: frequencies are written in whole hertz, so the file holds
    // 2345678901.
    s.centerFrequency = 2345678901.4;
    s.span = 15;  // FULL, only on KVA730
    s.referenceLevel = -37;
    s.referenceUnit = 2;
    // The second decimal is dropped on writing, which leaves -12.3 in the file.
    s.referenceOffset = -12.34;
    s.impedance = 1;
    s.sweepTime = 6;
    s.detection = 2;  // QP and AV belong to the KVA710E
    s.rbw = 6;
    s.vbw = 8;
    s.markerMode = 1;
    s.peakSearchMode = 1;
    s.zonePosition = 321;
    s.zoneWidth = 45;
    s.markerFrequency = 123456789;
    s.peakZoneCenter = 987654321;
    s.peakZoneWidth = 2000000;
    s.conversion = 3;
    s.measurementMode = 6;
    s.cpMode = 1;
    s.cpCenterFrequency = 1500000000;
    s.cpZoneWidth = 3000000;
    s.acpMode = 2;
    s.acpReferenceCenter = 1600000000;
    s.acpReferenceBandwidth = 2500000;
    s.acpAdjOffset = 7000000;
    s.acpAdjBandwidth = 1200000;
    s.obwMode = 1;
    s.obwRatio = 95.5;
    s.obwDown = 12.5;
    s.efAntenna = 6;
    s.mfProbe = 1;
    s.calculation = 4;
    // The three sweep counts have to be powers of two that their lists offer, or reading them back
    // would give the presets 0, 0 and 256.
    s.maxHoldCount = 64;
    s.minHoldCount = 1024;
    s.averageCount = 16;
    // The preset is 1 and an index of 2 is refused, so 0 is the value that differs from the preset
    // here.
    s.scale = 0;
    s.spurious = 1;
    return r;
}

using Calls = std::vector<std::pair<int, std::string>>;
// Makes a parser that notes each call in order. It holds a reference, so the list must outlive the
// parser. The text is copied into a string, because the view it arrives in need not last beyond
// the call.
UserDataParser recordInto(Calls& calls) {
    return [&calls](int which, std::string_view text) { calls.emplace_back(which, text); };
}

}  // namespace

// ---------------------------------------------------------------- text format

TEST(SettingsText, PresetFileIsTheSixtySevenLinesInOrder) {
    // The presets must give exactly the expected text. The loop after that looks at the line ends
    // one by one, so that a failure names the position of a bare LF instead of only printing two
    // long texts.
    Records r;
    const std::string text = writeSettingsText(r.s, r.o);
    EXPECT_EQ(text, crlf(kPresetFile));
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            // Keeps text[i - 1] inside the string: with an LF at position 0 the index would wrap
            // round to a huge number.
            ASSERT_GT(i, 0u);
            EXPECT_EQ(text[i - 1], '\r') << "bare LF at " << i;
            ++lines;
        }
    }
    EXPECT_EQ(lines, static_cast<std::size_t>(kSettingsLineCount));
}

// Writes, reads and writes again. The second text equals the first although digits are lost on the
// way, because the first write has already rounded: 2345678901.4 becomes 2345678901 and reads back
// as just that. Comparing texts instead of records covers each written field without listing them.
TEST(SettingsText, WrittenTextReadsBackRoundedAsWritten) {
    const Records original = unusualRecords();
    const std::string text = writeSettingsText(original.s, original.o);
    EXPECT_NE(text.find("Center frequency : 2345678901\r\n"), std::string::npos);
    EXPECT_NE(text.find("Reference offset : -12.3\r\n"), std::string::npos);
    EXPECT_NE(text.find("Trace 10 color : a141e7\r\n"), std::string::npos);

    Calls calls;
    const Records back = readText(text, recordInto(calls));
    // Every field differs from its preset, so a field that is lost shows here.
    EXPECT_EQ(writeSettingsText(back.s, back.o), text);
    EXPECT_EQ(back.s.centerFrequency, 2345678901.0);
    EXPECT_NEAR(back.s.referenceOffset, -12.3, 1e-9);
    EXPECT_EQ(back.s.span, 15);
    EXPECT_EQ(back.o.detailedTrace, 1);
    // The parser is called once for each user data line, EF before MF, with the text after the
    // key.
    EXPECT_EQ(calls, (Calls{{kEfUserData, "800M:-3.68,850M:0.87"}, {kMfUserData, "10M:1.5"}}));
}

// The key "Trace 1" is also how the trace 10 line begins, so these two lines are the pair most
// easily confused. Trace 2 is checked as well, to see that the white does not spill into a
// neighbour.
TEST(SettingsText, WhiteForTraceOneAndTenReadsBackWhite) {
    Records r;
    r.o.traceColor[1] = 0xffffff;
    r.o.traceColor[10] = 0xffffff;
    const std::string text = writeSettingsText(r.s, r.o);
    EXPECT_NE(text.find("Trace 1 color : ffffff\r\n"), std::string::npos);
    EXPECT_NE(text.find("Trace 10 color : ffffff\r\n"), std::string::npos);
    const Records back = readText(text);
    EXPECT_EQ(back.o.traceColor[1], 0xffffffu);
    EXPECT_EQ(back.o.traceColor[10], 0xffffffu);
    EXPECT_EQ(back.o.traceColor[2], 0x0000ffu);
}

// A key counts only where it starts a line: not inside a longer key, not
// inside a user data text. Its value is the rest of its line.
TEST(SettingsText, KeysCountOnlyAtTheStartOfALine) {
    // A row gives a text and the four fields whose keys contain one another: "CP Center frequency"
    // holds "Center frequency", and "ACP mode" holds "CP mode". Fields that the text does not set
    // are expected at their presets, 1e9 for the frequencies and 0 for the modes.
    struct Case {
        const char* text;
        double centerFrequency, cpCenterFrequency;
        int cpMode, acpMode;
    };
    const Case cases[] = {
        // Only the CP line: the center frequency keeps its preset.
        {"CP Center frequency : 500000000\r\n", 1e9, 5e8, 0, 0},
        {"Center frequency : 2000000000\r\nCP Center frequency : 500000000\r\n", 2e9, 5e8, 0, 0},
        {"CP Center frequency : 500000000\r\nCenter frequency : 2000000000\r\n", 2e9, 5e8, 0, 0},
        // Only the ACP line: the CP mode keeps its preset.
        {"ACP mode : 1\r\n", 1e9, 1e9, 0, 1},
        {"CP mode : 1\r\nACP mode : 2\r\n", 1e9, 1e9, 1, 2},
        // A user data text that holds a key changes nothing.
        {"EF user data : 1M:2 Center frequency : 5\r\n", 1e9, 1e9, 0, 0},
        {"MF user data : CP mode : 1,ACP mode : 2\r\nCenter frequency : 7\r\n", 7, 1e9, 0, 0},
        // An empty value does not take the next line's number: it is no value.
        {"Center frequency : \r\nCP Center frequency : 500000000\r\n", 1e9, 5e8, 0, 0},
        // A bare LF ends a line too.
        {"Span : 3\nCenter frequency : 2000000000\n", 2e9, 1e9, 0, 0},
    };
    for (const Case& c : cases) {
        const Records r = readText(c.text);
        EXPECT_EQ(r.s.centerFrequency, c.centerFrequency) << c.text;
        EXPECT_EQ(r.s.cpCenterFrequency, c.cpCenterFrequency) << c.text;
        EXPECT_EQ(r.s.cpMode, c.cpMode) << c.text;
        EXPECT_EQ(r.s.acpMode, c.acpMode) << c.text;
    }

    // Without the trace 1 line, "Trace 1" is found at the start of the trace 10 line.
    const Records r = readText("Trace 10 color : 123456\r\n");
    // The value comes out as 0x123456 for trace 1 too, so the 0 that follows "Trace 1" in this
    // line does not get into the number.
    EXPECT_EQ(r.o.traceColor[1], 0x123456u);
    EXPECT_EQ(r.o.traceColor[10], 0x123456u);
    // A colour key inside a user data text is not a colour line.
    EXPECT_EQ(readText("EF user data : Marker 1 color : 123456\r\n").o.markerColor[1], 0x00ffffu);
}

TEST(SettingsText, OnlyTheFirst4096BytesUpToANulAreSeen) {
    // Returns exactly `size` bytes, the last two being CR LF, so whatever is appended starts a
    // line at offset `size`. A size below 2 would wrap round in the subtraction. With 4088 the
    // eight characters of "Span : 3" end right at byte 4096, while with 4090 only "Span :" fits
    // before the limit.
    auto filler = [](std::size_t size) { return std::string(size - 2, 'x') + "\r\n"; };
    // A whole line past the limit.
    EXPECT_EQ(readText(filler(4096) + "Span : 3\r\n").s.span, 7);
    // A key cut by the limit.
    EXPECT_EQ(readText(filler(4090) + "Span : 3\r\n").s.span, 7);
    // The line ending right at the limit is read.
    EXPECT_EQ(readText(filler(4088) + "Span : 3").s.span, 3);
    // The key inside, its value outside: no digits, so 0.
    const std::string key = "Timeout : ";
    // The key takes the last 10 of the 4096 bytes. It is found, so the preset of 100 is replaced,
    // and the missing digits count as 0. Zero lies inside the range of the timeout and stays,
    // whereas an interval of 0 would be raised to 50.
    EXPECT_EQ(readText(filler(4096 - key.size()) + key + "150\r\n").o.timeout, 0);
    // A NUL ends the text.
    EXPECT_EQ(readText(std::string("Model : 1\r\n\0Span : 3\r\n", 22)).s.span, 7);
    // The length 22 is passed because a string built from the bare literal would end at the NUL:
    // 11 bytes for the model line, 1 for the NUL and 10 for the span line.
    EXPECT_EQ(readText(std::string("Model : 1\r\n\0Span : 3\r\n", 22)).o.model, 1);
}

// Pins what counts as a number in each kind of value: a leading plus and trailing letters are
// accepted, multipliers work in frequencies, and colour digits may be in capitals after extra
// blanks.
TEST(SettingsText, ValueTextsAsTheReadersTakeThem) {
    EXPECT_EQ(readText("Reference level : -12\r\n").s.referenceLevel, -12);
    EXPECT_EQ(readText("Reference level : +7dB\r\n").s.referenceLevel, 7);
    // Too large for an int, yet it ends at the lower limit of -60 and does not wrap round to some
    // other level.
    EXPECT_EQ(readText("Reference level : -99999999999\r\n").s.referenceLevel, -60);
    // Text without digits counts as 0, and 0 is a valid span index. The result is therefore 0 and
    // not the preset of 7, which is kept for indexes outside the list.
    EXPECT_EQ(readText("Span : abc\r\n").s.span, 0);
    EXPECT_EQ(readText("Center frequency : 1.5G\r\n").s.centerFrequency, 1.5e9);
    EXPECT_NEAR(readText("Reference offset : -5.7\r\n").s.referenceOffset, -5.7, 1e-9);
    EXPECT_EQ(readText("Back ground color : zz\r\n").o.backgroundColor, 0u);
    EXPECT_EQ(readText("Scale line color :  00FF00\r\n").o.scaleLineColor, 0x00ff00u);
    // A colour key at the very end of the text, its value missing.
    EXPECT_EQ(readText("Marker 2").o.markerColor[2], 0u);
    // Keys that are missing leave their fields alone.
    Records r = readText("Span : 3\r\n");
    EXPECT_EQ(r.s.rbw, 3);
    EXPECT_EQ(r.o.traceColor[5], 0xffff00u);
}

TEST(SettingsText, UserDataLines) {
    Calls calls;
    Records r = readText("EF user data : \r\nMF user data : 1M:2,2M:3\r\n", recordInto(calls));
    EXPECT_EQ(r.o.efUserData, "");
    EXPECT_EQ(r.o.mfUserData, "1M:2,2M:3");
    // An empty user data line still calls the parser, so a table built earlier from such a text
    // can be cleared. Only a missing line leaves the parser uncalled, as the end of this test
    // shows.
    EXPECT_EQ(calls, (Calls{{kEfUserData, ""}, {kMfUserData, "1M:2,2M:3"}}));

    // Longer than a user data text may be: cut to 511 characters.
    calls.clear();
    const std::string longText(600, '7');
    r = readText("EF user data : " + longText + "\r\nSpan : 3\r\n", recordInto(calls));
    EXPECT_EQ(r.o.efUserData, longText.substr(0, kUserDataMax));
    ASSERT_EQ(calls.size(), 1u);
    // The parser gets the same shortened text as the options field, so what is stored and what the
    // table is built from agree.
    EXPECT_EQ(calls[0].second.size(), kUserDataMax);
    // The characters cut from the long line are skipped with it, and the next line is found at its
    // proper start.
    EXPECT_EQ(r.s.span, 3);

    // No CR up to the end of the text: the rest is the text.
    r = readText("MF user data : 5M:1");
    EXPECT_EQ(r.o.mfUserData, "5M:1");

    // Without the keys the tables are not rebuilt.
    calls.clear();
    readText("Span : 3\r\n", recordInto(calls));
    EXPECT_TRUE(calls.empty());
}

TEST(SettingsText, UserDataIsWrittenAsOneLine) {
    Records r;
    // Written as it stands, this would put a second "Span" line into the file, and a reader could
    // take 3 from it. The writer ends the text at its first line break, so only "1M:2" is written.
    r.o.efUserData = "1M:2\r\nSpan : 3";  // must not become a line of its own
    r.o.mfUserData = std::string(700, '9');
    const std::string text = writeSettingsText(r.s, r.o);
    EXPECT_NE(text.find("EF user data : 1M:2\r\nMF user data : "), std::string::npos);
    EXPECT_NE(text.find("MF user data : " + std::string(kUserDataMax, '9') + "\r\n"),
              std::string::npos);
    const Records back = readText(text);
    // The span is still 7, which shows that the line hidden in the user data did not reach the
    // file.
    EXPECT_EQ(back.s.span, 7);
    EXPECT_EQ(back.o.efUserData, "1M:2");
}

// An index outside its list gives the preset, not the nearest valid index: "Baud rate : 6" gives
// 3, not 5. Some lists depend on the model, and the model line comes after them in the text. "Span
// : 15" followed by "Model : 1" must give 15, so these checks have to wait until the model is
// known. The model is itself checked first: 9 becomes 0, and span 15 then falls back to 7.
TEST(SettingsText, OutOfRangeIndexesFallBackToTheirPreset) {
    using Field = std::function<int&(Records&)>;
    struct Case {
        const char* text;
        // Picks the field a row is about. The lambdas in the table state int& as their return type
        // because they would otherwise return a copy, which does not convert to this type.
        Field field;
        int expected;
    };
    const Case cases[] = {
        {"Com port : 8", [](Records& r) -> int& { return r.o.comPort; }, 0},
        {"Com port : -1", [](Records& r) -> int& { return r.o.comPort; }, 0},
        {"Com port : 7", [](Records& r) -> int& { return r.o.comPort; }, 7},
        {"Baud rate : 6", [](Records& r) -> int& { return r.o.baudRate; }, 3},
        {"Baud rate : 5", [](Records& r) -> int& { return r.o.baudRate; }, 5},
        {"Model : 3", [](Records& r) -> int& { return r.o.model; }, 0},
        {"Model : 2", [](Records& r) -> int& { return r.o.model; }, 2},
        {"Span : 15\r\nModel : 0", [](Records& r) -> int& { return r.s.span; }, 7},
        {"Span : 15\r\nModel : 1", [](Records& r) -> int& { return r.s.span; }, 15},
        {"Span : 16\r\nModel : 1", [](Records& r) -> int& { return r.s.span; }, 7},
        {"Span : 15\r\nModel : 9", [](Records& r) -> int& { return r.s.span; }, 7},
        {"Span : 99999999999", [](Records& r) -> int& { return r.s.span; }, 7},
        // The lists the form offers, not the longer word lists of the wire.
        {"RBW : 7", [](Records& r) -> int& { return r.s.rbw; }, 3},
        {"RBW : 6", [](Records& r) -> int& { return r.s.rbw; }, 6},
        {"Reference unit : 5", [](Records& r) -> int& { return r.s.referenceUnit; }, 0},
        {"Reference unit : 4", [](Records& r) -> int& { return r.s.referenceUnit; }, 0},
        {"Reference unit : 3", [](Records& r) -> int& { return r.s.referenceUnit; }, 3},
        {"VBW : 10", [](Records& r) -> int& { return r.s.vbw; }, 4},
        {"VBW : 9", [](Records& r) -> int& { return r.s.vbw; }, 4},
        {"VBW : 8", [](Records& r) -> int& { return r.s.vbw; }, 8},
        {"Sweep time : 8", [](Records& r) -> int& { return r.s.sweepTime; }, 2},
        // QP and AV only on a KVA710E.
        {"Detection : 4", [](Records& r) -> int& { return r.s.detection; }, 0},
        {"Detection : 3\r\nModel : 1", [](Records& r) -> int& { return r.s.detection; }, 0},
        {"Detection : 4\r\nModel : 2", [](Records& r) -> int& { return r.s.detection; }, 4},
        {"Detection : 5\r\nModel : 2", [](Records& r) -> int& { return r.s.detection; }, 0},
        {"Detection : 2", [](Records& r) -> int& { return r.s.detection; }, 2},
        {"Scale : 2", [](Records& r) -> int& { return r.s.scale; }, 1},
        {"Marker mode : 2", [](Records& r) -> int& { return r.s.markerMode; }, 0},
        {"Peak search mode : -3", [](Records& r) -> int& { return r.s.peakSearchMode; }, 0},
        {"Conversion : 4", [](Records& r) -> int& { return r.s.conversion; }, 0},
        {"Measurement mode : 7", [](Records& r) -> int& { return r.s.measurementMode; }, 0},
        {"CP mode : 2", [](Records& r) -> int& { return r.s.cpMode; }, 0},
        {"ACP mode : 3", [](Records& r) -> int& { return r.s.acpMode; }, 0},
        {"ACP mode : 2", [](Records& r) -> int& { return r.s.cpMode; }, 0},
        {"OBW mode : 2", [](Records& r) -> int& { return r.s.obwMode; }, 0},
        {"EF mode : 7", [](Records& r) -> int& { return r.s.efAntenna; }, 0},
        // EA16 on KVA730 only.
        {"EF mode : 6", [](Records& r) -> int& { return r.s.efAntenna; }, 0},
        {"EF mode : 6\r\nModel : 2", [](Records& r) -> int& { return r.s.efAntenna; }, 0},
        {"EF mode : 6\r\nModel : 1", [](Records& r) -> int& { return r.s.efAntenna; }, 6},
        {"EF mode : 5", [](Records& r) -> int& { return r.s.efAntenna; }, 5},
        {"MF mode : 2", [](Records& r) -> int& { return r.s.mfProbe; }, 0},
        {"Calcuration : 5", [](Records& r) -> int& { return r.s.calculation; }, 0},
        {"Impedance : 2", [](Records& r) -> int& { return r.s.impedance; }, 0},
        {"Start window size : 3", [](Records& r) -> int& { return r.o.startWindowSize; }, 0},
        {"Start setup : 2", [](Records& r) -> int& { return r.o.startSetup; }, 0},
        {"Remote : 2", [](Records& r) -> int& { return r.o.remote; }, 0},
        {"Detailed trace : -1", [](Records& r) -> int& { return r.o.detailedTrace; }, 0},
        {"Spurious : 5", [](Records& r) -> int& { return r.s.spurious; }, 0},
        // Sweep counts are the powers of two the number list offers.
        {"Max hold : 3", [](Records& r) -> int& { return r.s.maxHoldCount; }, 0},
        {"Max hold : 99999", [](Records& r) -> int& { return r.s.maxHoldCount; }, 0},
        {"Max hold : 2048", [](Records& r) -> int& { return r.s.maxHoldCount; }, 0},
        {"Max hold : 1024", [](Records& r) -> int& { return r.s.maxHoldCount; }, 1024},
        {"Max hold : 2", [](Records& r) -> int& { return r.s.maxHoldCount; }, 2},
        {"Min hold : 1", [](Records& r) -> int& { return r.s.minHoldCount; }, 0},
        {"Min hold : -2", [](Records& r) -> int& { return r.s.minHoldCount; }, 0},
        {"Min hold : 512", [](Records& r) -> int& { return r.s.minHoldCount; }, 512},
        {"Average hold : 100", [](Records& r) -> int& { return r.s.averageCount; }, 256},
        {"Average hold : 0", [](Records& r) -> int& { return r.s.averageCount; }, 256},
        {"Average hold : 512", [](Records& r) -> int& { return r.s.averageCount; }, 256},
        {"Average hold : 2", [](Records& r) -> int& { return r.s.averageCount; }, 2},
        {"Average hold : 64", [](Records& r) -> int& { return r.s.averageCount; }, 64},
    };
    for (const Case& c : cases) {
        // The rows leave out the last line end, which is added here. The records are new for each
        // row, so no value carries over to the next.
        Records r = readText(std::string(c.text) + "\r\n");
        EXPECT_EQ(c.field(r), c.expected) << c.text;
    }
}

// Every number is in its field's range once read, before anything computes
// with it; one beyond the double range is refused.
TEST(SettingsText, NumbersAreBroughtIntoTheirRange) {
    using Field = std::function<double(const Records&)>;
    // These three pickers serve several rows, and the other rows write theirs in place. Each
    // returns a double, integers included, so that one table and one comparison do for all the
    // fields.
    const Field center = [](const Records& r) { return r.s.centerFrequency; };
    const Field level = [](const Records& r) { return double(r.s.referenceLevel); };
    const Field offset = [](const Records& r) { return r.s.referenceOffset; };
    // Quantities behave differently from indexes: a finite number outside its range moves to the
    // nearest end, so 9 GHz becomes 3.3e9, or 8.5e9 with model 1. A number too large for a double
    // has no value at all, and the field keeps its preset: 1e999 leaves the center frequency at
    // 1e9 instead of moving it to the upper end.
    const struct {
        const char* text;
        Field field;
        double expected;
    } cases[] = {
        {"Reference level : 2147483647", level, 10},
        {"Reference level : -2147483648", level, -60},
        {"Reference level : -60", level, -60},
        {"Reference offset : 75", offset, 50},
        // Beyond the double range: refused, the field keeps its preset.
        {"Reference offset : -1e999", offset, 0},
        {"Center frequency : 1e999", center, 1e9},
        {"Center frequency : 9000000000", center, 3.3e9},
        {"Center frequency : 9000000000\r\nModel : 1", center, 8.5e9},
        {"Center frequency : -5", center, 0},
        {"CP zone width : 5G", [](const Records& r) { return r.s.cpZoneWidth; }, 3.3e9},
        {"ACP ADJ CH BW : -1", [](const Records& r) { return r.s.acpAdjBandwidth; }, 0},
        {"ACP refeence BW : 1e999", [](const Records& r) { return r.s.acpReferenceBandwidth; },
         1e6},
        {"CP Center frequency : 1e999", [](const Records& r) { return r.s.cpCenterFrequency; },
         1e9},
        {"Marker frequency : 1e400", [](const Records& r) { return r.s.markerFrequency; }, 0},
        // Whole hertz beyond 1e15 are no longer doubles: the file would not read back.
        {"CP Center frequency : 777777777777777805701617653012818528452762713188993073152",
         [](const Records& r) { return r.s.cpCenterFrequency; }, 1e15},
        {"OBW ratio : 1", [](const Records& r) { return r.s.obwRatio; }, 80},
        {"OBW down : 1000", [](const Records& r) { return r.s.obwDown; }, 80},
        {"Timeout : 900", [](const Records& r) { return double(r.o.timeout); }, 200},
        {"Interval : 2147483647", [](const Records& r) { return double(r.o.interval); }, 150},
        {"Interval : 0", [](const Records& r) { return double(r.o.interval); }, 50},
        {"Zone position : -2147483648", [](const Records& r) { return double(r.s.zonePosition); },
         -1e6},
        {"Zone width : 2147483647", [](const Records& r) { return double(r.s.zoneWidth); }, 2002},
        {"Zone width : -5", [](const Records& r) { return double(r.s.zoneWidth); }, 0},
        {"Peak search ZW : 5G", [](const Records& r) { return r.s.peakZoneWidth; }, 3.3e9},
        {"Back ground color : 1ffffffff",
         [](const Records& r) { return double(r.o.backgroundColor); }, 0xffffff},
    };
    for (const auto& c : cases) {
        const Records r = readText(std::string(c.text) + "\r\n");
        EXPECT_DOUBLE_EQ(c.field(r), c.expected) << c.text;
    }
}

// What is written is in range too, whatever the records hold: no "inf".
TEST(SettingsText, WrittenNumbersAreInRange) {
    Records r;
    // The fields are set directly, past the checks made on reading, so it is left to the writer to
    // bring them into range.
    r.s.centerFrequency = INFINITY;
    r.s.markerFrequency = -INFINITY;
    r.s.obwRatio = NAN;
    r.s.referenceLevel = 2147483647;
    r.o.interval = -7;
    r.s.rbw = 7;
    const std::string text = writeSettingsText(r.s, r.o);
    EXPECT_EQ(text.find("inf"), std::string::npos) << text;
    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    // Infinity and NaN give the lower end of the range, even where the infinity is positive: the
    // center frequency is 0 here and not 3.3e9, and the OBW ratio is 80.0. Finite numbers go to
    // the nearest end, level 10 and interval 50, and the RBW index goes back to its preset of 3.
    EXPECT_NE(text.find("Center frequency : 0\r\n"), std::string::npos);
    EXPECT_NE(text.find("Marker frequency : 0\r\n"), std::string::npos);
    EXPECT_NE(text.find("OBW ratio : 80.0\r\n"), std::string::npos);
    EXPECT_NE(text.find("Reference level : 10\r\n"), std::string::npos);
    EXPECT_NE(text.find("Interval : 50\r\n"), std::string::npos);
    EXPECT_NE(text.find("RBW : 3\r\n"), std::string::npos);
}

// ------------------------------------------------------------------ the file

TEST(SettingsFile, FirstStartCreatesTheFileAndExitWritesAllLines) {
    TempFolder dir;
    SettingsFile file(dir.path());
    Records r;
    const std::string before = writeSettingsText(r.s, r.o);
    // Reading where there is no file creates one of zero bytes and reports Empty. That is not a
    // failure: the availability stays 1, so the write at exit is not skipped, and the records keep
    // their values.
    EXPECT_EQ(file.read(r.s, r.o), SettingsFileStatus::Empty);
    EXPECT_EQ(file.settingsFileAvailable(), 1);
    ASSERT_TRUE(fs::exists(dir.ini()));
    EXPECT_EQ(fs::file_size(dir.ini()), 0u);
    EXPECT_EQ(writeSettingsText(r.s, r.o), before);

    r.s.span = 3;
    EXPECT_EQ(file.write(r.s, r.o), SettingsFileStatus::Written);
    EXPECT_EQ(slurp(dir.ini()), writeSettingsText(r.s, r.o));
    // Shows that a finished write leaves no temporary file beside the settings file.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"RFV520.ini"});

    // Nothing holds the file between calls: a second program reads it.
    Calls calls;
    SettingsFile next(dir.path());
    // The parser has to be set before the read, which is what calls it.
    next.setUserDataParser(recordInto(calls));
    Records again;
    // A first argument of 0 asks for a read.
    EXPECT_EQ(next.readWriteSettingsFile(0, again.s, again.o), SettingsFileStatus::Read);
    EXPECT_EQ(again.s.span, 3);
    // Both user data lines are written even when their texts are empty, so a file written by the
    // program calls the parser twice.
    EXPECT_EQ(calls.size(), 2u);
}

// RFV520.ini as a link to a file kept elsewhere: it is read through the link,
// and the write replaces the file the link points at, keeping the link.
TEST(SettingsFile, ALinkedFileStaysALinkAndItsTargetIsWritten) {
    TempFolder dir;
    const std::string shared = dir.path() + "/shared";
    fs::create_directory(shared);
    fs::create_directory(dir.path() + "/program");
    spit(shared + "/RFV520.ini", "Span : 3\r\n");
    const std::string link = dir.path() + "/program/RFV520.ini";
    // The target is relative to the folder of the link, not to the working directory. A write that
    // resolved it from anywhere else would miss the shared file.
    fs::create_symlink("../shared/RFV520.ini", link);

    SettingsFile file(dir.path() + "/program");
    Records r;
    EXPECT_EQ(file.read(r.s, r.o), SettingsFileStatus::Read);
    EXPECT_EQ(r.s.span, 3);
    r.s.span = 4;
    EXPECT_EQ(file.write(r.s, r.o), SettingsFileStatus::Written);
    // Replacing a file by renaming another one onto the link's own path would remove the link. It
    // must therefore still be a link, with the new content at its target.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(slurp(shared + "/RFV520.ini"), writeSettingsText(r.s, r.o));
    EXPECT_EQ(fs::directory_iterator(shared)->path().filename(), "RFV520.ini");

    // And again at the next exit: the link still leads there.
    r.s.span = 5;
    EXPECT_EQ(SettingsFile(dir.path() + "/program").write(r.s, r.o), SettingsFileStatus::Written);
    EXPECT_EQ(slurp(shared + "/RFV520.ini"), writeSettingsText(r.s, r.o));
}

// Settings kept in the configuration folder start, on the first start there,
// from the file in the program's folder; that file is never written.
TEST(SettingsFile, TheFirstStartElsewhereReadsTheProgramFoldersFile) {
    // For both files, no value means that the file does not exist, while an empty string means
    // that it exists with zero bytes. The two are told apart because a first start that was killed
    // leaves an empty file, and that must not count as settings kept.
    struct Case {
        const char* name;
        std::optional<std::string> kept;     // RFV520.ini in the settings folder
        std::optional<std::string> program;  // RFV520.ini in the program's folder
        int span;
        SettingsFileStatus status;
    };
    const Case cases[] = {
        {"nothing kept yet", std::nullopt, "Span : 3\r\n", 3, SettingsFileStatus::Read},
        {"an empty file kept (a start that was killed)", "", "Span : 3\r\n", 3,
         SettingsFileStatus::Read},
        {"settings kept", "Span : 4\r\n", "Span : 3\r\n", 4, SettingsFileStatus::Read},
        {"neither", std::nullopt, std::nullopt, 7, SettingsFileStatus::Empty},
        {"an empty program file", std::nullopt, "", 7, SettingsFileStatus::Empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder config, program;
        if (c.kept) spit(config.ini(), *c.kept);
        if (c.program) spit(program.ini(), *c.program);
        // The program's folder is only a source for the first read. Whatever was read, the write
        // goes to the settings folder, and the checks at the end of the loop see that the
        // program's file is unchanged or still absent.
        SettingsFile file(config.path());
        file.setFirstStartFolder(program.path());
        Records r;
        EXPECT_EQ(file.read(r.s, r.o), c.status);
        EXPECT_EQ(r.s.span, c.span);
        EXPECT_EQ(file.write(r.s, r.o), SettingsFileStatus::Written);
        EXPECT_EQ(slurp(config.ini()), writeSettingsText(r.s, r.o));
        if (c.program)
            EXPECT_EQ(slurp(program.ini()), *c.program);
        else
            EXPECT_FALSE(fs::exists(program.ini()));
    }
    // The same folder twice is one file.
    TempFolder one;
    SettingsFile file(one.path());
    file.setFirstStartFolder(one.path());
    Records r;
    EXPECT_EQ(file.read(r.s, r.o), SettingsFileStatus::Empty);
}

// A pipe or a device where the file should be is not waited for.
TEST(SettingsFile, APipeInPlaceOfTheFileIsNotWaitedFor) {
    TempFolder dir;
    ASSERT_EQ(::mkfifo(dir.ini().c_str(), 0600), 0);
    // The read runs in a child because waiting on a pipe that nobody writes to could last for
    // ever. Only the child would hang then, and the parent can end it. The child reports through
    // its exit code, since an expectation that failed there would be lost to the parent.
    const pid_t child = ::fork();
    if (child == 0) {
        Records r;
        SettingsFile file(dir.path());
        ::_exit(file.read(r.s, r.o) == SettingsFileStatus::NotOpened ? 0 : 1);
    }
    // The value -1 marks a child that has not ended yet. The loop polls up to 500 times with 10 ms
    // between, about 5 seconds. If the child is still running then, it is killed and the status
    // stays -1, which does not count as a normal exit, so the last check fails.
    int status = -1;
    for (int waited = 0; waited < 500 && ::waitpid(child, &status, WNOHANG) == 0; ++waited)
        ::usleep(10000);
    if (status == -1) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(SettingsFile, ReadsOnlyTheStartOfALongFile) {
    TempFolder dir;
    // The span line starts at byte 11 + 5000 + 2 = 5013, past the 4096 bytes that are looked at,
    // so it has no effect. The model line at the start counts, and the file as a whole is still
    // reported as read.
    spit(dir.ini(), "Model : 2\r\n" + std::string(5000, 'x') + "\r\nSpan : 3\r\n");
    SettingsFile file(dir.path());
    Records r;
    EXPECT_EQ(file.read(r.s, r.o), SettingsFileStatus::Read);
    EXPECT_EQ(r.o.model, 2);
    EXPECT_EQ(r.s.span, 7);
}

TEST(SettingsFile, ALongerOldFileIsReplacedWhole) {
    TempFolder dir;
    std::string old;
    while (old.size() < 9000) old += "Span : 3\r\nSome older line that is no longer written\r\n";
    spit(dir.ini(), old);
    ::chmod(dir.ini().c_str(), 0640);
    const Records r = unusualRecords();
    SettingsFile file(dir.path());
    EXPECT_EQ(file.write(r.s, r.o), SettingsFileStatus::Written);
    // Equality of the whole content shows that no tail of the longer old file is left after the
    // new text.
    EXPECT_EQ(slurp(dir.ini()), writeSettingsText(r.s, r.o));
    struct stat st {};
    ASSERT_EQ(::stat(dir.ini().c_str(), &st), 0);
    // The new file carries the permissions of the one it replaced, so a file the user opened to a
    // group or closed to others stays that way.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(SettingsFile, AFolderThatCannotBeUsedMakesTheFileUnavailable) {
    TempFolder dir;
    SettingsFile file(dir.path() + "/missing");
    Records r;
    const std::string before = writeSettingsText(r.s, r.o);
    // A failed open clears the availability and leaves the records as they were.
    EXPECT_EQ(file.read(r.s, r.o), SettingsFileStatus::NotOpened);
    EXPECT_EQ(file.settingsFileAvailable(), 0);
    EXPECT_EQ(writeSettingsText(r.s, r.o), before);
    // With the availability at 0 the write does not try at all, which is why the status is Skipped
    // and not NotOpened. The missing folder is not created either. presetAvailability() sets the
    // flag back to 1.
    EXPECT_EQ(file.write(r.s, r.o), SettingsFileStatus::Skipped);
    EXPECT_TRUE(dir.names().empty());
    file.presetAvailability();
    EXPECT_EQ(file.settingsFileAvailable(), 1);

    SettingsFile nowhere("");
    EXPECT_EQ(nowhere.read(r.s, r.o), SettingsFileStatus::NotOpened);
}

TEST(SettingsFile, AnotherProgramHoldingTheFileCountsAsNotOpened) {
    TempFolder dir;
    spit(dir.ini(), "Span : 3\r\n");
    const int holder = ::open(dir.ini().c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    // A flock lock belongs to the open file and not to the process, so this descriptor blocks a
    // second open in the same test just as another program would. LOCK_NB makes the call fail at
    // once instead of waiting if the lock cannot be had.
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    SettingsFile starting(dir.path());
    Records r;
    EXPECT_EQ(starting.read(r.s, r.o), SettingsFileStatus::NotOpened);
    EXPECT_EQ(starting.settingsFileAvailable(), 0);
    EXPECT_EQ(r.s.span, 7);

    // A new object is needed here: the first one is unavailable after its failed read, and its
    // write would be skipped before it met the lock.
    SettingsFile ending(dir.path());
    EXPECT_EQ(ending.write(r.s, r.o), SettingsFileStatus::NotOpened);
    EXPECT_EQ(ending.settingsFileAvailable(), 0);
    EXPECT_EQ(slurp(dir.ini()), "Span : 3\r\n");
    ::close(holder);

    EXPECT_EQ(SettingsFile(dir.path()).read(r.s, r.o), SettingsFileStatus::Read);
    EXPECT_EQ(r.s.span, 3);
}

namespace {
// Checks the two things a failed write must keep: the old content byte for byte, and a folder
// without any temporary file.
void expectOldFileIntact(const TempFolder& dir, const std::string& old) {
    EXPECT_EQ(slurp(dir.ini()), old);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"RFV520.ini"});
}
}  // namespace

TEST(SettingsFile, AWriteThatFailsMidwayLeavesTheOldFile) {
    TempFolder dir;
    const Records r = unusualRecords();
    const std::string old = crlf(kPresetFile);
    spit(dir.ini(), old);
    SettingsFile file(dir.path());

    // A file size limit stands in for a full disk, for every user alike.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the file size limit raises SIGXFSZ, which ends the process by default. Once it is
    // ignored, the write call fails with EFBIG instead, and the code under test can report it.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit keeps its value, so the old soft limit can be
    // set again afterwards without special rights. The new text is much longer than 100 bytes, so
    // the write stops partway.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The status is kept and checked later, once the limit and the signal handler are back, so
    // that the test's own output is not subject to the limit.
    const SettingsFileStatus status = file.write(r.s, r.o);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(status, SettingsFileStatus::NotWritten);
    EXPECT_EQ(file.lastError(), std::strerror(EFBIG));
    // Unlike a failed open, a failed write leaves the file available, so the next write tries
    // again instead of being skipped.
    EXPECT_EQ(file.settingsFileAvailable(), 1);
    expectOldFileIntact(dir, old);

    // The next write that gets through says nothing is wrong.
    EXPECT_EQ(file.write(r.s, r.o), SettingsFileStatus::Written);
    EXPECT_EQ(file.lastError(), "");
}

// A writer killed at any moment of its write (SIGKILL: no handler runs)
// leaves the old content or the new one, whole: never a mix, a cut file or
// no file. The writer writes over and over, two contents in turn, the other
// one first, and is killed after a random time within a few of its writes
// (a forked writer's first writes are slower than the warm ones timed here).
TEST(SettingsFile, AWriterKilledAtAnyMomentLeavesOneWholeFile) {
    TempFolder dir;
    const Records a;
    const Records b = unusualRecords();
    const std::string textA = writeSettingsText(a.s, a.o);
    const std::string textB = writeSettingsText(b.s, b.o);
    ASSERT_NE(textA, textB);
    SettingsFile timed(dir.path());
    const auto begin = std::chrono::steady_clock::now();
    // Besides giving the mean time of one write, this leaves a whole file with text A. A writer
    // killed before its first replacement thus still leaves something that the check below
    // accepts.
    for (int i = 0; i < 10; ++i) ASSERT_EQ(timed.write(a.s, a.o), SettingsFileStatus::Written);
    const auto writeUs = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::steady_clock::now() - begin)
                             .count() /
                         10;

    std::mt19937 random(18);  // the same moments every run
    std::uniform_int_distribution<long> moment(0, 4 * writeUs + 200);
    int killedAfterA = 0, killedAfterB = 0;
    for (int kill = 0; kill < 200; ++kill) {
        // The pipe tells the parent when the writer is ready. Without it the random delay would
        // start at the fork, and many kills could fall before the first write began.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::close(ready[0]);
            SettingsFile file(dir.path());
            if (::write(ready[1], "w", 1) != 1) ::_exit(1);
            // Runs until the kill, starting with text B and then taking turns with A. Starting
            // with the text that the timed writes did not leave makes the first replacement
            // visible.
            for (bool second = true;; second = !second)
                file.write(second ? b.s : a.s, second ? b.o : a.o);
        }
        ::close(ready[1]);
        char started = 0;
        // Waits for the writer's byte. The parent has closed its own writing end, so a writer that
        // ended early gives an end of file here and not an endless wait.
        ASSERT_EQ(::read(ready[0], &started, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        // The writer must have died from the signal. A normal exit would mean that it stopped by
        // itself and that this round tested nothing.
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::string left = slurp(dir.ini());
        // An empty or cut file fails here, and so does a missing one, because slurp() then returns
        // an empty string.
        ASSERT_TRUE(left == textA || left == textB)
            << "after kill " << kill << ": " << left.size() << " bytes";
        ++(left == textA ? killedAfterA : killedAfterB);
    }
    // The kills fell on both sides of a replacement.
    EXPECT_GT(killedAfterA, 0);
    EXPECT_GT(killedAfterB, 0);
    // The next run reads it and writes it as ever, and what the killed
    // writers left beside it goes.
    Records next;
    SettingsFile file(dir.path());
    EXPECT_EQ(file.read(next.s, next.o), SettingsFileStatus::Read);
    EXPECT_EQ(file.write(b.s, b.o), SettingsFileStatus::Written);
    EXPECT_EQ(slurp(dir.ini()), textB);
    // Up to 200 killed writers may have left temporary files, and this one write has cleared them
    // away.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"RFV520.ini"});
}

// The temporary file of a write that was killed goes at the next write; a
// file of another name stays.
TEST(SettingsFile, AWriteRemovesWhatAKilledWriteLeft) {
    TempFolder dir;
    // A child that ends at once and is waited for supplies a process number that no longer belongs
    // to a running program. The name of the leftover file carries this number, as if that process
    // had been killed in its write.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string leftover = "RFV520.ini.tmp" + std::to_string(gone) + "-0";
    spit(dir.path() + "/" + leftover, "Com port : 0\r\nBaud ra");
    // This name begins like the settings file but is not a temporary file's name, so a clean-up
    // that matched too much would be caught here.
    spit(dir.path() + "/RFV520.ini.old", "kept");
    Records r;
    EXPECT_EQ(SettingsFile(dir.path()).write(r.s, r.o), SettingsFileStatus::Written);
    std::vector<std::string> names = dir.names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"RFV520.ini", "RFV520.ini.old"}));
}

// A folder that is gone by the end of the run: the write says why.
TEST(SettingsFile, AFolderGoneAtExitSaysWhy) {
    // Held by pointer so that the folder can be removed in the middle of the test, after the read
    // and before the write.
    auto dir = std::make_unique<TempFolder>();
    const std::string path = dir->path();
    SettingsFile file(path);
    Records r;
    ASSERT_EQ(file.read(r.s, r.o), SettingsFileStatus::Empty);
    dir.reset();
    // The write finds the availability still at 1 from the earlier read, so it tries, fails to
    // open the file and reports NotOpened with the system's reason. Only then does the
    // availability drop to 0.
    EXPECT_EQ(file.write(r.s, r.o), SettingsFileStatus::NotOpened);
    EXPECT_EQ(file.lastError(), std::strerror(ENOENT));
    EXPECT_EQ(file.settingsFileAvailable(), 0);
}

TEST(SettingsFile, AReadOnlyFolderLeavesTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not hold for root";
    TempFolder dir;
    const std::string old = crlf(kPresetFile);
    spit(dir.ini(), old);
    // Without write permission on the folder no file can be created in it or replaced, though the
    // existing file can still be opened. The read therefore succeeds, and the write fails later,
    // as NotWritten, with the old file untouched.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    SettingsFile file(dir.path());
    Records r;
    EXPECT_EQ(file.read(r.s, r.o), SettingsFileStatus::Read);
    r.s.span = 3;
    EXPECT_EQ(file.write(r.s, r.o), SettingsFileStatus::NotWritten);
    ::chmod(dir.path().c_str(), 0755);
    expectOldFileIntact(dir, old);
}

TEST(SettingsFile, ProgramFolder) {
    // Works on the text of the path alone: the last slash and what follows are cut off. A program
    // directly under the root keeps the "/", and a name without a slash has no folder to give.
    EXPECT_EQ(folderOfProgramPath("/opt/rfv520/bin/rfv520"), "/opt/rfv520/bin");
    EXPECT_EQ(folderOfProgramPath("/rfv520"), "/");
    EXPECT_EQ(folderOfProgramPath("rfv520"), "");
    const std::string own = findProgramFolder();
    ASSERT_FALSE(own.empty());
    EXPECT_TRUE(fs::is_directory(own));
    EXPECT_TRUE(fs::path(own).is_absolute());

    TempFolder dir;
    // The working directory belongs to the whole process and the read below changes it. It is put
    // back at the end, before the temporary folder is removed, or later tests would run in a
    // folder that no longer exists.
    const fs::path cwd = fs::current_path();
    SettingsFile file(dir.path(), SettingsFile::WorkingDirectory::EnterProgramFolder);
    Records r;
    file.read(r.s, r.o);
    // Compares the folders themselves and not their paths, which may be spelled differently when
    // the temporary directory is reached through a link.
    EXPECT_TRUE(fs::equivalent(fs::current_path(), dir.path()));
    fs::current_path(cwd);
}

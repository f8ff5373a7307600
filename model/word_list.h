#pragma once
// Fixed word lists: a list setting is a 0-based index, the word at the index is
// what goes over the line. Lookups by index never leave the list.
#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace rfv {

class WordList {
public:
    constexpr WordList() = default;
    template <std::size_t N>
    constexpr WordList(const std::array<std::string_view, N>& words) : words_(words) {}
    constexpr explicit WordList(std::span<const std::string_view> words) : words_(words) {}

    // Number of words; a list of slots ends at its first empty slot.
    constexpr int size() const {
        int n = 0;
        for (auto w : words_) {
            if (w.empty()) break;
            ++n;
        }
        return n;
    }
    constexpr bool contains(int index) const { return index >= 0 && index < size(); }
    // The word at index, or nothing when the index is outside the list.
    constexpr std::optional<std::string_view> at(int index) const {
        if (!contains(index)) return std::nullopt;
        return words_[static_cast<std::size_t>(index)];
    }
    // The word at index, or an empty text when the index is outside the list.
    constexpr std::string_view wordOr(int index, std::string_view fallback = {}) const {
        auto w = at(index);
        return w ? *w : fallback;
    }

private:
    std::span<const std::string_view> words_{};
};

namespace words {
inline constexpr std::array<std::string_view, 11> vbw{"100", "300",  "1K",   "3K",  "10K", "30K",
                                                      "100K", "300K", "1M", "ALL", "OFF"};
inline constexpr std::array<std::string_view, 7> measurement{"OFF", "CP", "ACP", "OBW",
                                                             "EF",  "MF", "FC"};
inline constexpr std::array<std::string_view, 2> cpMode{"TOTAL", "BAND"};
inline constexpr std::array<std::string_view, 3> acpMode{"TOTAL", "BAND", "PEAK"};
inline constexpr std::array<std::string_view, 2> obwMode{"N%", "DB"};
inline constexpr std::array<std::string_view, 7> antenna{"EA11", "EA12", "EA13", "EA14",
                                                         "USER", "EA15", "EA16"};
inline constexpr std::array<std::string_view, 2> probe{"LP7T", "USER"};
inline constexpr std::array<std::string_view, 5> calculation{"OFF", "MAX", "MIN", "AVE", "OVR"};
inline constexpr std::array<std::string_view, 2> scale{"2", "10"};
inline constexpr std::array<std::string_view, 8> sweep{"10M", "30M", "0.1", "0.3",
                                                       "1",   "3",   "10",  "30"};
inline constexpr std::array<std::string_view, 5> detection{"POS", "NEG", "SMP", "QP", "AV"};
inline constexpr std::array<std::string_view, 2> marker{"NORM", "DELTA"};
inline constexpr std::array<std::string_view, 2> peak{"NORM", "ZONE"};
inline constexpr std::array<std::string_view, 4> conversion{"DBM", "W", "DBV", "V"};
inline constexpr std::array<std::string_view, 8> portNames{"COM1", "COM2", "COM3", "COM4",
                                                           "COM5", "COM6", "COM7", "COM8"};
inline constexpr std::array<std::string_view, 6> baudRates{"2400",  "4800",  "9600",
                                                           "19200", "38400", "57600"};
// Index 6 and 7 are the instrument's own spellings of dBuV/m and dBuA/m.
inline constexpr std::array<std::string_view, 8> unit{"DBM",    "DBUV",   "DBMV", "DBV",
                                                      "dBuV/m", "dBuA/m", "dBu{", "dBu|"};
}  // namespace words

inline constexpr WordList vbwWords{words::vbw};
inline constexpr WordList measurementWords{words::measurement};
inline constexpr WordList cpModeWords{words::cpMode};
inline constexpr WordList acpModeWords{words::acpMode};
inline constexpr WordList obwModeWords{words::obwMode};
inline constexpr WordList antennaWords{words::antenna};
inline constexpr WordList probeWords{words::probe};
inline constexpr WordList calculationWords{words::calculation};
inline constexpr WordList scaleWords{words::scale};
inline constexpr WordList sweepWords{words::sweep};
inline constexpr WordList detectionWords{words::detection};
inline constexpr WordList markerWords{words::marker};
inline constexpr WordList peakWords{words::peak};
inline constexpr WordList conversionWords{words::conversion};
inline constexpr WordList portNameWords{words::portNames};
inline constexpr WordList baudRateWords{words::baudRates};
inline constexpr WordList unitWords{words::unit};

inline constexpr std::array<int, 6> baudRateValues{2400, 4800, 9600, 19200, 38400, 57600};

// Measuring function indexes (measurement words).
enum MeasurementMode : int { MeasOff = 0, MeasCp, MeasAcp, MeasObw, MeasEf, MeasMf, MeasFc };
// Calculation indexes (calculation words).
enum Calculation : int { CalcOff = 0, CalcMax, CalcMin, CalcAve, CalcOvr };

}  // namespace rfv

#pragma once
// Per-model tables (names, span and RBW words, span steps, limits) and the fixed
// screen and sweep tables.
#include <array>
#include <string_view>

#include "model/word_list.h"

namespace rfv {

inline constexpr int kSpanSlots = 17;
inline constexpr int kSpanStepEntries = 18;
inline constexpr int kModelCount = 3;

struct ModelRow {
    std::string_view name;
    std::array<std::string_view, kSpanSlots> spanSlots;  // empty after the last word
    std::array<std::string_view, 8> rbwSlots;
    std::array<int, kSpanStepEntries> spanSteps;  // in 100 kHz; 0 after the last span
    double fullWidthHz;
    double upperLimitHz;

    constexpr WordList spanWords() const { return WordList{spanSlots}; }
    constexpr WordList rbwWords() const { return WordList{rbwSlots}; }
    constexpr int fullSpanIndex() const { return spanWords().size() - 1; }
    // Span step of an index, 0 outside the table.
    constexpr int spanStep(int index) const {
        return index >= 0 && index < kSpanStepEntries ? spanSteps[static_cast<std::size_t>(index)]
                                                      : 0;
    }
};

namespace detail {
inline constexpr std::array<std::string_view, kSpanSlots> kShortSpans{
    "ZERO", "200K", "500K", "1M", "2M", "5M", "10M", "20M", "50M", "100M",
    "200M", "500M", "1G",   "2G", "FULL", "", ""};
inline constexpr std::array<std::string_view, kSpanSlots> kLongSpans{
    "ZERO", "200K", "500K", "1M", "2M", "5M", "10M", "20M", "50M", "100M",
    "200M", "500M", "1G",   "2G", "5G", "FULL", ""};
inline constexpr std::array<std::string_view, 8> kRbw{"3K",   "10K", "30K", "100K",
                                                      "300K", "1M",  "3M",  "ALL"};
inline constexpr std::array<std::string_view, 8> kRbwE{"3K",   "9K", "30K", "120K",
                                                       "300K", "1M", "3M",  "ALL"};
inline constexpr std::array<int, kSpanStepEntries> kShortSteps{
    0, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 33000, 0, 0, 0};
inline constexpr std::array<int, kSpanStepEntries> kLongSteps{
    0, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 85000, 0, 0};
}  // namespace detail

inline constexpr std::array<ModelRow, kModelCount> kModelTable{{
    {"KVA710", detail::kShortSpans, detail::kRbw, detail::kShortSteps, 3.3e9, 3.3e9},
    {"KVA730", detail::kLongSpans, detail::kRbw, detail::kLongSteps, 8.5e9, 8.5e9},
    {"KVA710E", detail::kShortSpans, detail::kRbwE, detail::kShortSteps, 3.3e9, 3.3e9},
}};

inline constexpr int kModelKva710 = 0;
inline constexpr int kModelKva730 = 1;
inline constexpr int kModelKva710E = 2;

// The row of a model, or nullptr when the model index is outside the table.
constexpr const ModelRow* findModel(int model) {
    return model >= 0 && model < kModelCount ? &kModelTable[static_cast<std::size_t>(model)]
                                             : nullptr;
}
// The model's name; an unknown model index shows as the first model.
constexpr std::string_view modelName(int model) {
    const ModelRow* row = findModel(model);
    return row ? row->name : kModelTable[0].name;
}

// Screen height in tenths of a dB over the 8 divisions, by scale index.
inline constexpr std::array<int, 2> kScreenHeightTenthDb{160, 800};
// Sweep time in seconds by sweep index.
inline constexpr std::array<double, 8> kSweepSeconds{0.01, 0.03, 0.1, 0.3, 1.0, 3.0, 10.0, 30.0};

}  // namespace rfv

#pragma once
// Screen dumps as the analyzer sends them after "PRT", made independently of
// the program's decoder: 22 blocks of "l0370" and 370 rows of two bytes,
// strip b holding columns 16b to 16b + 15, row 0 first.
#include <cstdint>
#include <functional>
#include <string>

namespace rfv::test {

// Dark pixel at column x of dump row i (0 = first row sent).
using DumpPixel = std::function<bool(int x, int i)>;

// Uneven in both directions, so a swapped or mirrored axis shows.
inline bool patternPixel(int x, int i) {
    return (x * 5 + i * 3) % 7 == 0 || x == i % 352;
}

inline std::string dumpBlock(int strip, const DumpPixel& dark = patternPixel) {
    std::string block = "l0370";
    for (int i = 0; i < 370; ++i)
        for (int half = 0; half < 2; ++half) {
            unsigned byte = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (dark(16 * strip + 8 * half + bit, i)) byte |= 0x80u >> bit;
            block += static_cast<char>(byte);
        }
    return block;
}

// The first `blocks` blocks of the dump.
inline std::string screenDump(int blocks = 22, const DumpPixel& dark = patternPixel) {
    std::string dump;
    for (int b = 0; b < blocks; ++b) dump += dumpBlock(b, dark);
    return dump;
}

// Picture row y from the top of the 250-row hard copy: the kept dump rows are
// stored bottom-up, so the last kept row is the top one.
inline int dumpRowOfPictureRow(int y) {
    int kept = 0;
    for (int i = 369; i >= 0; --i) {
        const bool keep = i % 3 != 0 || i <= 5 || i >= 365;
        if (!keep) continue;
        if (kept == y) return i;
        ++kept;
    }
    return -1;
}

}  // namespace rfv::test

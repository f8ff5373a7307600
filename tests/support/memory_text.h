#pragma once
// A memory as the instrument sends it for "SRSnn": "PARAM", the record's
// header items and the points in hexadecimal, 16 to a line.
#include <cstdint>
#include <cstdio>
#include <string>

namespace rfv::test {

struct MemoryContent {
    const char* center = "1000.000000M";
    const char* span = "20M";
    const char* reference = "-10dBm";  // value and unit spelling
    const char* sweepAndDetection = "0.1POS";
    const char* rbw = "100K";
    const char* vbw = "10K";
    const char* scale = "10";
    int points = 251;
    std::uint8_t value = 0x64;
};

inline std::string memoryText(const MemoryContent& m = {}) {
    std::string t = "PARAM\r\n";
    t += std::string("CF   ") + m.center + "\r\nSP   " + m.span + "\r\nRF   " + m.reference +
         "\r\nST   " + m.sweepAndDetection + "\r\nRB   " + m.rbw + "\r\nVB   " + m.vbw +
         "\r\nSC   " + m.scale + "\r\nTRACE\r\n";
    char hex[4];
    for (int i = 0; i < m.points; ++i) {
        std::snprintf(hex, sizeof hex, "%02X", m.value);
        t += hex;
        t += i + 1 == m.points || (i + 1) % 16 == 0 ? "\r\n" : ",";
    }
    return t;
}

}  // namespace rfv::test

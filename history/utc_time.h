#pragma once
// UTC times in milliseconds since 1970, as the sweeps carry them, and their
// texts. Calendar arithmetic of its own: no time zone and no locale enter.
#include <cstdint>
#include <string>

namespace rfv {

// The system's clock.
std::int64_t systemUtcNowMs();

struct UtcParts {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};
UtcParts utcParts(std::int64_t ms);

// "2024-05-01T12:00:03.250Z"
std::string isoUtcText(std::int64_t ms);
// "2024-05-01 12:00:03.250"
std::string utcText(std::int64_t ms);
// A span of time: "00:05:12" (hours grow past 99 as needed).
std::string elapsedText(std::int64_t ms);

}  // namespace rfv

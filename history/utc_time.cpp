/*
 * Splits a count of milliseconds since 1970 into calendar fields with integer arithmetic alone and
 * builds texts from them. Both date texts share one private formatter, which takes its fields from
 * utcParts; elapsedText treats its number as a length and uses no calendar.
 */
#include "history/utc_time.h"

#include <chrono>
#include <cstdio>

namespace rfv {

std::int64_t systemUtcNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

UtcParts utcParts(std::int64_t ms) {
    std::int64_t days = ms / 86400000;
    std::int64_t rest = ms % 86400000;
    // Division truncates toward zero, so a time before 1970 leaves a negative rest. For -1 ms, day
    // 0 and rest -1 become day -1 and rest 86399999, which is 23:59:59.999.
    if (rest < 0) {
        rest += 86400000;
        --days;
    }
    // Civil date of a day number (H. Hinnant's algorithm).
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    UtcParts p;
    p.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Months are counted from March as 0, which puts the leap day last; 10 and 11 are January and
    // February of the next civil year, hence the added 1 below.
    p.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    p.year = static_cast<int>(yoe + era * 400 + (p.month <= 2 ? 1 : 0));
    p.hour = static_cast<int>(rest / 3600000);
    p.minute = static_cast<int>(rest / 60000 % 60);
    p.second = static_cast<int>(rest / 1000 % 60);
    p.millisecond = static_cast<int>(rest % 1000);
    return p;
}

namespace {
std::string format(std::int64_t ms, char between, const char* after) {
    const UtcParts p = utcParts(ms);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d%c%02d:%02d:%02d.%03d%s", p.year, p.month, p.day,
                  between, p.hour, p.minute, p.second, p.millisecond, after);
    return buf;
}
}  // namespace

std::string isoUtcText(std::int64_t ms) {
    return format(ms, 'T', "Z");
}

std::string utcText(std::int64_t ms) {
    return format(ms, ' ', "");
}

std::string elapsedText(std::int64_t ms) {
    // A negative span reads "00:00:00".
    if (ms < 0) ms = 0;
    const std::int64_t s = ms / 1000;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    return buf;
}

}  // namespace rfv

// SPDX-License-Identifier: MIT
#include "core/time_of_day.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "core/local_time.h"

// Turns the wall clock into a float count of seconds since midnight: whole local seconds and
// milliseconds are joined as integers, then divided and clamped in one place.
float SecondsOfDay(std::int64_t millisecondsSinceMidnight) {
    constexpr float kLastBeforeMidnight = 86399.9921875f;  // the float just below 86400
    const double seconds =
        static_cast<double>(std::max<std::int64_t>(millisecondsSinceMidnight, 0)) / 1000.0;
    // The cap comes after the narrowing, which can itself reach midnight: 86399999 ms is
    // 86399.999, and its nearest float is 86400.
    return std::min(static_cast<float>(seconds), kLastBeforeMidnight);
}

float TimeOfDaySeconds() {
    using namespace std::chrono;
    // One reading feeds both parts; two could straddle a second.
    const auto now = system_clock::now();
    const std::time_t whole = system_clock::to_time_t(now);
    std::tm local{};  // midnight should the system not know the local time
    LocalCalendarTime(whole, &local);
    const auto milliseconds =
        duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
    const std::int64_t seconds = local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec;
    return SecondsOfDay(seconds * 1000 + milliseconds.count());
}

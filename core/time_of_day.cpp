#include "time_of_day.h"

#include <chrono>
#include <ctime>

float TimeOfDaySeconds() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t whole = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&whole, &local);  // POSIX; std::localtime would share a buffer between threads
    const auto milliseconds =
        duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
    const long seconds = local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
    return static_cast<float>(seconds * 1000L + milliseconds.count()) / 1000.0f;
}

// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

/// The local time of day in seconds since midnight, in single precision: what a run reseeds its
/// random source with. The clock is read to the millisecond, but a float holds the seconds only
/// to 1/1024 s early in the day and to 1/128 s after 18:12 (65536 s), so that is its real
/// resolution. Always at least 0 and below 86400.
float TimeOfDaySeconds();

/// TimeOfDaySeconds for a given number of milliseconds since midnight: one division in double
/// precision, rounded once to float, and kept below 86400 in the day's last milliseconds (and in
/// a leap second), where the nearest float would be 86400 itself.
float SecondsOfDay(std::int64_t millisecondsSinceMidnight);

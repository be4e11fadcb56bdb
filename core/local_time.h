// SPDX-License-Identifier: MIT
#pragma once

#include <ctime>

/// `moment` on the local clock, in the system's time zone. Unlike std::localtime it shares no
/// buffer between threads. False when the system cannot convert the moment; `local` is then
/// left as it was. Each system has its own source file (local_time_posix.cpp,
/// local_time_windows.cpp).
bool LocalCalendarTime(std::time_t moment, std::tm* local);

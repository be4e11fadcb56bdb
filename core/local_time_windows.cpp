// SPDX-License-Identifier: MIT
#include "core/local_time.h"

bool LocalCalendarTime(std::time_t moment, std::tm* local) {
    std::tm converted{};
    // The C runtime's thread-safe form: its arguments are the other way round from POSIX's.
    if (localtime_s(&converted, &moment) != 0) {
        return false;
    }
    *local = converted;
    return true;
}

// SPDX-License-Identifier: MIT
#include "core/local_time.h"

bool LocalCalendarTime(std::time_t moment, std::tm* local) {
    std::tm converted{};
    if (localtime_r(&moment, &converted) == nullptr) {
        return false;
    }
    *local = converted;
    return true;
}

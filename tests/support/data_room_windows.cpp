// SPDX-License-Identifier: MIT
#include "data_room.h"

const char* WhyNoDataRoom() {
    return "Windows has no limit of a process's data to run a program or a piece of a test "
           "under";
}

bool RunWithDataRoom(std::int64_t, const std::function<bool()>&) {
    // `work` is never called, so a test that does not skip sees a failure.
    return false;
}

// SPDX-License-Identifier: MIT
#include "data_room.h"

#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

/// The data this process holds (VmData, what RLIMIT_DATA bounds), in bytes; -1 when unknown.
std::int64_t DataBytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) {
        return -1;
    }
    char line[256];
    // Stays -1, for unknown, when no VmData line turns up.
    long long kilobytes = -1;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, "VmData: %lld kB", &kilobytes) == 1) {
            break;
        }
    }
    std::fclose(status);
    // The kernel counts in units of 1024 bytes: 2048 kB comes back as 2097152.
    return kilobytes < 0 ? -1 : kilobytes * 1024;
}

}  // namespace

const char* WhyNoDataRoom() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return "a sanitizer's shadow memory counts against the data limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return "a sanitizer's shadow memory counts against the data limit";
#endif
#endif
    return DataBytes() < 0 ? "the system does not tell a process's data (/proc/self/status)"
                           : nullptr;
}

bool RunWithDataRoom(std::int64_t room, const std::function<bool()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        // Measured in the child, so that what it inherits is counted: 8 MiB held and a room of 1
        // MiB give a limit of 9 MiB. An unknown size would enter the sum as -1, so WhyNoDataRoom()
        // must have returned nullptr first.
        const auto bytes = static_cast<rlim_t>(DataBytes() + room);
        const rlimit limit{bytes, bytes};
        const bool done = setrlimit(RLIMIT_DATA, &limit) == 0 && work();
        _exit(done ? 0 : 1);  // none of the parent's exit work, which is the parent's
    }
    int status = 0;
    // A failed fork, a failed setrlimit and a child ended by a signal all come out false, as
    // `work` returning false does.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

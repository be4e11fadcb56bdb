// SPDX-License-Identifier: MIT
#include "system_facts.h"

#include <cstdlib>
#include <ctime>

#include <windows.h>

#include <psapi.h>

const char* WhyNoUnlistableDirectory() {
    return "Windows has no mode that lets a directory be written but not listed: Qt sets only "
           "its read-only attribute.";
}

const char* WhyNoRemovedCurrentDirectory() {
    return "Windows keeps a process's current directory open, so removing it fails: the "
           "directory stays until the process has left it.";
}

const char* ControlFontFamily() {
    return "MS Sans Serif";
}

const char* DisplayPlatform() {
    return "windows";
}

int DiskFullCode() {
    return ERROR_DISK_FULL;
}

std::int64_t ResidentBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
        return -1;
    }
    return static_cast<std::int64_t>(counters.WorkingSetSize);
}

ScopedTimeZone::ScopedTimeZone(const char* rule) {
    if (const char* zone = std::getenv("TZ")) {
        hadZone_ = true;
        previous_ = zone;
    }
    _putenv_s("TZ", rule);
    _tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
    // An empty value removes the variable.
    _putenv_s("TZ", hadZone_ ? previous_.c_str() : "");
    _tzset();
}

// SPDX-License-Identifier: MIT
#include "system_facts.h"

#include <algorithm>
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

std::vector<std::string> LoadedLibraries() {
    std::vector<HMODULE> modules(1024);
    DWORD bytes = 0;
    const DWORD room = static_cast<DWORD>(modules.size() * sizeof(HMODULE));
    if (!EnumProcessModules(GetCurrentProcess(), modules.data(), room, &bytes)) {
        return {};
    }
    modules.resize(std::min<std::size_t>(bytes / sizeof(HMODULE), modules.size()));
    std::vector<std::string> names;
    for (HMODULE module : modules) {
        char name[MAX_PATH];
        const DWORD length = GetModuleFileNameA(module, name, MAX_PATH);
        names.emplace_back(name, length);
    }
    return names;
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

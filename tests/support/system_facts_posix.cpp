// SPDX-License-Identifier: MIT
#include "system_facts.h"

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <link.h>
#include <unistd.h>

const char* WhyNoUnlistableDirectory() {
    return geteuid() == 0 ? "The superuser reads every directory, whatever its mode." : nullptr;
}

const char* WhyNoRemovedCurrentDirectory() {
    return nullptr;
}

const char* ControlFontFamily() {
    return "Liberation Sans";
}

const char* DisplayPlatform() {
    return "xcb";
}

int DiskFullCode() {
    return ENOSPC;
}

std::int64_t ResidentBytes() {
    // /proc/self/statm counts the resident pages in its second field.
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return -1;
    }
    long long size = 0;
    long long resident = 0;
    const bool read = std::fscanf(statm, "%lld %lld", &size, &resident) == 2;
    std::fclose(statm);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return read && pageSize > 0 ? resident * pageSize : -1;
}

std::vector<std::string> LoadedLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* library, std::size_t, void* found) {
            static_cast<std::vector<std::string>*>(found)->emplace_back(library->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

ScopedTimeZone::ScopedTimeZone(const char* rule) {
    if (const char* zone = std::getenv("TZ")) {
        hadZone_ = true;
        previous_ = zone;
    }
    setenv("TZ", rule, 1);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
    if (hadZone_) {
        setenv("TZ", previous_.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

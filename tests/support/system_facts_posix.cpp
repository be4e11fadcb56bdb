// SPDX-License-Identifier: MIT
#include "system_facts.h"

#include <cerrno>

#include <cstdlib>
#include <ctime>

#include <link.h>
#include <malloc.h>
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

std::int64_t HeapBytesInUse() {
    // glibc's count over all its arenas: the chunks in use, and those mapped on their own.
    const struct mallinfo2 counts = mallinfo2();
    return static_cast<std::int64_t>(counts.uordblks + counts.hblkhd);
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

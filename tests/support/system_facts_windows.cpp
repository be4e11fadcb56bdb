// SPDX-License-Identifier: MIT
#include "system_facts.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include <windows.h>

#include <malloc.h>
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
    // A run in a prefix without "MS Sans Serif" names the family that must stand in for it.
    const char* standIn = std::getenv("GRASS_TEST_CONTROL_FAMILY");
    return standIn != nullptr && *standIn != '\0' ? standIn : "MS Sans Serif";
}

const char* DisplayPlatform() {
    return "windows";
}

int DiskFullCode() {
    return ERROR_DISK_FULL;
}

std::int64_t HeapBytesInUse() {
    // The C runtime's heap, which malloc and operator new draw on, walked block by block under
    // its lock: the blocks in use, large ones included.
    const auto heap = reinterpret_cast<HANDLE>(_get_heap_handle());
    if (!HeapLock(heap)) {
        return -1;
    }
    std::int64_t bytes = 0;
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heap, &entry)) {
        if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
            bytes += entry.cbData;
        }
    }
    const bool walked = GetLastError() == ERROR_NO_MORE_ITEMS;
    HeapUnlock(heap);
    return walked ? bytes : -1;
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

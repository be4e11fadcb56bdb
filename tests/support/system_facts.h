// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the tests ask of the system they run on. Each system has its own source file
// (system_facts_posix.cpp, system_facts_windows.cpp).

/// Why this process cannot make a directory that it may write into but not list; nullptr when it
/// can. A test that needs such a directory skips with this reason.
const char* WhyNoUnlistableDirectory();

/// Why this process cannot remove the directory that is its current one; nullptr when it can.
/// A test that needs a current directory that has gone skips with this reason.
const char* WhyNoRemovedCurrentDirectory();

/// The family the controls are set in on this system and drawn in: "MS Sans Serif" on Windows,
/// which Linux does not have, and Liberation Sans there. On Windows a run that removes
/// "MS Sans Serif" names the family that must stand in for it in GRASS_TEST_CONTROL_FAMILY.
const char* ControlFontFamily();

/// The Qt platform that draws the window tests on a real display: xcb; on Windows, Windows' own,
/// which sets text in the system's fonts as the program does.
const char* DisplayPlatform();

/// The code the file system calls give for a full disk: ENOSPC, or ERROR_DISK_FULL on Windows.
int DiskFullCode();

/// The bytes this process's heap holds allocated, by the heap's own count; -1 when the system
/// does not tell. A leak moves it byte for byte, unlike the resident size or the working set,
/// which move as the system maps pages in and out (under Wine, with Wine's own work).
std::int64_t HeapBytesInUse();

/// The file names of the shared libraries this process has loaded, its own program's included.
std::vector<std::string> LoadedLibraries();

/// Sets the process's time zone (TZ, in the rule form "ABC-3" that both systems read: three
/// hours east of UTC) for as long as it lives, and restores the one before.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* rule);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  private:
    bool hadZone_ = false;
    std::string previous_;
};

// SPDX-License-Identifier: MIT
#pragma once

#include <thread>

/// Sets up fontconfig, which reads and parses its configuration files (some milliseconds), on a
/// thread of its own while the application connects to the display; the window's first font
/// then finds it done instead of waiting for it. Where Qt does not use fontconfig it does
/// nothing.
class FontSetupAhead {
  public:
    FontSetupAhead();
    ~FontSetupAhead() { Wait(); }
    FontSetupAhead(const FontSetupAhead&) = delete;
    FontSetupAhead& operator=(const FontSetupAhead&) = delete;

    /// Waits until the set-up is done; call it before the first font is used.
    void Wait();

  private:
    std::thread setup_;
};

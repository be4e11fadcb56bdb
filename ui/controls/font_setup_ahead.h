// SPDX-License-Identifier: MIT
#pragma once

#include <thread>

/// Sets up the system's font configuration on a thread of its own while the application
/// connects to the display, so that the window's first font finds it done instead of waiting
/// for it. With fontconfig that is reading and parsing its configuration files (some
/// milliseconds); where Qt asks the system for fonts directly (Windows) there is nothing to do.
class FontSetupAhead {
  public:
    FontSetupAhead();
    ~FontSetupAhead() { Wait(); }
    FontSetupAhead(const FontSetupAhead&) = delete;
    FontSetupAhead& operator=(const FontSetupAhead&) = delete;

    /// Waits until the set-up is done; call it before the first font is used.
    void Wait() {
        if (setup_.joinable()) {
            setup_.join();
        }
    }

  private:
    std::thread setup_;
};

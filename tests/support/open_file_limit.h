// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

/// While it lives, this process may open one file more than it holds open now, as a process at
/// its limit of open files: the open after that one fails (EMFILE). Each system has its own
/// source file (open_file_limit_posix.cpp, open_file_limit_windows.cpp).
class OneMoreOpenFile {
  public:
    /// Why this system cannot limit the files a process holds open; nullptr when it can. A test
    /// that needs the limit skips with this reason.
    static const char* Unsupported();

    OneMoreOpenFile();
    ~OneMoreOpenFile();
    OneMoreOpenFile(const OneMoreOpenFile&) = delete;
    OneMoreOpenFile& operator=(const OneMoreOpenFile&) = delete;

    bool ok() const { return ok_; }

  private:
    struct Saved;  // the limit from before
    std::unique_ptr<Saved> saved_;
    bool ok_ = false;
};

// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>

/// Limits the size of a file this process writes, as a full disk would: a write past it fails
/// (EFBIG) instead of ending the process. Each system has its own source file
/// (file_size_limit_posix.cpp, file_size_limit_windows.cpp).
class FileSizeLimit {
  public:
    /// Why this system cannot limit the size of a file; nullptr when it can. A test that needs
    /// the limit skips with this reason.
    static const char* Unsupported();

    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool ok() const { return ok_; }

  private:
    struct Saved;  // the limit and the signal's handler from before
    std::unique_ptr<Saved> saved_;
    bool ok_ = false;
};

// SPDX-License-Identifier: MIT
#include "file_size_limit.h"

struct FileSizeLimit::Saved {};

const char* FileSizeLimit::Unsupported() {
    return "Windows cannot limit the size of the files a process writes: a full disk is shown by "
           "a write that fails with ERROR_DISK_FULL at the file writer instead.";
}

FileSizeLimit::FileSizeLimit(std::uint64_t) {}

FileSizeLimit::~FileSizeLimit() = default;

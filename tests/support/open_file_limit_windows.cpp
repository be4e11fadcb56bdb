// SPDX-License-Identifier: MIT
#include "open_file_limit.h"

// Changes no limit: Unsupported() always gives a reason to skip, and ok() stays false.
struct OneMoreOpenFile::Saved {};

const char* OneMoreOpenFile::Unsupported() {
    return "Windows has no limit of a process's open files that a test could lower.";
}

OneMoreOpenFile::OneMoreOpenFile() = default;

OneMoreOpenFile::~OneMoreOpenFile() = default;

// SPDX-License-Identifier: MIT
#include "open_file_limit.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

struct OneMoreOpenFile::Saved {
    rlimit limit{};
};

const char* OneMoreOpenFile::Unsupported() {
    return nullptr;
}

OneMoreOpenFile::OneMoreOpenFile() : saved_(std::make_unique<Saved>()) {
    // An open takes the lowest free descriptor, and every one below it is taken: with the limit
    // just above it, it is the only one left.
    const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (lowest < 0 || ::close(lowest) != 0 || getrlimit(RLIMIT_NOFILE, &saved_->limit) != 0) {
        return;
    }
    rlimit limit = saved_->limit;
    limit.rlim_cur = static_cast<rlim_t>(lowest) + 1;
    ok_ = setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

OneMoreOpenFile::~OneMoreOpenFile() {
    if (ok_) {
        setrlimit(RLIMIT_NOFILE, &saved_->limit);
    }
}

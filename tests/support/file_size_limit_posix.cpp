// SPDX-License-Identifier: MIT
#include "file_size_limit.h"

#include <csignal>

#include <sys/resource.h>

struct FileSizeLimit::Saved {
    rlimit limit{};
    void (*handler)(int) = nullptr;
};

const char* FileSizeLimit::Unsupported() {
    return nullptr;
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) : saved_(std::make_unique<Saved>()) {
    getrlimit(RLIMIT_FSIZE, &saved_->limit);
    // Without SIGXFSZ ignored, the write past the limit would end the process.
    saved_->handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_->limit;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_->limit);
    std::signal(SIGXFSZ, saved_->handler);
}

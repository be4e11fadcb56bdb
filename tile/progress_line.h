// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <cstdio>

/// A "made 1234 of 10000 tiles" line on standard error, rewritten in place. It appears only
/// when standard error is a terminal and the batch has already taken a second, so quick runs
/// and scripts that capture the output see nothing.
class ProgressLine {
  public:
    explicit ProgressLine(std::FILE* stream);
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine();

    void Update(int done, int total);

  private:
    std::FILE* stream_;
    bool enabled_;
    bool shown_ = false;
    QElapsedTimer sinceStart_;
    qint64 lastShownAt_ = 0;
};

// SPDX-License-Identifier: MIT
#include "tile/progress_line.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QString>

namespace {

// Redraws one progress line on a terminal, staying quiet for the first second and then waiting at
// least 100 ms between redraws; the destructor erases the line if it was ever shown.
constexpr qint64 kQuietMilliseconds = 1000;
constexpr qint64 kRefreshMilliseconds = 100;

}  // namespace

ProgressLine::ProgressLine(std::FILE* stream)
    : stream_(stream), enabled_(isatty(fileno(stream)) != 0) {
    sinceStart_.start();
}

ProgressLine::~ProgressLine() {
    if (shown_) {
        // Leave the terminal's line empty for whatever comes next.
        std::fputs("\r\033[K", stream_);
        std::fflush(stream_);
    }
}

void ProgressLine::Update(int done, int total) {
    const qint64 now = sinceStart_.elapsed();
    if (!enabled_ || now < kQuietMilliseconds || now - lastShownAt_ < kRefreshMilliseconds) {
        return;
    }
    lastShownAt_ = now;
    shown_ = true;
    const QString line =
        QCoreApplication::translate("grass-tile", "Made %1 of %2 tiles").arg(done).arg(total);
    // The carriage return goes back to the line's start, and the escape sequence clears what a
    // longer earlier text left behind.
    std::fprintf(stream_, "\r%s\033[K", line.toLocal8Bit().constData());
    std::fflush(stream_);
}

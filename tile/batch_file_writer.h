// SPDX-License-Identifier: MIT
#pragma once

#include <mutex>
#include <set>

#include <QImage>
#include <QString>

#include "tile/tile_batch.h"

/// How grass-tile writes a batch's files: each one under a temporary name beside it, renamed into
/// place once it is complete, so that no partial file ever stands under a final name; and, once
/// the batch has written all of them, the file systems that hold them flushed to the disk (one
/// sync for the batch instead of one per file). "-" is standard output. Safe to use from the
/// batch's workers at once.
class BatchFileWriter {
  public:
    /// Encodes `image` in `format` and writes it to `path`.
    bool Write(const QImage& image, const QString& path, const char* format, QString* error);

    /// The writer as the batch's sink.
    ImageSink Sink();

    /// Flushes every directory written to; the batch is done only once this has succeeded.
    bool Finish(QString* error);

  private:
    bool WriteStandardOutput(const QByteArray& bytes, QString* error);

    std::mutex mutex_;
    std::set<QString> directories_;  // guarded by mutex_
};

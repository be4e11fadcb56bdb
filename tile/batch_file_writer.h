// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <mutex>
#include <set>

#include <QImage>
#include <QString>
#include <QStringList>

#include "files/file_writer.h"
#include "tile/tile_batch.h"

/// How grass-tile writes a batch's files: each one under a temporary name beside it, renamed into
/// place when the batch commits it, in variant order, so that no partial file ever stands under
/// a final name and a failed batch replaces no file after the one that failed; and, once the
/// batch has written all of them, the file systems that hold them flushed to the disk (one sync
/// for the batch instead of one per file). "-" is standard output. Safe to use from the batch's
/// workers at once. What was staged and never committed is removed when the writer goes.
class BatchFileWriter {
  public:
    BatchFileWriter() = default;
    BatchFileWriter(const BatchFileWriter&) = delete;
    BatchFileWriter& operator=(const BatchFileWriter&) = delete;
    ~BatchFileWriter();

    /// Encodes `image` in `format` and stages it for `path`; for standard output, keeps its bytes
    /// until it is committed.
    bool Write(const QImage& image, const QString& path, const char* format, QString* error);

    /// Renames the files staged for `paths` into place, and writes a picture kept for standard
    /// output, in that order.
    bool Commit(const QStringList& paths, QString* error);

    /// The writer as the batch's sink.
    ImageSink Sink();

    /// Flushes every directory written to; the batch is done only once this has succeeded.
    bool Finish(QString* error);

  private:
    /// Writes the picture kept for standard output; called with mutex_ held.
    bool WriteKeptPicture(QString* error);

    std::mutex mutex_;
    QByteArray standardOutput_;             // guarded by mutex_
    std::map<QString, StagedFile> staged_;  // guarded by mutex_
    std::set<QString> directories_;         // guarded by mutex_
};

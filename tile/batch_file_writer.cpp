// SPDX-License-Identifier: MIT
#include "tile/batch_file_writer.h"

#include <QCoreApplication>
#include <utility>

#include "image/tile_image.h"

namespace {

/// The batch flushes its directories itself, once, when it is done (Finish).
const WritePolicy kBatchPolicy{FlushPolicy::None};

/// Pictures larger than this are streamed as they are written.
constexpr qsizetype kStreamedImageBytes = qsizetype(1) << 20;

/// Stages `image` for `path`. A large BMP is written row by row from the image, so that a sheet
/// is not held in memory a second time as its file's bytes; a tile, in one write.
bool StageImage(const QImage& image, const QString& path, const char* format, StagedFile* staged,
                QString* error) {
    // The test is strict: 512 x 512 pixels at four bytes each come to exactly 1,048,576 bytes and
    // still take the single write below, while one more row is streamed. qstricmp ignores case, so
    // "bmp" and "BMP" both qualify; a PNG of any size is encoded whole.
    if (qstricmp(format, "BMP") == 0 && image.sizeInBytes() > kStreamedImageBytes) {
        return StageFile(
            path, [&image](const ByteWriter& write) { return WriteBmp(image, write); },
            kBatchPolicy, staged, error);
    }
    QByteArray bytes;
    QString why;
    if (!EncodeImage(image, format, &bytes, &why)) {
        *error =
            QCoreApplication::translate("grass-tile", "Could not encode \"%1\": %2").arg(path, why);
        return false;
    }
    return StageFile(path, bytes, kBatchPolicy, staged, error);
}

}  // namespace

// Entries still in the map were staged but not committed, since Commit erases what it takes. No
// lock is held here, so every Write and Commit must have returned before the writer goes.
BatchFileWriter::~BatchFileWriter() {
    for (const auto& [path, staged] : staged_) {
        DiscardStagedFile(staged);
    }
}

bool BatchFileWriter::Write(const QImage& image, const QString& path, const char* format,
                            QString* error) {
    if (path == kStandardOutput) {
        QByteArray bytes;
        QString why;
        if (!EncodeImage(image, format, &bytes, &why)) {
            *error = QCoreApplication::translate("grass-tile", "Could not encode \"%1\": %2")
                         .arg(path, why);
            return false;
        }
        // Encoding is over by now, so workers encode side by side and hold the mutex just for the
        // move.
        const std::lock_guard lock(mutex_);
        standardOutput_ = std::move(bytes);
        return true;
    }
    StagedFile staged;
    if (!StageImage(image, path, format, &staged, error)) {
        return false;
    }
    const std::lock_guard lock(mutex_);
    staged_[path] = staged;
    return true;
}

bool BatchFileWriter::Commit(const QStringList& paths, QString* error) {
    const std::lock_guard lock(mutex_);
    for (const QString& path : paths) {
        if (path == kStandardOutput) {
            if (!WriteKeptPicture(error)) {
                return false;
            }
            continue;
        }
        // A path with nothing staged is skipped without an error.
        const auto found = staged_.find(path);
        if (found == staged_.end()) {
            continue;
        }
        // The entry leaves the map before the rename is tried, so the destructor does not discard
        // this file whichever way the rename ends. A failure stops the loop: earlier paths stay in
        // place and later ones stay staged until the destructor removes them.
        const StagedFile staged = found->second;
        staged_.erase(found);
        if (!CommitStagedFile(staged, kBatchPolicy, error)) {
            return false;
        }
        // A set, so a hundred files in one folder give Finish one directory to flush.
        directories_.insert(StagingDirectory(path));
    }
    return true;
}

// Both functions capture `this`: the writer must outlive the sink and whatever copies it.
ImageSink BatchFileWriter::Sink() {
    return {[this](const QImage& image, const QString& path, const char* format, QString* error) {
                return Write(image, path, format, error);
            },
            [this](const QStringList& paths, QString* error) { return Commit(paths, error); }};
}

bool BatchFileWriter::Finish(QString* error) {
    const std::lock_guard lock(mutex_);
    return FlushDirectories(QStringList(directories_.begin(), directories_.end()), error);
}

bool BatchFileWriter::WriteKeptPicture(QString* error) {
    // The exchange empties the member, so the same picture is not written twice. The mutex is
    // already held by Commit and is not recursive: locking it here would deadlock.
    const QByteArray bytes = std::exchange(standardOutput_, {});
    QString reason;
    if (!WriteStandardOutput(bytes, &reason)) {
        *error = QCoreApplication::translate("grass-tile",
                                             "Could not write the picture to standard output: %1")
                     .arg(reason);
        return false;
    }
    return true;
}

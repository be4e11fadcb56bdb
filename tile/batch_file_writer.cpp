// SPDX-License-Identifier: MIT
#include "tile/batch_file_writer.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "image/tile_image.h"
#include "tile/staged_file.h"

bool BatchFileWriter::Write(const QImage& image, const QString& path, const char* format,
                            QString* error) {
    const bool toStandardOutput = path == kStandardOutput;
    QByteArray bytes;
    QString why;
    if (!EncodeImage(image, format, &bytes, &why)) {
        *error =
            QCoreApplication::translate("grass-tile", "Could not encode \"%1\": %2").arg(path, why);
        return false;
    }
    if (toStandardOutput) {
        return WriteStandardOutput(bytes, error);
    }
    StagedFile staged;
    if (!StageFile(path, bytes, &staged, error) || !CommitStagedFile(staged, error)) {
        return false;
    }
    const std::lock_guard lock(mutex_);
    directories_.insert(DirectoryOf(path));
    return true;
}

ImageSink BatchFileWriter::Sink() {
    return [this](const QImage& image, const QString& path, const char* format, QString* error) {
        return Write(image, path, format, error);
    };
}

bool BatchFileWriter::Finish(QString* error) {
    const std::lock_guard lock(mutex_);
    return FlushDirectories(QStringList(directories_.begin(), directories_.end()), error);
}

bool BatchFileWriter::WriteStandardOutput(const QByteArray& bytes, QString* error) {
    const std::lock_guard lock(mutex_);
    errno = 0;
    const std::size_t size = static_cast<std::size_t>(bytes.size());
    if (std::fwrite(bytes.constData(), 1, size, stdout) != size || std::fflush(stdout) != 0) {
        *error = QCoreApplication::translate("grass-tile",
                                             "Could not write the picture to standard output: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(errno != 0 ? errno : EIO)));
        return false;
    }
    return true;
}

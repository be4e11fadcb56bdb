// SPDX-License-Identifier: MIT
// Takes the place of the system's flushes while it lives, to see what is flushed, and when.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <mutex>
#include <vector>

#include "files/file_writer.h"
#include "files/system_name.h"

/// Every entry of `directory`, hidden ones (a staged file's `.NAME.XXXXXX`) included.
inline QStringList Entries(const QString& directory) {
    return QDir(directory).entryList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

/// Notes each directory flushed with what stood in it at that moment, and each staged file whose
/// contents were flushed with what stood in its directory then; answers each directory's flush
/// with `code`. A batch's workers stage their files at once, and where the directory's flush does
/// not write the files' contents (Windows) each of them flushes its own file: the notes are kept
/// under a lock.
class FlushRecorder {
  public:
    struct Flush {
        QString directory;
        QStringList entries;
    };
    struct StagedFlush {
        QString temporary;
        QStringList entries;  // of its directory
    };

    explicit FlushRecorder(int code = 0)
        : previousDirectory_(ReplaceDirectoryFlush([this, code](const QByteArray& directory) {
              const QString name = NameFromSystem(directory);
              const std::lock_guard lock(notes_);
              flushes.push_back({name, Entries(name)});
              return code;
          })),
          previousFile_(ReplaceFileFlush([this](file_system::Handle, const QByteArray& temporary) {
              const QString name = NameFromSystem(temporary);
              const std::lock_guard lock(notes_);
              fileFlushes.push_back({name, Entries(QFileInfo(name).path())});
              return 0;
          })) {}
    FlushRecorder(const FlushRecorder&) = delete;
    FlushRecorder& operator=(const FlushRecorder&) = delete;
    ~FlushRecorder() {
        ReplaceDirectoryFlush(previousDirectory_);
        ReplaceFileFlush(previousFile_);
    }

    std::vector<Flush> flushes;  // of directories
    std::vector<StagedFlush> fileFlushes;

  private:
    std::mutex notes_;  // declared before the flushes it guards are put in place
    DirectoryFlush previousDirectory_;
    FileFlush previousFile_;
};

// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include <QByteArray>
#include <QString>
#include <QStringList>

/// A file written in full under a temporary name beside its final name, waiting to be renamed
/// into place. Until then nothing stands under the final name that was not there before.
struct StagedFile {
    QString path;          // the final name
    QByteArray temporary;  // the name it is written under, in the same directory, as the system
                           // takes it
};

/// `name` as the bytes that the system calls take: UTF-8, except that U+DC80 to U+DCFF stand for
/// the single bytes 0x80 to 0xFF that were not UTF-8 where the name came from.
QByteArray SystemName(const QString& name);

/// A name as the system gives it (a program argument, a directory entry), kept byte for byte:
/// each byte that is not part of valid UTF-8 becomes U+DC80 to U+DCFF, which SystemName turns back.
QString NameFromSystem(const QByteArray& bytes);

/// Writes `size` bytes to the file being staged; false when they could not be, with errno set.
using ByteWriter = std::function<bool(const char* data, qsizetype size)>;

/// Produces a file's bytes through `write`, in as many pieces as it likes; false when a write
/// failed.
using FileContents = std::function<bool(const ByteWriter& write)>;

/// Writes `bytes` to a new temporary file beside `path` (same directory, so that the rename is
/// atomic), readable as a file written by this process normally is. On failure nothing is left
/// behind and `error` says why, naming `path`. The temporary's name is a dot, the file's name and
/// six letters, the name shortened where that would be longer than the file system allows.
bool StageFile(const QString& path, const QByteArray& bytes, StagedFile* staged, QString* error);

/// The same, with the bytes produced piece by piece, so that no copy of the file is kept.
bool StageFile(const QString& path, const FileContents& contents, StagedFile* staged,
               QString* error);

/// Renames a staged file into place, replacing any file of that name. On failure the temporary
/// file is removed and `error` says why.
bool CommitStagedFile(const StagedFile& staged, QString* error);

/// Removes a staged file that will not be committed.
void DiscardStagedFile(const StagedFile& staged);

/// From here on, SIGINT and SIGTERM remove every staged file before the process dies of them as
/// usual. A signal that the process was started ignoring stays ignored. Call it before any other
/// thread starts: the signals are taken by a thread of their own, blocked in all others.
void RemoveStagedFilesOnInterrupt();

/// Flushes to the disk the file system that holds `directory` and the directory's own entries;
/// 0, or the errno of the call that failed.
using DirectoryFlush = std::function<int(const QByteArray& directory)>;

/// Makes `flush` the one FlushDirectories calls, and returns the one it replaces: a test puts a
/// recorder in its place to see what is flushed, and when.
DirectoryFlush ReplaceDirectoryFlush(DirectoryFlush flush);

/// Flushes each of `directories` once; a batch of files is reported written only after this.
bool FlushDirectories(const QStringList& directories, QString* error);

/// The directory of `path`, absolute, where its staged file goes.
QString DirectoryOf(const QString& path);

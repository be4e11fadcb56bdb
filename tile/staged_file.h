// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

/// A file written in full under a temporary name beside its final name, waiting to be renamed
/// into place. Until then nothing stands under the final name that was not there before.
struct StagedFile {
    QString path;       // the final name
    QString temporary;  // the name it is written under, in the same directory
};

/// Writes `bytes` to a new temporary file beside `path` (same directory, so that the rename is
/// atomic), readable as a file written by this process normally is. On failure nothing is left
/// behind and `error` says why, naming `path`.
bool StageFile(const QString& path, const QByteArray& bytes, StagedFile* staged, QString* error);

/// Renames a staged file into place, replacing any file of that name. On failure the temporary
/// file is removed and `error` says why.
bool CommitStagedFile(const StagedFile& staged, QString* error);

/// Removes a staged file that will not be committed.
void DiscardStagedFile(const StagedFile& staged);

/// Flushes to the disk the file systems that hold `directories`, and the directories'
/// entries themselves; a batch of files is reported written only after this.
bool FlushDirectories(const QStringList& directories, QString* error);

/// The directory of `path`, absolute, where its staged file goes.
QString DirectoryOf(const QString& path);

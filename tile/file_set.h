// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include <QByteArray>
#include <QString>

#include "tile/staged_file.h"

/// Files that belong together (a sheet, its tileset, a map of it), written as a set: every one
/// in full under a temporary name first, then renamed into place in the order they were added.
/// A failure before the renames replaces nothing; a failure between them says which files were
/// already replaced. The renames hold a lock on the set's directories, so that two runs writing
/// the same set at once leave one whole set, the one that renamed last.
class FileSet {
  public:
    void Add(const QString& path, QByteArray bytes);

    /// Writes the set and flushes it to the disk.
    bool Write(QString* error) const;

  private:
    /// Removes the staged files from `from` on.
    static void Discard(const std::vector<StagedFile>& staged, std::size_t from);

    struct File {
        QString path;
        QByteArray bytes;
    };
    std::vector<File> files_;
};

// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include <QByteArray>
#include <QString>

/// Files that belong together (a sheet, its tileset, a map of it), written as a set: every one
/// in full under a temporary name first, then renamed into place in the order they were added.
/// A failure before the renames replaces nothing; a failure between them says which files were
/// already replaced.
class FileSet {
  public:
    void Add(const QString& path, QByteArray bytes);

    /// Writes the set and flushes it to the disk.
    bool Write(QString* error) const;

  private:
    struct File {
        QString path;
        QByteArray bytes;
    };
    std::vector<File> files_;
};

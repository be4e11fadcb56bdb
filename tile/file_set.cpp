// SPDX-License-Identifier: MIT
#include "tile/file_set.h"

#include <QCoreApplication>
#include <QStringList>

#include "tile/staged_file.h"

void FileSet::Add(const QString& path, QByteArray bytes) {
    files_.push_back({path, std::move(bytes)});
}

bool FileSet::Write(QString* error) const {
    std::vector<StagedFile> staged;
    for (const File& file : files_) {
        StagedFile done;
        if (!StageFile(file.path, file.bytes, &done, error)) {
            for (const StagedFile& written : staged) {
                DiscardStagedFile(written);
            }
            return false;
        }
        staged.push_back(done);
    }
    QStringList replaced;
    QStringList directories;
    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (!CommitStagedFile(staged[i], error)) {
            for (std::size_t rest = i + 1; rest < staged.size(); ++rest) {
                DiscardStagedFile(staged[rest]);
            }
            if (!replaced.isEmpty()) {
                // The reason ends in the system's words, which have no full stop of their own.
                const QString reason = error->endsWith(u'.') ? *error : *error + u'.';
                *error = QCoreApplication::translate("grass-tile",
                                                     "%1 The set is incomplete: %2 already "
                                                     "replaced.")
                             .arg(reason, replaced.join(QStringLiteral(", ")));
            }
            return false;
        }
        replaced.append(staged[i].path);
        if (!directories.contains(DirectoryOf(staged[i].path))) {
            directories.append(DirectoryOf(staged[i].path));
        }
    }
    return FlushDirectories(directories, error);
}

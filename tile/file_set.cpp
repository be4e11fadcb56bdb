// SPDX-License-Identifier: MIT
#include "tile/file_set.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "tile/staged_file.h"

namespace {

/// Exclusive advisory locks on directories, held while it lives: two runs that write the same set
/// rename their files one whole set after the other, never mixed.
class DirectoryLocks {
  public:
    DirectoryLocks() = default;
    DirectoryLocks(const DirectoryLocks&) = delete;
    DirectoryLocks& operator=(const DirectoryLocks&) = delete;
    ~DirectoryLocks() {
        for (const int fd : descriptors_) {
            ::close(fd);  // and with it the lock
        }
    }

    /// Waits for the lock on each of `directories`, taken in their sorted order so that two runs
    /// never wait for each other.
    bool Lock(QStringList directories, QString* error) {
        directories.sort();
        for (const QString& directory : directories) {
            const int fd =
                ::open(SystemName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd >= 0) {
                descriptors_.push_back(fd);
            }
            int result = fd < 0 ? -1 : ::flock(fd, LOCK_EX);
            while (result != 0 && errno == EINTR) {
                result = ::flock(fd, LOCK_EX);
            }
            if (result != 0) {
                *error = QCoreApplication::translate("grass-tile",
                                                     "Could not lock the directory \"%1\" to "
                                                     "write the set there: %2")
                             .arg(directory, QString::fromLocal8Bit(std::strerror(errno)));
                return false;
            }
        }
        return true;
    }

  private:
    std::vector<int> descriptors_;
};

}  // namespace

void FileSet::Add(const QString& path, QByteArray bytes) {
    files_.push_back({path, std::move(bytes)});
}

bool FileSet::Write(QString* error) const {
    std::vector<StagedFile> staged;
    QStringList directories;
    for (const File& file : files_) {
        StagedFile done;
        if (!StageFile(file.path, file.bytes, &done, error)) {
            Discard(staged, 0);
            return false;
        }
        staged.push_back(done);
        if (!directories.contains(DirectoryOf(file.path))) {
            directories.append(DirectoryOf(file.path));
        }
    }
    DirectoryLocks locks;
    if (!locks.Lock(directories, error)) {
        Discard(staged, 0);
        return false;
    }
    QStringList replaced;
    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (!CommitStagedFile(staged[i], error)) {
            Discard(staged, i + 1);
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
    }
    return FlushDirectories(directories, error);
}

void FileSet::Discard(const std::vector<StagedFile>& staged, std::size_t from) {
    for (std::size_t i = from; i < staged.size(); ++i) {
        DiscardStagedFile(staged[i]);
    }
}

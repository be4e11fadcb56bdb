// SPDX-License-Identifier: MIT
#include "tile/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace {

QString SystemReason(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

/// The permissions a file created by this process gets: 0666 less the umask. The umask is read
/// from /proc rather than through umask(), which would change it for every thread meanwhile.
mode_t NewFileMode() {
    static const mode_t mode = [] {
        mode_t mask = 022;
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith("Umask:")) {
                    mask = static_cast<mode_t>(line.mid(6).trimmed().toUInt(nullptr, 8));
                }
            }
        }
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

/// Why a file cannot be created in the directory of `path`, in grass-tile's words.
QString CreateProblem(const QString& path, int code) {
    const QString directory = QFileInfo(path).path();
    switch (code) {
        case ENOENT:
            return QCoreApplication::translate("grass-tile",
                                               "Could not write \"%1\": there is no directory "
                                               "\"%2\"; create it first, or name another one.")
                .arg(path, directory);
        case ENOTDIR:
            return QCoreApplication::translate("grass-tile",
                                               "Could not write \"%1\": \"%2\" is not a directory.")
                .arg(path, directory);
        case EACCES:
        case EPERM:
        case EROFS:
            return QCoreApplication::translate("grass-tile",
                                               "Could not write \"%1\": the directory \"%2\" "
                                               "cannot be written (%3); name another one.")
                .arg(path, directory, SystemReason(code));
        default:
            return QCoreApplication::translate("grass-tile", "Could not write \"%1\": %2")
                .arg(path, SystemReason(code));
    }
}

QString WriteProblem(const QString& path, int code) {
    return QCoreApplication::translate("grass-tile", "Could not write \"%1\": %2")
        .arg(path, SystemReason(code));
}

/// Writes all of `bytes` to `fd`, however many writes it takes.
bool WriteAll(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written =
            ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
        done += written;
    }
    return true;
}

}  // namespace

QString DirectoryOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

bool StageFile(const QString& path, const QByteArray& bytes, StagedFile* staged, QString* error) {
    const QFileInfo info(path);
    const QString pattern =
        info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX");
    QByteArray name = QFile::encodeName(pattern);
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        *error = CreateProblem(path, errno);
        return false;
    }
    const QString temporary = QFile::decodeName(name);
    const bool written = fchmod(fd, NewFileMode()) == 0 && WriteAll(fd, bytes);
    const int writeCode = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        *error = WriteProblem(path, written ? errno : writeCode);
        ::unlink(name.constData());
        return false;
    }
    *staged = {path, temporary};
    return true;
}

bool CommitStagedFile(const StagedFile& staged, QString* error) {
    const QByteArray from = QFile::encodeName(staged.temporary);
    if (::rename(from.constData(), QFile::encodeName(staged.path).constData()) != 0) {
        *error = WriteProblem(staged.path, errno);
        ::unlink(from.constData());
        return false;
    }
    return true;
}

void DiscardStagedFile(const StagedFile& staged) {
    ::unlink(QFile::encodeName(staged.temporary).constData());
}

bool FlushDirectories(const QStringList& directories, QString* error) {
    for (const QString& directory : directories) {
        const int fd =
            ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // syncfs writes out the files' contents; fsync the directory's own entries.
        const bool flushed = fd >= 0 && ::syncfs(fd) == 0 && ::fsync(fd) == 0;
        const int code = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        if (!flushed) {
            *error = QCoreApplication::translate("grass-tile",
                                                 "Could not flush the files written in \"%1\" to "
                                                 "the disk: %2")
                         .arg(directory, SystemReason(code));
            return false;
        }
    }
    return true;
}

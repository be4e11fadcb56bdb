// SPDX-License-Identifier: MIT
#include "tile/staged_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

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

/// Writes all of `data` to `fd`, however many writes it takes.
bool WriteAll(int fd, const char* data, qsizetype size) {
    for (qsizetype done = 0; done < size;) {
        const ssize_t written = ::write(fd, data + done, static_cast<std::size_t>(size - done));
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

/// How many bytes from `at` make one valid UTF-8 character; 0 when they do not.
int Utf8Length(const QByteArray& bytes, qsizetype at) {
    const auto byte = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        return 1;
    }
    int length = 0;
    unsigned char low = 0x80;  // the range of the byte after the lead
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (at + length > bytes.size() || byte(at + 1) < low || byte(at + 1) > high) {
        return 0;
    }
    for (int i = 2; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

constexpr char16_t kFirstEscape = 0xDC80;  // stands for the byte 0x80
constexpr char16_t kLastEscape = 0xDCFF;

bool IsEscapedByte(const QString& name, qsizetype i) {
    const char16_t unit = name[i].unicode();
    return unit >= kFirstEscape && unit <= kLastEscape &&
           (i == 0 || !name[i - 1].isHighSurrogate());
}

/// The temporary name beside `path` for mkostemp: ".NAME.XXXXXX", NAME cut short where the whole
/// would be longer than a name may be, so that every name the file system takes can be written.
QByteArray TemporaryPattern(const QString& path) {
    const QFileInfo info(path);
    const QByteArray suffix = ".XXXXXX";
    QByteArray name = SystemName(info.fileName());
    if (name.size() <= NAME_MAX && 1 + name.size() + suffix.size() > NAME_MAX) {
        name.truncate(NAME_MAX - 1 - suffix.size());
    }
    return SystemName(info.path()) + "/." + name + suffix;
}

/// The staged files that exist now, so that a signal can remove them. Creating a staged file and
/// noting it are one step under the mutex; once a signal has taken the mutex, it keeps it until
/// the process is gone, so no staged file is created after the clean-up.
struct LiveTemporaries {
    std::mutex mutex;
    std::set<QByteArray> names;
};

LiveTemporaries& Live() {
    static auto* live = new LiveTemporaries;  // never destroyed: the signal thread outlives main
    return *live;
}

void Forget(const QByteArray& temporary) {
    LiveTemporaries& live = Live();
    const std::lock_guard lock(live.mutex);
    live.names.erase(temporary);
}

/// Creates the temporary file for `path` and notes it; the descriptor, or -1 with errno set.
int CreateTemporary(const QString& path, QByteArray* name) {
    *name = TemporaryPattern(path);
    LiveTemporaries& live = Live();
    const std::lock_guard lock(live.mutex);
    const int fd = mkostemp(name->data(), O_CLOEXEC);
    if (fd >= 0) {
        live.names.insert(*name);
    }
    return fd;
}

/// Waits for one of `watched`, removes the staged files and dies of the signal.
[[noreturn]] void RemoveStagedFilesOnSignal(sigset_t watched) {
    int signal = 0;
    while (sigwait(&watched, &signal) != 0) {
    }
    LiveTemporaries& live = Live();
    live.mutex.lock();  // kept: see LiveTemporaries
    for (const QByteArray& name : live.names) {
        ::unlink(name.constData());
    }
    std::signal(signal, SIG_DFL);
    pthread_sigmask(SIG_UNBLOCK, &watched, nullptr);
    raise(signal);
    _exit(128 + signal);
}

int SystemFlush(const QByteArray& directory) {
    const int fd = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    // syncfs writes out the files' contents; fsync the directory's own entries.
    const int code = ::syncfs(fd) == 0 && ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return code;
}

DirectoryFlush& CurrentFlush() {
    static DirectoryFlush flush = SystemFlush;
    return flush;
}

}  // namespace

QByteArray SystemName(const QString& name) {
    QByteArray bytes;
    qsizetype start = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (IsEscapedByte(name, i)) {
            bytes += QStringView(name).mid(start, i - start).toUtf8();
            bytes += static_cast<char>(name[i].unicode() - kFirstEscape + 0x80);
            start = i + 1;
        }
    }
    return bytes + QStringView(name).mid(start).toUtf8();
}

QString NameFromSystem(const QByteArray& bytes) {
    QString name;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = Utf8Length(bytes, i);
        if (length == 0) {
            name += QChar(
                static_cast<char16_t>(kFirstEscape - 0x80 + static_cast<unsigned char>(bytes[i])));
            ++i;
        } else {
            name += QString::fromUtf8(bytes.constData() + i, length);
            i += length;
        }
    }
    return name;
}

QString DirectoryOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

bool StageFile(const QString& path, const QByteArray& bytes, StagedFile* staged, QString* error) {
    return StageFile(
        path, [&bytes](const ByteWriter& write) { return write(bytes.constData(), bytes.size()); },
        staged, error);
}

bool StageFile(const QString& path, const FileContents& contents, StagedFile* staged,
               QString* error) {
    QByteArray name;
    const int fd = CreateTemporary(path, &name);
    if (fd < 0) {
        *error = CreateProblem(path, errno);
        return false;
    }
    const ByteWriter write = [fd](const char* data, qsizetype size) {
        return WriteAll(fd, data, size);
    };
    const bool written = fchmod(fd, NewFileMode()) == 0 && contents(write);
    const int writeCode = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        *error = WriteProblem(path, written ? errno : writeCode);
        DiscardStagedFile({path, name});
        return false;
    }
    *staged = {path, name};
    return true;
}

bool CommitStagedFile(const StagedFile& staged, QString* error) {
    if (::rename(staged.temporary.constData(), SystemName(staged.path).constData()) != 0) {
        *error = WriteProblem(staged.path, errno);
        DiscardStagedFile(staged);
        return false;
    }
    Forget(staged.temporary);
    return true;
}

void DiscardStagedFile(const StagedFile& staged) {
    ::unlink(staged.temporary.constData());
    Forget(staged.temporary);
}

void RemoveStagedFilesOnInterrupt() {
    sigset_t watched;
    sigemptyset(&watched);
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction current = {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
            sigaddset(&watched, signal);
        }
    }
    if (sigisemptyset(&watched) != 0) {
        return;
    }
    pthread_sigmask(SIG_BLOCK, &watched, nullptr);
    std::thread(RemoveStagedFilesOnSignal, watched).detach();
}

DirectoryFlush ReplaceDirectoryFlush(DirectoryFlush flush) {
    DirectoryFlush previous = std::move(CurrentFlush());
    CurrentFlush() = std::move(flush);
    return previous;
}

bool FlushDirectories(const QStringList& directories, QString* error) {
    for (const QString& directory : directories) {
        const int code = CurrentFlush()(SystemName(directory));
        if (code != 0) {
            *error = QCoreApplication::translate("grass-tile",
                                                 "Could not flush the files written in \"%1\" to "
                                                 "the disk: %2")
                         .arg(directory, SystemReason(code));
            return false;
        }
    }
    return true;
}

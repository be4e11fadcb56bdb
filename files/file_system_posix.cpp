// SPDX-License-Identifier: MIT
// The file system calls on Linux and other POSIX systems.
#include "files/file_system.h"

#include "files/system_name.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

namespace file_system {

namespace {

/// The permissions a file created by this process gets: 0666 less the umask. The umask is read
/// from /proc rather than through umask(), which would change it for every thread meanwhile.
mode_t UsualFileMode() {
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

mode_t ModeFor(const QByteArray& path, NewFileMode mode) {
    struct stat existing = {};
    if (mode == NewFileMode::KeepExisting && ::stat(path.constData(), &existing) == 0) {
        return existing.st_mode & 0777;
    }
    return UsualFileMode();
}

/// The name for mkostemp beside `path`: ".NAME.XXXXXX", NAME cut short where the whole would be
/// longer than a name may be, so that every name the file system takes can be written.
QByteArray TemporaryPattern(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray directory = slash < 0 ? QByteArray("./") : path.left(slash + 1);
    const QByteArray suffix = ".XXXXXX";
    QByteArray name = path.mid(slash + 1);
    if (name.size() <= NAME_MAX && 1 + name.size() + suffix.size() > NAME_MAX) {
        name.truncate(NAME_MAX - 1 - suffix.size());
    }
    return directory + "." + name + suffix;
}

/// The temporaries that exist now, so that a signal can remove them. Creating one and noting it
/// are one step under the mutex; once a signal has taken the mutex, it keeps it until the process
/// is gone, so no temporary is created after the clean-up.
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

/// Waits for one of `watched`, removes the temporaries and dies of the signal.
[[noreturn]] void RemoveTemporariesOnSignal(sigset_t watched) {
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

int ErrorOr(int result) {
    return result == 0 ? 0 : errno;
}

}  // namespace

int InputOutputError() {
    return EIO;
}

Problem ProblemOf(int code) {
    switch (code) {
        case ENOENT:
            return Problem::NoDirectory;
        case ENOTDIR:
            return Problem::NotADirectory;
        case EACCES:
        case EPERM:
        case EROFS:
            return Problem::CannotWriteHere;
        default:
            return Problem::Other;
    }
}

QString Reason(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

QStringList ProgramArguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << NameFromSystem(QByteArray(argv[i]));
    }
    return arguments;
}

QString AbsoluteName(const QString& name, const QString& currentFolder) {
    if (name.startsWith(u'/') || name.startsWith(u':')) {
        return QFileInfo(name).absoluteFilePath();
    }
    return QFileInfo(currentFolder + u'/' + name).absoluteFilePath();
}

QString NameProblem(const QString&) {
    return {};  // every byte but '/' and NUL, which cannot reach here, is a name's own
}

int CreateTemporaryBeside(const QByteArray& path, NewFileMode mode, QByteArray* temporary,
                          Handle* file) {
    *temporary = TemporaryPattern(path);
    const mode_t permissions = ModeFor(path, mode);
    LiveTemporaries& live = Live();
    const std::lock_guard lock(live.mutex);
    const int fd = mkostemp(temporary->data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    live.names.insert(*temporary);
    *file = fd;
    if (fchmod(fd, permissions) != 0) {
        const int code = errno;
        ::close(fd);
        ::unlink(temporary->constData());
        live.names.erase(*temporary);
        return code;
    }
    return 0;
}

int WriteAll(Handle file, const char* data, qsizetype size) {
    const int fd = static_cast<int>(file);
    for (qsizetype done = 0; done < size;) {
        const ssize_t written = ::write(fd, data + done, static_cast<std::size_t>(size - done));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return errno;
        }
        if (written == 0) {
            return EIO;
        }
        done += written;
    }
    return 0;
}

int FlushFileData(Handle file) {
    return ErrorOr(::fdatasync(static_cast<int>(file)));
}

bool DirectoryFlushWritesFiles() {
    return true;  // syncfs
}

int Close(Handle file) {
    return ErrorOr(::close(static_cast<int>(file)));
}

int RenameOver(const QByteArray& from, const QByteArray& to) {
    const int code = ErrorOr(::rename(from.constData(), to.constData()));
    if (code == 0) {
        Forget(from);
    }
    return code;
}

void Remove(const QByteArray& name) {
    ::unlink(name.constData());
    Forget(name);
}

int FlushDirectory(const QByteArray& directory) {
    const int fd = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    // syncfs writes out the files' contents; fsync the directory's own entries.
    const int code = ::syncfs(fd) == 0 && ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return code;
}

int LockDirectory(const QByteArray& directory, Handle* lock) {
    const int fd = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int result = ::flock(fd, LOCK_EX);
    while (result != 0 && errno == EINTR) {
        result = ::flock(fd, LOCK_EX);
    }
    if (result != 0) {
        const int code = errno;
        ::close(fd);
        return code;
    }
    *lock = fd;
    return 0;
}

void Unlock(Handle lock) {
    ::close(static_cast<int>(lock));  // and with it the lock
}

int WriteStandardOutput(const char* data, qsizetype size) {
    const auto length = static_cast<std::size_t>(size);
    std::clearerr(stdout);
    errno = 0;
    if (std::fwrite(data, 1, length, stdout) != length || std::fflush(stdout) != 0 ||
        std::ferror(stdout) != 0) {
        return errno != 0 ? errno : EIO;
    }
    return 0;
}

int WriteStandardError(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::clearerr(stderr);
    errno = 0;
    if (std::fputs(bytes.constData(), stderr) < 0 || std::fflush(stderr) != 0 ||
        std::ferror(stderr) != 0) {
        return errno != 0 ? errno : EIO;
    }
    return 0;
}

void RemoveTemporariesOnInterrupt() {
    // A reader that has gone (a closed pipe) makes a write fail with EPIPE, reported like any
    // other failed write, rather than killing the process with SIGPIPE in the writing thread,
    // where the thread below would never see it.
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t watched;
    sigemptyset(&watched);
    // SIGHUP comes when the terminal closes, SIGQUIT with Ctrl-\.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction current = {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
            sigaddset(&watched, signal);
        }
    }
    if (sigisemptyset(&watched) != 0) {
        return;
    }
    pthread_sigmask(SIG_BLOCK, &watched, nullptr);
    std::thread(RemoveTemporariesOnSignal, watched).detach();
}

}  // namespace file_system

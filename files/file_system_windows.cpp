// SPDX-License-Identifier: MIT
// The file system calls on Windows. Names come in as UTF-8 (SystemName) and go to the wide
// calls as UTF-16; every code is a Win32 error code, so that Reason and ProblemOf read them.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

#include "files/file_system.h"
#include "files/windows_names.h"

namespace file_system {

namespace {

std::wstring Wide(const QByteArray& name) {
    return QString::fromUtf8(name).toStdWString();
}

HANDLE AsHandle(Handle file) {
    return reinterpret_cast<HANDLE>(file);
}

/// The longest name a directory entry may have, in UTF-16 units.
constexpr qsizetype kLongestName = 255;

/// "DIRECTORY\.NAME.abcdef" beside `path`, six random letters, NAME cut short where the whole
/// would be longer than a name may be, so that every name the file system takes can be written.
QByteArray TemporaryName(const QByteArray& path) {
    const QString whole = QString::fromUtf8(path);
    const qsizetype separator =
        std::max(whole.lastIndexOf(u'/'), std::max(whole.lastIndexOf(u'\\'), whole.indexOf(u':')));
    const QString directory = whole.left(separator + 1);
    QString name = whole.mid(separator + 1);
    QString letters;
    for (int i = 0; i < 6; ++i) {
        letters += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    }
    const qsizetype suffix = 1 + letters.size();
    if (name.size() <= kLongestName && 1 + name.size() + suffix > kLongestName) {
        name.truncate(kLongestName - 1 - suffix);
    }
    return (directory + u'.' + name + u'.' + letters).toUtf8();
}

/// The directory part of `path`, "." when it has none.
std::wstring DirectoryOf(const QByteArray& path) {
    const QString whole = QString::fromUtf8(path);
    const qsizetype separator = std::max(whole.lastIndexOf(u'/'), whole.lastIndexOf(u'\\'));
    if (separator < 0) {
        return whole.endsWith(u':') || whole.indexOf(u':') == 1 ? whole.left(2).toStdWString()
                                                                : std::wstring(L".");
    }
    // Without its separator, which would make a file there read as missing; a root keeps it.
    const bool root = separator == 0 || (separator == 2 && whole[1] == u':');
    return whole.left(root ? separator + 1 : separator).toStdWString();
}

/// ERROR_PATH_NOT_FOUND for a path whose directory is a file reads better as such.
int CreateError(const QByteArray& path) {
    const DWORD code = GetLastError();
    if (code == ERROR_PATH_NOT_FOUND) {
        const DWORD attributes = GetFileAttributesW(DirectoryOf(path).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            return ERROR_DIRECTORY;
        }
    }
    return static_cast<int>(code);
}

/// "An operation is not supported on a directory", which older headers do not name.
constexpr int kErrorDirectoryNotSupported = 336;

/// Renaming over a directory is refused as "access denied"; say what it is.
int RenameError(const QByteArray& to) {
    const DWORD code = GetLastError();
    if (code == ERROR_ACCESS_DENIED) {
        const DWORD attributes = GetFileAttributesW(Wide(to).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return kErrorDirectoryNotSupported;
        }
    }
    return static_cast<int>(code);
}

/// The temporaries that exist now, so that Ctrl-C can remove them. Creating one and noting it
/// are one step under the mutex; once the console handler has taken the mutex, it keeps it until
/// the process is gone, so no temporary is created after the clean-up.
struct LiveTemporaries {
    std::mutex mutex;
    std::set<QByteArray> names;
};

LiveTemporaries& Live() {
    static auto* live = new LiveTemporaries;  // never destroyed: the handler outlives main
    return *live;
}

void Forget(const QByteArray& temporary) {
    LiveTemporaries& live = Live();
    const std::lock_guard lock(live.mutex);
    live.names.erase(temporary);
}

/// Called on a thread of its own for Ctrl-C, Ctrl-Break and the console's closing: removes the
/// temporaries, then lets the next handler (the system's: the process ends) go on.
BOOL WINAPI RemoveTemporariesOnControl(DWORD) {
    LiveTemporaries& live = Live();
    live.mutex.lock();  // kept: see LiveTemporaries
    for (const QByteArray& name : live.names) {
        DeleteFileW(Wide(name).c_str());
    }
    return FALSE;
}

/// A process-wide name for `directory` that every path to it shares: its final path, in upper
/// case (names are compared without case), hashed, since a mutex name takes no backslash.
bool LockName(const QByteArray& directory, std::wstring* name, int* code) {
    const HANDLE handle = CreateFileW(Wide(directory).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        *code = static_cast<int>(GetLastError());
        return false;
    }
    std::wstring final(32768, L'\0');
    const DWORD length =
        GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()), 0);
    *code = length == 0 || length >= final.size() ? static_cast<int>(GetLastError()) : 0;
    CloseHandle(handle);
    if (*code != 0) {
        return false;
    }
    const QByteArray key = QString::fromWCharArray(final.data(), length).toUpper().toUtf8();
    *name = L"Global\\draw-grass-directory-" +
            QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex())
                .toStdWString();
    return true;
}

/// The system's own words for `code`, without a full stop.
QString SystemReason(int code);

}  // namespace

int InputOutputError() {
    return ERROR_WRITE_FAULT;
}

Problem ProblemOf(int code) {
    switch (code) {
        case ERROR_PATH_NOT_FOUND:
        case ERROR_FILE_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
            return Problem::NoDirectory;
        case ERROR_DIRECTORY:
            return Problem::NotADirectory;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_NOT_READY:
            return Problem::CannotWriteHere;
        default:
            return Problem::Other;
    }
}

// The failures a user meets most, in the same words on every system (and not in the words of
// whichever Windows or Wine runs the program); the rest in the system's own.
QString Reason(int code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return QCoreApplication::translate("grass-tile", "No such file or directory");
        case ERROR_DIRECTORY:
            return QCoreApplication::translate("grass-tile", "Not a directory");
        case kErrorDirectoryNotSupported:
            return QCoreApplication::translate("grass-tile", "Is a directory");
        case ERROR_FILENAME_EXCED_RANGE:
            return QCoreApplication::translate("grass-tile", "File name too long");
        case ERROR_ACCESS_DENIED:
            return QCoreApplication::translate("grass-tile", "Permission denied");
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return QCoreApplication::translate("grass-tile", "No space left on device");
        default:
            return SystemReason(code);
    }
}

namespace {

QString SystemReason(int code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString reason = length == 0 ? QStringLiteral("Windows error %1").arg(code)
                                 : QString::fromWCharArray(text, length).trimmed();
    LocalFree(text);
    while (reason.endsWith(u'.')) {
        reason.chop(1);
    }
    return reason;
}

}  // namespace

QStringList ProgramArguments(int, char*[]) {
    return QCoreApplication::arguments();  // from the UTF-16 command line, not the code page's
}

QString AbsoluteName(const QString& name, const QString&) {
    return QFileInfo(name).absoluteFilePath();
}

QString NameProblem(const QString& path) {
    return WindowsNameProblem(path);
}

// Windows keeps no Unix permissions: a new file takes the access rules of its directory, which
// is what KeepExisting comes to there as well.
int CreateTemporaryBeside(const QByteArray& path, NewFileMode, QByteArray* temporary,
                          Handle* file) {
    const QString whole = QString::fromUtf8(path);
    const qsizetype separator = std::max(whole.lastIndexOf(u'/'), whole.lastIndexOf(u'\\'));
    if (whole.size() - separator - 1 > kLongestName) {
        return ERROR_FILENAME_EXCED_RANGE;  // Wine would say the directory is missing
    }
    LiveTemporaries& live = Live();
    const std::lock_guard lock(live.mutex);
    for (;;) {
        *temporary = TemporaryName(path);
        // Delete sharing, so that Ctrl-C's clean-up can remove a temporary that a worker is
        // still writing: it goes once the process's handle to it is closed, as the process ends.
        const HANDLE handle = CreateFileW(Wide(*temporary).c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            live.names.insert(*temporary);
            *file = reinterpret_cast<Handle>(handle);
            return 0;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) {
            return CreateError(path);
        }
    }
}

int WriteAll(Handle file, const char* data, qsizetype size) {
    for (qsizetype done = 0; done < size;) {
        const auto piece = static_cast<DWORD>(std::min<qsizetype>(size - done, 1 << 30));
        DWORD written = 0;
        if (!WriteFile(AsHandle(file), data + done, piece, &written, nullptr)) {
            return static_cast<int>(GetLastError());
        }
        if (written == 0) {
            return ERROR_WRITE_FAULT;
        }
        done += written;
    }
    return 0;
}

int FlushFileData(Handle file) {
    return FlushFileBuffers(AsHandle(file)) ? 0 : static_cast<int>(GetLastError());
}

bool DirectoryFlushWritesFiles() {
    return false;
}

int Close(Handle file) {
    return CloseHandle(AsHandle(file)) ? 0 : static_cast<int>(GetLastError());
}

int RenameOver(const QByteArray& from, const QByteArray& to) {
    if (!MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return RenameError(to);
    }
    Forget(from);
    return 0;
}

void Remove(const QByteArray& name) {
    DeleteFileW(Wide(name).c_str());
    Forget(name);
}

// Windows has no flush of a directory's entries that a program without administrator rights
// may call. The guarantee is the file's: each staged file's FlushFileBuffers before its rename
// (DirectoryFlushWritesFiles is false, so the writer makes it), and the rename's
// MOVEFILE_WRITE_THROUGH, which returns only once the new entry is on the disk. So here the
// directory is only opened, as on other systems, so that a directory gone meanwhile is told.
int FlushDirectory(const QByteArray& directory) {
    const HANDLE handle = CreateFileW(Wide(directory).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return static_cast<int>(GetLastError());
    }
    CloseHandle(handle);
    return 0;
}

// A named mutex for the directory rather than a lock on a file: it leaves nothing in the
// directory, and it is released when its process ends, however it ends.
int LockDirectory(const QByteArray& directory, Handle* lock) {
    std::wstring name;
    int code = 0;
    if (!LockName(directory, &name, &code)) {
        return code;
    }
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (mutex == nullptr) {
        return static_cast<int>(GetLastError());
    }
    const DWORD waited = WaitForSingleObject(mutex, INFINITE);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {  // abandoned: its holder died
        code = static_cast<int>(GetLastError());
        CloseHandle(mutex);
        return code;
    }
    *lock = reinterpret_cast<Handle>(mutex);
    return 0;
}

void Unlock(Handle lock) {
    ReleaseMutex(AsHandle(lock));
    CloseHandle(AsHandle(lock));
}

int WriteStandardOutput(const char* data, qsizetype size) {
    // In text mode the C library would write each 0x0A of a picture as 0x0D 0x0A.
    static const bool binary = _setmode(_fileno(stdout), _O_BINARY) != -1;
    Q_UNUSED(binary);
    const auto length = static_cast<std::size_t>(size);
    std::clearerr(stdout);
    _doserrno = 0;
    if (std::fwrite(data, 1, length, stdout) != length || std::fflush(stdout) != 0 ||
        std::ferror(stdout) != 0) {
        return _doserrno != 0 ? static_cast<int>(_doserrno) : ERROR_WRITE_FAULT;
    }
    return 0;
}

// A console takes UTF-16 as it is; a pipe or a file gets UTF-8, whatever the code page.
int WriteStandardError(const QString& text) {
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode)) {
        const std::wstring wide = text.toStdWString();
        DWORD written = 0;
        return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written,
                             nullptr)
                   ? 0
                   : static_cast<int>(GetLastError());
    }
    const QByteArray bytes = text.toUtf8();
    std::clearerr(stderr);
    _doserrno = 0;
    if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr) !=
            static_cast<std::size_t>(bytes.size()) ||
        std::fflush(stderr) != 0 || std::ferror(stderr) != 0) {
        return _doserrno != 0 ? static_cast<int>(_doserrno) : ERROR_WRITE_FAULT;
    }
    return 0;
}

void RemoveTemporariesOnInterrupt() {
    SetConsoleCtrlHandler(RemoveTemporariesOnControl, TRUE);
}

}  // namespace file_system

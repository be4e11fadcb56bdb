// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The system calls that writing files takes, and nothing else: one source file for each system
// (file_system_posix.cpp, file_system_windows.cpp), the rest of files/ shared. Names are in the
// system's bytes (SystemName). A call that can fail returns 0, or the system's code for what went
// wrong.
namespace file_system {

/// An open file or directory: a descriptor, or a handle where the system has those.
using Handle = qintptr;

/// The permissions a new file gets.
enum class NewFileMode {
    Usual,         // as any file this process creates: 0666 less the umask
    KeepExisting,  // those of the file it replaces, when there is one
};

/// What a failure's code means to the user, where the wording depends on it.
enum class Problem {
    NoDirectory,      // the directory named does not exist
    NotADirectory,    // a part of the path is a file
    CannotWriteHere,  // the directory or the file system refuses the new file
    Other,
};

Problem ProblemOf(int code);

/// The system's code for an input or output error: what a write that failed without a code of
/// its own reports.
int InputOutputError();

/// The system's own words for `code`, without a full stop.
QString Reason(int code);

/// The program's arguments as given, names byte for byte: on POSIX each byte that is not UTF-8
/// kept as NameFromSystem keeps it; on Windows from the UTF-16 command line (the QCoreApplication
/// must exist), since `argv` is in the code page, which holds few characters.
QStringList ProgramArguments(int argc, char* argv[]);

/// Why this system would refuse `path` or write it under another name, as one sentence for
/// the user; empty when it takes the name as it is.
QString NameProblem(const QString& path);

/// The name by which QFileInfo::absoluteFilePath knows `name`, with the current folder looked up
/// once by the caller for all the names it compares. On POSIX Qt joins a relative name to the
/// current folder and cleans the whole: joined here first, it needs no lookup of its own; a name
/// that starts with ':' is a resource's. Windows has drives of its own, and Qt reads them alone.
QString AbsoluteName(const QString& name, const QString& currentFolder);

/// Creates a new file beside `path`, in its directory, under a name no other file has, and notes
/// it, so that RemoveTemporariesOnInterrupt can remove it. Its name goes to `temporary`.
int CreateTemporaryBeside(const QByteArray& path, NewFileMode mode, QByteArray* temporary,
                          Handle* file);

/// Writes all of `data`, however many writes it takes.
int WriteAll(Handle file, const char* data, qsizetype size);

/// Writes the file's contents out to the disk.
int FlushFileData(Handle file);

/// Whether FlushDirectory writes out the contents of the files renamed into the directory too;
/// where it does not, each file is flushed before its rename instead.
bool DirectoryFlushWritesFiles();

int Close(Handle file);

/// Renames the temporary `from` to `to`, replacing any file there in one step, and forgets it.
int RenameOver(const QByteArray& from, const QByteArray& to);

/// Removes the temporary `name` and forgets it.
void Remove(const QByteArray& name);

/// Writes out to the disk the file system that holds `directory` and the directory's entries.
int FlushDirectory(const QByteArray& directory);

/// Waits for an exclusive lock on `directory`, held until Unlock(lock).
int LockDirectory(const QByteArray& directory, Handle* lock);

void Unlock(Handle lock);

/// Writes `data` to standard output, unchanged, and flushes it there.
int WriteStandardOutput(const char* data, qsizetype size);

/// Writes `text` to standard error, in the form its reader takes (a Windows console: UTF-16),
/// and flushes it there.
int WriteStandardError(const QString& text);

/// From here on, SIGINT, SIGTERM, SIGHUP and SIGQUIT (or what the system has for them) remove
/// every temporary that exists before the process dies of them as usual, and SIGPIPE is ignored,
/// so that a write to a reader that has gone fails like any other. Call it before any other
/// thread starts.
void RemoveTemporariesOnInterrupt();

}  // namespace file_system

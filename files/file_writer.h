// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "files/file_system.h"

// The one way this program writes a file: in full under a temporary name beside it (same
// directory, so that the rename is atomic), then renamed into place. Until then nothing stands
// under the final name that was not there before, and a failure leaves nothing behind.

/// When the written files are flushed to the disk.
enum class FlushPolicy {
    None,  // not here: the caller flushes later, FlushDirectories once for a whole batch
    // Each file's contents before its rename, a failure ignored (a file system that has no
    // flush): what QSaveFile's commit does, and so what the window's save has always done.
    FileBeforeRename,
    DirectoriesAfterRenames,  // each directory once, after the last rename
};

/// A step that failed, for the caller's own words.
struct WriteFailure {
    enum class Step { Create, Write, Rename };
    Step step;
    QString path;  // the final name
    int code;      // the system's
};

using FailureWording = std::function<QString(const WriteFailure& failure)>;

/// grass-tile's words for a failed write: "Could not write …", naming the directory where the
/// file could not be created.
QString GrassTileWording(const WriteFailure& failure);

struct WritePolicy {
    FlushPolicy flush = FlushPolicy::DirectoriesAfterRenames;
    file_system::NewFileMode mode = file_system::NewFileMode::Usual;
    FailureWording wording = GrassTileWording;
};

/// A file written in full under its temporary name, waiting to be renamed into place.
struct StagedFile {
    QString path;          // the final name
    QByteArray temporary;  // the name it is written under, as the system takes it
};

/// Asked now and then by a long write whether to go on; false stops it, and what it staged is
/// removed. An empty one always goes on.
using GoOn = std::function<bool()>;

/// The message of a write that stopped because its GoOn asked it to: nothing was replaced.
QString StoppedWriteText();

/// Writes `size` bytes to the file being staged; false when they could not be.
using ByteWriter = std::function<bool(const char* data, qsizetype size)>;

/// Produces a file's bytes through `write`, in as many pieces as it likes; false when a write
/// failed.
using FileContents = std::function<bool(const ByteWriter& write)>;

/// Writes `bytes` to a new temporary file beside `path`. On failure nothing is left behind and
/// `error` says why, in the policy's words. The temporary's name is a dot, the file's name and
/// six letters, the name shortened where that would be longer than the file system allows.
bool StageFile(const QString& path, const QByteArray& bytes, const WritePolicy& policy,
               StagedFile* staged, QString* error);

/// The same, with the bytes produced piece by piece, so that no copy of the file is kept.
bool StageFile(const QString& path, const FileContents& contents, const WritePolicy& policy,
               StagedFile* staged, QString* error);

/// Renames a staged file into place, replacing any file of that name. On failure the temporary
/// file is removed and `error` says why, in the policy's words.
bool CommitStagedFile(const StagedFile& staged, const WritePolicy& policy, QString* error);

/// Removes a staged file that will not be committed.
void DiscardStagedFile(const StagedFile& staged);

/// Writes one file: staged, renamed into place, flushed as `policy` says. `goOn` is asked as each
/// piece of the file is written and once it is staged, before its rename: when it says no, the
/// staged file is removed and nothing is replaced.
bool WriteFile(const QString& path, const QByteArray& bytes, const WritePolicy& policy,
               QString* error, const GoOn& goOn = {});

/// The same, with the bytes produced piece by piece, so that no copy of the file is kept.
bool WriteFile(const QString& path, const FileContents& contents, const WritePolicy& policy,
               QString* error, const GoOn& goOn = {});

/// Files that belong together (a sheet, its tileset, a map of it), written as a set: every one
/// in full under a temporary name first, then renamed into place in the order they were added.
/// A failure before the renames replaces nothing; a failure between them says which files were
/// already replaced. The renames hold a lock on the set's directories, so that two runs writing
/// the same set at once leave one whole set, the one that renamed last.
class FileSet {
  public:
    explicit FileSet(WritePolicy policy = {}) : policy_(std::move(policy)) {}

    void Add(const QString& path, QByteArray bytes);

    /// A file whose bytes `contents` produces while it is staged, so that the set holds no copy
    /// of them (a sheet written straight from its pixels).
    void Add(const QString& path, FileContents contents);

    /// Writes the set and flushes it as the policy says. `goOn` is asked as each piece of a file
    /// is written and after each file is staged: once every file is staged and it still says
    /// yes, the renames begin.
    bool Write(QString* error, const GoOn& goOn = {}) const;

  private:
    struct File {
        QString path;
        FileContents contents;
    };
    WritePolicy policy_;
    std::vector<File> files_;
};

/// The directory that holds `path`, absolute: where its staged file goes and what is flushed.
QString StagingDirectory(const QString& path);

/// Flushes each of `directories` once; a batch of files is reported written only after this.
bool FlushDirectories(const QStringList& directories, QString* error);

/// Flushes to the disk the file system that holds `directory` and the directory's own entries;
/// 0, or the system's code for what failed.
using DirectoryFlush = std::function<int(const QByteArray& directory)>;

/// Flushes the contents of the staged file `temporary`, open as `file`; 0, or the system's code.
using FileFlush = std::function<int(file_system::Handle file, const QByteArray& temporary)>;

/// Writes the bytes of a staged file, open as `file`; 0, or the system's code.
using FileWrite = std::function<int(file_system::Handle file, const char* data, qsizetype size)>;

/// Make `flush` the one that FlushDirectories (or a file's staging) calls, and return the one
/// it replaces: a test puts a recorder in its place to see what is flushed, and when. Where the
/// system's directory flush does not write the files' contents (Windows), the policies None and
/// DirectoriesAfterRenames flush each file before its rename as well, its failure reported.
DirectoryFlush ReplaceDirectoryFlush(DirectoryFlush flush);
FileFlush ReplaceFileFlush(FileFlush flush);

/// The same for the writes of a staged file: a test puts a full disk in their place.
FileWrite ReplaceFileWrite(FileWrite write);

/// Writes `bytes` to standard output, in binary, and flushes them there; on failure `error` is
/// the system's reason, for the caller to say what could not be written.
bool WriteStandardOutput(const QByteArray& bytes, QString* error);

/// Writes `text` to standard error and flushes it there: as UTF-16 to a Windows console, which
/// would show UTF-8 as other characters, and in the system's encoding elsewhere.
bool WriteStandardError(const QString& text, QString* error);

/// From here on, SIGINT, SIGTERM, SIGHUP and SIGQUIT remove every staged file before the process
/// dies of them as usual. A signal that the process was started ignoring stays ignored. Call it
/// before any other thread starts: the signals are taken by a thread of their own, blocked in all
/// others. SIGPIPE, which goes to the thread that wrote, is ignored: a write to a closed pipe
/// fails with its reason, as a full disk does.
void RemoveStagedFilesOnInterrupt();

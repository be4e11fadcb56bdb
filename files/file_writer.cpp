// SPDX-License-Identifier: MIT
#include "files/file_writer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cerrno>
#include <utility>

#include "files/system_name.h"

namespace {

// Writes a file in two steps: StageFile creates a temporary beside the target, fills it, flushes
// it where needed and closes it, and CommitStagedFile then renames it over the target. WriteFile
// runs both for one path, while FileSet::Write stages its whole list before the first rename and
// holds directory locks across the renames. A directory flush, where the policy asks for one,
// comes last. The write and flush calls go through three process-wide function slots that the
// Replace functions swap. Failures travel as integer system codes, 0 meaning success, until they
// are turned into text for `error`.
DirectoryFlush& CurrentDirectoryFlush() {
    static DirectoryFlush flush = file_system::FlushDirectory;
    return flush;
}

// Returned by reference so that ReplaceFileWrite can swap the stored function; as a local static
// it exists from the first call on, whichever caller comes first.
FileWrite& CurrentFileWrite() {
    static FileWrite write = file_system::WriteAll;
    return write;
}

FileFlush& CurrentFileFlush() {
    // The default needs only the open handle; the name is in the signature for a replacement that
    // wants to know which temporary is flushed.
    static FileFlush flush = [](file_system::Handle file, const QByteArray&) {
        return file_system::FlushFileData(file);
    };
    return flush;
}

/// Whether `goOn` asks a write to stop.
bool Stopped(const GoOn& goOn) {
    // An empty `goOn` is tested first, because calling an empty std::function throws.
    return goOn && !goOn();
}

/// `contents` whose writes fail once `goOn` asks to stop, so that a long file stops being staged
/// at its next piece.
FileContents StoppedBy(const GoOn& goOn, const FileContents& contents) {
    if (!goOn) {
        return contents;
    }
    // Both arguments are held by reference, so the result must not outlive them; the callers here
    // use it only within one StageFile call.
    return [&goOn, &contents](const ByteWriter& write) {
        return contents([&goOn, &write](const char* data, qsizetype size) {
            // A no skips `write` altogether, so StageFile sees contents that failed without a
            // write error and reports a general input/output error. WriteFile and FileSet::Write
            // then ask `goOn` again to put the stop message in its place, so it has to keep saying
            // no once it has.
            return goOn() && write(data, size);
        });
    };
}

/// Exclusive locks on directories, held while it lives: two runs that write the same set rename
/// their files one whole set after the other, never mixed.
class DirectoryLocks {
  public:
    DirectoryLocks() = default;
    DirectoryLocks(const DirectoryLocks&) = delete;
    DirectoryLocks& operator=(const DirectoryLocks&) = delete;
    ~DirectoryLocks() {
        for (const file_system::Handle lock : locks_) {
            file_system::Unlock(lock);
        }
    }

    /// Waits for the lock on each of `directories`, taken in their sorted order so that two runs
    /// never wait for each other.
    bool Lock(QStringList directories, QString* error) {
        // Sorts the by-value copy; the caller's list keeps its own order. Sets listing b, a and a,
        // b both lock a first.
        directories.sort();
        for (const QString& directory : directories) {
            file_system::Handle lock = -1;
            const int code = file_system::LockDirectory(SystemName(directory), &lock);
            if (code != 0) {
                *error = QCoreApplication::translate("grass-tile",
                                                     "Could not lock the directory \"%1\" to "
                                                     "write the set there: %2")
                             .arg(directory, file_system::Reason(code));
                return false;
            }
            // Only locks that were obtained are stored. If a later directory fails, the earlier
            // ones stay held until the destructor releases them.
            locks_.push_back(lock);
        }
        return true;
    }

  private:
    std::vector<file_system::Handle> locks_;
};

/// Removes the staged files from `from` on.
void Discard(const std::vector<StagedFile>& staged, std::size_t from) {
    // `from` may equal the size, as after a failed rename of the last file; then nothing is
    // removed.
    for (std::size_t i = from; i < staged.size(); ++i) {
        DiscardStagedFile(staged[i]);
    }
}

/// `error` with the list of the set's files that a failure left replaced.
QString IncompleteSet(const QString& error, const QStringList& replaced) {
    // The reason ends in the system's words, which have no full stop of their own.
    const QString reason = error.endsWith(u'.') ? error : error + u'.';
    return QCoreApplication::translate("grass-tile",
                                       "%1 The set is incomplete: %2 already replaced.")
        .arg(reason, replaced.join(QStringLiteral(", ")));
}

}  // namespace

QString GrassTileWording(const WriteFailure& failure) {
    const QString& path = failure.path;
    const QString reason = file_system::Reason(failure.code);
    if (failure.step == WriteFailure::Step::Create) {
        // The directory is kept as the user spelled it: "out/tile.bmp" gives "out", and a bare
        // "tile.bmp" gives ".".
        const QString directory = QFileInfo(path).path();
        switch (file_system::ProblemOf(failure.code)) {
            case file_system::Problem::NoDirectory:
                return QCoreApplication::translate("grass-tile",
                                                   "Could not write \"%1\": there is no directory "
                                                   "\"%2\"; create it first, or name another one.")
                    .arg(path, directory);
            case file_system::Problem::NotADirectory:
                return QCoreApplication::translate(
                           "grass-tile", "Could not write \"%1\": \"%2\" is not a directory.")
                    .arg(path, directory);
            case file_system::Problem::CannotWriteHere:
                return QCoreApplication::translate("grass-tile",
                                                   "Could not write \"%1\": the directory \"%2\" "
                                                   "cannot be written (%3); name another one.")
                    .arg(path, directory, reason);
            // Leaves the switch for the general sentence below, which failed writes and renames
            // use too.
            case file_system::Problem::Other:
                break;
        }
    }
    // Passing both values to one arg call fills the places in a single pass, so a "%2" inside a
    // file name is not taken for a placeholder.
    return QCoreApplication::translate("grass-tile", "Could not write \"%1\": %2")
        .arg(path, reason);
}

bool StageFile(const QString& path, const QByteArray& bytes, const WritePolicy& policy,
               StagedFile* staged, QString* error) {
    // The whole array goes out as one piece, so a `goOn` wrapped around such contents is asked
    // once, before any byte is written.
    return StageFile(
        path, [&bytes](const ByteWriter& write) { return write(bytes.constData(), bytes.size()); },
        policy, staged, error);
}

bool StageFile(const QString& path, const FileContents& contents, const WritePolicy& policy,
               StagedFile* staged, QString* error) {
    // Checked before anything is created, and reported in its own words rather than through the
    // policy's wording.
    if (const QString problem = file_system::NameProblem(path); !problem.isEmpty()) {
        *error = problem;
        return false;
    }
    QByteArray temporary;
    file_system::Handle file = -1;
    const int createCode =
        file_system::CreateTemporaryBeside(SystemName(path), policy.mode, &temporary, &file);
    if (createCode != 0) {
        *error = policy.wording({WriteFailure::Step::Create, path, createCode});
        return false;
    }
    int writeCode = 0;
    // Each call overwrites `writeCode`, so the contents must stop at the first false; a later
    // successful piece would reset the code to 0.
    const ByteWriter write = [file, &writeCode](const char* data, qsizetype size) {
        writeCode = CurrentFileWrite()(file, data, size);
        return writeCode == 0;
    };
    if (!contents(write) && writeCode == 0) {
        writeCode = file_system::InputOutputError();  // the contents failed on their own
    }
    if (writeCode == 0 && policy.flush == FlushPolicy::FileBeforeRename) {
        CurrentFileFlush()(file, temporary);  // ignored, as QSaveFile does
    }
    // A directory flush to come (this policy's, or the batch's after None) that cannot write
    // the files' contents needs each file flushed here instead.
    if (writeCode == 0 && policy.flush != FlushPolicy::FileBeforeRename &&
        !file_system::DirectoryFlushWritesFiles()) {
        // Unlike the flush above, a failure here is kept and fails the staging, since no later
        // step would write these contents to the disk.
        writeCode = CurrentFileFlush()(file, temporary);
    }
    // Closed on success and failure alike, and before the temporary is removed or renamed. A close
    // can report a write error that was delayed until then, so its code counts too, but an earlier
    // write error takes precedence in the message.
    const int closeCode = file_system::Close(file);
    if (writeCode != 0 || closeCode != 0) {
        *error = policy.wording(
            {WriteFailure::Step::Write, path, writeCode != 0 ? writeCode : closeCode});
        file_system::Remove(temporary);
        return false;
    }
    *staged = {path, temporary};
    return true;
}

bool CommitStagedFile(const StagedFile& staged, const WritePolicy& policy, QString* error) {
    // The temporary's name is already in system bytes; only the final name needs converting.
    const int code = file_system::RenameOver(staged.temporary, SystemName(staged.path));
    if (code != 0) {
        *error = policy.wording({WriteFailure::Step::Rename, staged.path, code});
        DiscardStagedFile(staged);
        return false;
    }
    return true;
}

void DiscardStagedFile(const StagedFile& staged) {
    file_system::Remove(staged.temporary);
}

bool WriteFile(const QString& path, const QByteArray& bytes, const WritePolicy& policy,
               QString* error, const GoOn& goOn) {
    return WriteFile(
        path, [&bytes](const ByteWriter& write) { return write(bytes.constData(), bytes.size()); },
        policy, error, goOn);
}

bool WriteFile(const QString& path, const FileContents& contents, const WritePolicy& policy,
               QString* error, const GoOn& goOn) {
    StagedFile staged;
    if (!StageFile(path, StoppedBy(goOn, contents), policy, &staged, error)) {
        // Asked after any staging failure, so a stop replaces whatever message StageFile left. The
        // temporary is already gone by then.
        if (Stopped(goOn)) {
            *error = StoppedWriteText();
        }
        return false;
    }
    // Catches a stop that came after the last piece; beyond this point the rename goes ahead
    // without asking again.
    if (Stopped(goOn)) {
        DiscardStagedFile(staged);
        *error = StoppedWriteText();
        return false;
    }
    if (!CommitStagedFile(staged, policy, error)) {
        return false;
    }
    // The other policies succeed here without a directory flush. When this flush fails the result
    // is false although the new file already stands under its final name.
    return policy.flush != FlushPolicy::DirectoriesAfterRenames ||
           FlushDirectories({StagingDirectory(path)}, error);
}

void FileSet::Add(const QString& path, QByteArray bytes) {
    // The closure owns the bytes, because it runs in Write, long after this call has returned.
    Add(path, [bytes = std::move(bytes)](const ByteWriter& write) {
        return write(bytes.constData(), bytes.size());
    });
}

void FileSet::Add(const QString& path, FileContents contents) {
    files_.push_back({path, std::move(contents)});
}

QString StoppedWriteText() {
    // Promises that nothing was replaced, so it may be used only before the first rename.
    return QCoreApplication::translate("grass-tile",
                                       "The write was stopped: no file was replaced.");
}

bool FileSet::Write(QString* error, const GoOn& goOn) const {
    std::vector<StagedFile> staged;
    QStringList directories;
    for (const File& file : files_) {
        StagedFile done;
        if (!StageFile(file.path, StoppedBy(goOn, file.contents), policy_, &done, error)) {
            // StageFile has removed its own temporary on failure, so `staged` holds just the
            // earlier files.
            Discard(staged, 0);
            if (Stopped(goOn)) {
                *error = StoppedWriteText();
            }
            return false;
        }
        staged.push_back(done);
        if (Stopped(goOn)) {
            Discard(staged, 0);
            *error = StoppedWriteText();
            return false;
        }
        // Keeps each directory once, so it is locked and flushed once. The paths are absolute, so
        // with /work as the current directory "out/a.bmp" and "/work/out/b.bmp" share one entry.
        if (!directories.contains(StagingDirectory(file.path))) {
            directories.append(StagingDirectory(file.path));
        }
    }
    // Taken only after staging, so slow encoding does not keep another run waiting. The locks last
    // until the function returns, which includes the directory flush at the end.
    DirectoryLocks locks;
    if (!locks.Lock(directories, error)) {
        Discard(staged, 0);
        return false;
    }
    QStringList replaced;
    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (!CommitStagedFile(staged[i], policy_, error)) {
            // The failed file's temporary was removed by CommitStagedFile, so removal starts one
            // further on. With three files and a failure at i = 1, the third is discarded and the
            // message names the first as replaced.
            Discard(staged, i + 1);
            // If the very first rename fails, nothing was replaced and the plain message stands.
            if (!replaced.isEmpty()) {
                *error = IncompleteSet(*error, replaced);
            }
            return false;
        }
        replaced.append(staged[i].path);
    }
    return policy_.flush != FlushPolicy::DirectoriesAfterRenames ||
           FlushDirectories(directories, error);
}

QString StagingDirectory(const QString& path) {
    return QFileInfo(path).absolutePath();
}

bool FlushDirectories(const QStringList& directories, QString* error) {
    for (const QString& directory : directories) {
        // Stops at the first failure, leaving later directories unflushed; an empty list succeeds.
        const int code = CurrentDirectoryFlush()(SystemName(directory));
        if (code != 0) {
            *error = QCoreApplication::translate("grass-tile",
                                                 "Could not flush the files written in \"%1\" to "
                                                 "the disk: %2")
                         .arg(directory, file_system::Reason(code));
            return false;
        }
    }
    return true;
}

DirectoryFlush ReplaceDirectoryFlush(DirectoryFlush flush) {
    // The slot is shared by the whole process, so a caller that wants the former behaviour back
    // must pass the returned function in again. An empty function would throw at the next flush.
    return std::exchange(CurrentDirectoryFlush(), std::move(flush));
}

FileFlush ReplaceFileFlush(FileFlush flush) {
    return std::exchange(CurrentFileFlush(), std::move(flush));
}

FileWrite ReplaceFileWrite(FileWrite write) {
    return std::exchange(CurrentFileWrite(), std::move(write));
}

bool WriteStandardOutput(const QByteArray& bytes, QString* error) {
    // Goes straight to the file system layer, so a function set by ReplaceFileWrite does not see
    // these bytes.
    const int code = file_system::WriteStandardOutput(bytes.constData(), bytes.size());
    if (code != 0) {
        *error = file_system::Reason(code);
        return false;
    }
    return true;
}

bool WriteStandardError(const QString& text, QString* error) {
    const int code = file_system::WriteStandardError(text);
    if (code != 0) {
        *error = file_system::Reason(code);
        return false;
    }
    return true;
}

void RemoveStagedFilesOnInterrupt() {
    file_system::RemoveTemporariesOnInterrupt();
}

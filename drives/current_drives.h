// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "drives/drive_table.h"

class DriveDirectories;

/// The process's current drive and each drive's remembered directory, without any window.
///
/// The current drive is the listed drive on which the current directory lies (the longest mount
/// point that holds it), and, as drive-letter systems do, each drive remembers the directory
/// that was current on it when another drive was made current (DriveDirectories: on Windows
/// the system's own per-drive directories, so that "D:tile.bmp" names a file there). The main
/// window keeps one for its whole life and hands it to every save dialog, so the memory
/// outlives each dialog.
class CurrentDrives {
    Q_DECLARE_TR_FUNCTIONS(CurrentDrives)

  public:
    /// Over the machine's drives (SystemDriveTable).
    CurrentDrives();
    explicit CurrentDrives(std::shared_ptr<const DriveTable> table);
    CurrentDrives(CurrentDrives&&) noexcept;
    CurrentDrives& operator=(CurrentDrives&&) noexcept;
    ~CurrentDrives();

    QStringList Drives() const;

    /// The process's current directory; when the system can no longer tell it (the directory
    /// has been removed), the last one known here: at the making of this object, after each
    /// move it made and each move it was told of (NoteMove).
    QString CurrentDirectory() const;

    /// The listed drive that holds `path` (absolute): the longest drive name that is `path` or a
    /// parent of it; the first drive (the root) when none is.
    QString DriveOf(const QString& path) const;

    /// The drive of the current directory (CurrentDirectory).
    QString CurrentDrive() const;

    /// A drive's current directory: the current directory for the current drive, the
    /// remembered one for another drive, and the drive's own root (DriveRoot: its name on Linux,
    /// "D:/" for "D:" on Windows) before anything has been remembered for it.
    QString DirectoryOf(const QString& drive) const;

    /// Makes `drive` the current drive: remembers the current directory for the drive being
    /// left, then makes DirectoryOf(drive) the process's current directory (its root, when the
    /// remembered directory has gone). Nothing changes when `drive` is current already. On
    /// failure (also when the drive is not there: DriveIsThere) the current directory stays
    /// where it was and `error` says why, for the user.
    bool MakeCurrent(const QString& drive, QString* error);
    /// The current directory has moved on from `previous`; when that left its drive, the drive
    /// remembers `previous` as its directory.
    void NoteMove(const QString& previous);

    /// What EnterListableDirectory did.
    enum class Entry {
        Stayed,  // the current directory can be listed
        Moved,   // a directory above it became the current one
        Failed,  // no directory can be entered; nothing moved
    };

    /// Makes the current directory one that can be listed. When it cannot be (it has been
    /// removed, or cannot be read), its nearest parent that can be listed and entered becomes
    /// the current directory instead: its drive's root when none can, "/" last. After Moved,
    /// `why` says for the user why the directory was left; after Failed, why none could be
    /// entered.
    Entry EnterListableDirectory(QString* why);

  private:
    /// Whether the current directory can be listed; when not, `error` says why.
    bool CanListCurrentDirectory(QString* error) const;
    /// Keeps the process's current directory as the last one known, when the system tells it.
    void RecordCurrentDirectory();

    std::shared_ptr<const DriveTable> table_;
    std::unique_ptr<DriveDirectories> directories_;
    QString known_;  // the last current directory known
};

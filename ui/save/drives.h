#pragma once

#include <memory>

#include <QHash>
#include <QString>
#include <QStringList>

/// The drives of the save dialog and the process's current drive, without any window.
///
/// Linux has no drive letters. A "drive" here is a mount point a user would pick: the root "/",
/// and removable media and other disks mounted under /media, /run/media or /mnt, or a separate
/// /home; a drive's name is its mount point. The current drive is the listed drive on which the
/// current directory lies (the longest mount point that holds it), and, as drive-letter systems
/// do, each drive remembers the directory that was current on it when another drive was made
/// current. On Windows the drives are the drive letters ("C:/").

/// One line of a mount table such as /proc/self/mounts.
struct MountEntry {
    QString device;
    QString mountPoint;
    QString type;
};

/// The entries of a mount table in the format of /proc/self/mounts ("\040" and the other octal
/// escapes in the fields undone); malformed lines are left out.
QList<MountEntry> ParseMountTable(const QString& text);

/// Whether a mounted file system is one a user would pick as a drive: a real or network file
/// system (not proc, sysfs, tmpfs, cgroup and the like) mounted at /home or under /media,
/// /run/media or /mnt. The root "/" is always a drive and is not decided here.
bool IsUserVolume(const MountEntry& entry);

/// The drive names of a mount table: "/" first, then the user volumes, each once, sorted.
QStringList DrivesOfMountTable(const QList<MountEntry>& entries);

/// Where the drive names come from; tests put in a fixed list.
class DriveTable {
  public:
    virtual ~DriveTable() = default;
    /// The drive names, the first one the root; never empty.
    virtual QStringList Drives() const = 0;
};

/// The machine's drives: /proc/self/mounts on Linux, the drive letters on Windows.
class SystemDriveTable final : public DriveTable {
  public:
    QStringList Drives() const override;
};

/// A fixed list of drive names (directories that stand for drives), for tests.
class FixedDriveTable final : public DriveTable {
  public:
    explicit FixedDriveTable(QStringList drives) : drives_(std::move(drives)) {}
    QStringList Drives() const override { return drives_; }

  private:
    QStringList drives_;
};

/// The process's current drive and each drive's remembered directory. There is one for the
/// process (Process()), since the current drive and directory are the process's own and outlive
/// every dialog.
class CurrentDrives {
  public:
    CurrentDrives();

    /// The process's bookkeeping, over the SystemDriveTable until SetTable gives another.
    static CurrentDrives& Process();

    /// Replaces the drive table (nullptr: the SystemDriveTable) and forgets every remembered
    /// directory.
    void SetTable(std::shared_ptr<const DriveTable> table);

    QStringList Drives() const;

    /// The listed drive that holds `path` (absolute): the longest drive name that is `path` or a
    /// parent of it; the first drive (the root) when none is.
    QString DriveOf(const QString& path) const;

    /// The drive of the process's current directory.
    QString CurrentDrive() const;

    /// A drive's current directory: the process's current directory for the current drive, the
    /// remembered one for another drive, and the drive's own root (its name) before anything
    /// has been remembered for it.
    QString DirectoryOf(const QString& drive) const;

    /// Makes `drive` the current drive: remembers the current directory for the drive being
    /// left, then makes DirectoryOf(drive) the process's current directory (its root, when the
    /// remembered directory has gone). Nothing changes when `drive` is current already. On
    /// failure the current directory stays where it was and `error` says why, for the user.
    bool MakeCurrent(const QString& drive, QString* error);
    /// The current directory has moved on from `previous`; when that left its drive, the drive
    /// remembers `previous` as its directory.
    void NoteMove(const QString& previous);

  private:
    std::shared_ptr<const DriveTable> table_;
    QHash<QString, QString> remembered_;
};

/// Makes `path` the process's current directory when it is a directory that can be listed and
/// entered. On failure nothing changes and `error` says why, for the user.
bool SetCurrentDirectory(const QString& path, QString* error);

/// Why `path` cannot be opened as a directory, or the empty text when it can be listed.
QString DirectoryProblem(const QString& path);

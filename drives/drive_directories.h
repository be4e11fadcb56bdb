// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include <QString>

/// Where each drive keeps its own current directory while another drive is current.
///
/// On Linux this program keeps them itself, for as long as it runs. On Windows the system keeps
/// them, in the process's hidden environment variables "=C:", "=D:" and so on, so that a name
/// such as "D:tile.bmp" resolves against the directory that was left current on D:.
class DriveDirectories {
  public:
    virtual ~DriveDirectories() = default;
    /// The directory kept for `drive`: the one last kept, or the drive's root (DriveRoot) when
    /// none has been.
    virtual QString DirectoryOf(const QString& drive) const = 0;
    /// Keeps `directory` (absolute) as the current directory of `drive`, which is being left.
    virtual void Keep(const QString& drive, const QString& directory) = 0;
};

/// The system's way of keeping them: this program's memory on Linux, the "=X:" variables on
/// Windows.
std::unique_ptr<DriveDirectories> SystemDriveDirectories();

/// The directory that is `drive`'s root: the drive's name itself on Linux (a mount point); on
/// Windows "C:/" for the drive "C:", since "C:" alone names the drive's current directory.
QString DriveRoot(const QString& drive);

/// Whether `drive` can hold files at all. On Windows a drive letter can stand for a removable
/// drive with no medium in it, or for a link to a place that has gone; then `error` says so, for
/// the user. Linux lists only what is mounted, so every listed drive is there.
bool DriveIsThere(const QString& drive, QString* error);

/// How this system compares the names of files: exactly on Linux, ignoring case on Windows.
Qt::CaseSensitivity FileNameCase();

// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

/// Where the drive names of the save dialog come from.
///
/// Linux has no drive letters. A "drive" here is a mount point a user would pick: the root "/",
/// and removable media and other disks mounted under /media, /run/media or /mnt, or a separate
/// /home; a drive's name is its mount point. On Windows the drives are the drive letters as Windows
/// names them ("C:").
class DriveTable {
  public:
    virtual ~DriveTable() = default;
    /// The drive names, the first one the root on Linux, the lowest letter on Windows; never
    /// empty.
    virtual QStringList Drives() const = 0;
};

/// The machine's drives: /proc/self/mounts on Linux, the drive letters on Windows.
class SystemDriveTable final : public DriveTable {
  public:
    QStringList Drives() const override;
};

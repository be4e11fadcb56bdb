// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/// One line of a mount table such as /proc/self/mounts.
struct MountEntry {
    QString device;
    QString mountPoint;
    QString type;
};

/// The entries of a mount table in the format of /proc/self/mounts: the device, the mount point
/// and the type of each line, with their octal escapes of bytes ("\040" for a blank, "\134" for
/// a backslash) undone; a backslash without three octal digits stays as it is. Lines with fewer
/// than three fields are left out.
QList<MountEntry> ParseMountTable(const QString& text);

/// Whether a mounted file system is one a user would pick as a drive: a real or network file
/// system (not proc, sysfs, tmpfs, cgroup and the like) mounted at /home or under /media,
/// /run/media or /mnt. The root "/" is always a drive and is not decided here.
bool IsUserVolume(const MountEntry& entry);

/// The drive names of a mount table: "/" first, then the user volumes, each once, sorted.
QStringList DrivesOfMountTable(const QList<MountEntry>& entries);

// SPDX-License-Identifier: MIT
#include "drives/drive_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "drives/mount_table.h"

// Reads the drives anew on each call, from Qt's list on Windows and from the kernel's mount table
// elsewhere.
QStringList SystemDriveTable::Drives() const {
#ifdef Q_OS_WIN
    QStringList drives;
    for (const QFileInfo& drive : QDir::drives()) {
        drives.append(drive.absolutePath());
    }
    if (drives.isEmpty()) {
        drives.append(QDir::rootPath());
    }
    return drives;
#else
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // The root alone, just as DrivesOfMountTable gives for a table without user volumes.
        return {QStringLiteral("/")};
    }
    return DrivesOfMountTable(ParseMountTable(QString::fromUtf8(mounts.readAll())));
#endif
}

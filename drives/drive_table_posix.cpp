// SPDX-License-Identifier: MIT
#include "drives/drive_table.h"

#include <QFile>

#include "drives/mount_table.h"

// Builds the drive list anew on each call from the process's own mount table, or "/" alone when
// that cannot be opened.
QStringList SystemDriveTable::Drives() const {
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {QStringLiteral("/")};
    }
    return DrivesOfMountTable(ParseMountTable(QString::fromUtf8(mounts.readAll())));
}

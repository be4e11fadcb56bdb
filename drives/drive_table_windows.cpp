// SPDX-License-Identifier: MIT
#include "drives/drive_table.h"

#include <windows.h>

// Turns the system's bit mask of drive letters into names, lowest letter first.
QStringList SystemDriveTable::Drives() const {
    QStringList drives;
    const DWORD letters = GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        // Bit 0 stands for A:, so a mask of 12 gives C: and D:.
        if ((letters & (DWORD{1} << letter)) != 0) {
            drives.append(QChar(u'A' + letter) + QStringLiteral(":"));
        }
    }
    // GetLogicalDrives returns 0 when it fails.
    if (drives.isEmpty()) {
        drives.append(QStringLiteral("C:"));
    }
    return drives;
}

// SPDX-License-Identifier: MIT
#include "drives/mount_table.h"

#include <algorithm>

#include <QDir>
#include <QSet>

namespace {

/// Undoes the octal escapes ("\040" for a blank) of a mount table field.
QString Unescape(const QString& field) {
    QString result;
    result.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == u'\\' && i + 3 < field.size()) {
            const QString digits = field.mid(i + 1, 3);
            bool ok = false;
            const int code = digits.toInt(&ok, 8);
            if (ok && digits.size() == 3 && code >= 0 && code < 256) {
                result += QChar(code);
                i += 3;
                continue;
            }
        }
        result += field[i];
    }
    return result;
}

bool IsUnder(const QString& path, const QString& parent) {
    return path == parent || path.startsWith(parent + u'/');
}

}  // namespace

QList<MountEntry> ParseMountTable(const QString& text) {
    QList<MountEntry> entries;
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.size() < 3) {
            continue;
        }
        entries.append({Unescape(fields[0]), Unescape(fields[1]), fields[2]});
    }
    return entries;
}

bool IsUserVolume(const MountEntry& entry) {
    const QString& point = entry.mountPoint;
    const bool userPlace = point == u"/home" || IsUnder(point, QStringLiteral("/media")) ||
                           IsUnder(point, QStringLiteral("/run/media")) ||
                           IsUnder(point, QStringLiteral("/mnt"));
    if (!userPlace) {
        return false;
    }
    // A disk, a partition or a disk image is mounted from a device path.
    if (entry.device.startsWith(u'/')) {
        static const QSet<QString> kNotVolumes = {QStringLiteral("squashfs"),
                                                  QStringLiteral("tmpfs")};
        return !kNotVolumes.contains(entry.type);
    }
    // Otherwise a network file system, or one that a user-space driver mounts.
    static const QSet<QString> kOtherVolumes = {
        QStringLiteral("nfs"),        QStringLiteral("nfs4"),         QStringLiteral("cifs"),
        QStringLiteral("smb3"),       QStringLiteral("smbfs"),        QStringLiteral("sshfs"),
        QStringLiteral("fuse.sshfs"), QStringLiteral("fuse.rclone"),  QStringLiteral("davfs"),
        QStringLiteral("fuse.davfs"), QStringLiteral("exfat"),        QStringLiteral("fuseblk"),
        QStringLiteral("fuse.exfat"), QStringLiteral("fuse.ntfs-3g"), QStringLiteral("ntfs3")};
    return kOtherVolumes.contains(entry.type);
}

QStringList DrivesOfMountTable(const QList<MountEntry>& entries) {
    QStringList volumes;
    for (const MountEntry& entry : entries) {
        const QString point = QDir::cleanPath(entry.mountPoint);
        if (point != u"/" && IsUserVolume({entry.device, point, entry.type}) &&
            !volumes.contains(point)) {
            volumes.append(point);
        }
    }
    std::sort(volumes.begin(), volumes.end());
    volumes.prepend(QStringLiteral("/"));
    return volumes;
}

// SPDX-License-Identifier: MIT
#include "drives/mount_table.h"

#include <algorithm>

#include <QDir>
#include <QSet>

namespace {

/// Whether `bytes` holds a three-digit octal escape of one byte ("000" to "377") at `at`.
bool IsOctalByte(const QByteArray& bytes, qsizetype at) {
    if (at + 3 > bytes.size() || bytes[at] < '0' || bytes[at] > '3') {
        return false;
    }
    return bytes[at + 1] >= '0' && bytes[at + 1] <= '7' && bytes[at + 2] >= '0' &&
           bytes[at + 2] <= '7';
}

/// Undoes the octal escapes ("\040" for a blank) of a mount table field. The escapes stand for
/// bytes of the name, which is UTF-8 as a whole; anything that is not a backslash and exactly
/// three octal digits is kept as it is.
QString Unescape(const QString& field) {
    const QByteArray bytes = field.toUtf8();
    QByteArray result;
    result.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\\' && IsOctalByte(bytes, i + 1)) {
            result += char(((bytes[i + 1] - '0') << 6) | ((bytes[i + 2] - '0') << 3) |
                           (bytes[i + 3] - '0'));
            i += 3;
        } else {
            result += bytes[i];
        }
    }
    return QString::fromUtf8(result);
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
        entries.append({Unescape(fields[0]), Unescape(fields[1]), Unescape(fields[2])});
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

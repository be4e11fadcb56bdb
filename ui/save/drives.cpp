/*
 * Divides the file system into drives and keeps a current directory for each of them. Away from
 * Windows the drives come from the mount table: its text is parsed, filtered down to user volumes,
 * sorted and put after the root. A path belongs to the drive with the longest root that holds it.
 * The current drive's directory is read from the process itself, while the directories of drives
 * that were left are held in remembered_. Code that moves the process's directory without
 * MakeCurrent has to call NoteMove afterwards with the directory it left, or that drive's place is
 * not remembered.
 */
#include "save/drives.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("CurrentDrives", text);
}

/// Undoes the octal escapes ("\040" for a blank) of a mount table field.
QString Unescape(const QString& field) {
    QString result;
    result.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Three characters must follow the backslash. For "\040" the digits read as octal 40,
        // which is 32, a blank; adding 3 to i, with the loop's own step, passes all four
        // characters.
        if (field[i] == u'\\' && i + 3 < field.size()) {
            const QString digits = field.mid(i + 1, 3);
            bool ok = false;
            const int code = digits.toInt(&ok, 8);
            // Anything that is not an octal number below 256 is copied as it stands: "\777" would
            // be 511, so its backslash is kept as an ordinary character.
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

// The added slash keeps "/mnt2" from counting as under "/mnt".
bool IsUnder(const QString& path, const QString& parent) {
    return path == parent || path.startsWith(parent + u'/');
}

/// `path` made absolute and clean, without a trailing slash except for the root.
QString CleanPath(const QString& path) {
    // A relative path is resolved against the process's current directory, so the result depends
    // on when this is called.
    return QDir::cleanPath(QDir(path).absolutePath());
}

/// Whether the drive `drive` holds `path` (both clean and absolute).
bool DriveHolds(const QString& drive, const QString& path) {
    const QString root = QDir::cleanPath(drive);
    // A root that already ends in a slash needs its own case: adding another would look for "//",
    // which no clean path starts with. The shortened comparison lets "C:" match "C:/".
    if (root.endsWith(u'/')) {  // "/" or "C:/"
        return path.startsWith(root, Qt::CaseInsensitive) ||
               path.compare(root.chopped(1), Qt::CaseInsensitive) == 0;
    }
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    return path.compare(root, cs) == 0 || path.startsWith(root + u'/', cs);
}

}  // namespace

QList<MountEntry> ParseMountTable(const QString& text) {
    QList<MountEntry> entries;
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        // The split comes before the unescaping, because a blank inside a mount point is still
        // written as an escape here and must not end the field. Fields after the third are
        // ignored.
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
    // "/home" counts just as a mount point itself, whereas the other three places also count for
    // mounts below them.
    const bool userPlace = point == u"/home" || IsUnder(point, QStringLiteral("/media")) ||
                           IsUnder(point, QStringLiteral("/run/media")) ||
                           IsUnder(point, QStringLiteral("/mnt"));
    if (!userPlace) {
        return false;
    }
    // A disk, a partition or a disk image is mounted from a device path.
    if (entry.device.startsWith(u'/')) {
        // These types are turned down even when the device field looks like a path.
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
        // Cleaned before the comparisons, so that two spellings of one mount point give one entry.
        const QString point = QDir::cleanPath(entry.mountPoint);
        if (point != u"/" && IsUserVolume({entry.device, point, entry.type}) &&
            !volumes.contains(point)) {
            volumes.append(point);
        }
    }
    // The root was skipped in the loop and goes in after the sort, so it is present exactly once
    // and comes first even for an empty table.
    std::sort(volumes.begin(), volumes.end());
    volumes.prepend(QStringLiteral("/"));
    return volumes;
}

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
        // Without a readable mount table the root is still offered as the one drive.
        return {QStringLiteral("/")};
    }
    return DrivesOfMountTable(ParseMountTable(QString::fromUtf8(mounts.readAll())));
#endif
}

CurrentDrives::CurrentDrives() : table_(std::make_shared<SystemDriveTable>()) {}

// One shared instance, built on the first call. Objects constructed separately have their own
// table and remembered directories.
CurrentDrives& CurrentDrives::Process() {
    static CurrentDrives process;
    return process;
}

// A null table brings the system's own back. The remembered directories go because they are keyed
// by the old table's drive names.
void CurrentDrives::SetTable(std::shared_ptr<const DriveTable> table) {
    table_ = table ? std::move(table) : std::make_shared<SystemDriveTable>();
    remembered_.clear();
}

// The table is asked anew on each call, so volumes mounted meanwhile appear. The result is never
// empty, which DriveOf relies on when it takes the first entry.
QStringList CurrentDrives::Drives() const {
    QStringList drives = table_->Drives();
    if (drives.isEmpty()) {
        drives.append(QDir::rootPath());
    }
    return drives;
}

QString CurrentDrives::DriveOf(const QString& path) const {
    const QString clean = CleanPath(path);
    const QStringList drives = Drives();
    QString best;
    for (const QString& drive : drives) {
        // With "/" and "/mnt/usb", the path "/mnt/usb/a" is held by both; length 8 beats 1, so the
        // volume wins whatever the order of the list.
        if (DriveHolds(drive, clean) && QDir::cleanPath(drive).size() > best.size()) {
            best = drive;
        }
    }
    return best.isEmpty() ? drives.first() : best;
}

QString CurrentDrives::CurrentDrive() const {
    return DriveOf(QDir::currentPath());
}

QString CurrentDrives::DirectoryOf(const QString& drive) const {
    if (drive == CurrentDrive()) {
        return QDir::currentPath();
    }
    // A drive not yet left has no entry, and its own name, which is its root, serves as its
    // directory.
    return remembered_.value(drive, drive);
}

bool CurrentDrives::MakeCurrent(const QString& drive, QString* error) {
    const QString leaving = CurrentDrive();
    // Names are compared exactly, so `drive` has to be spelled as Drives() gives it.
    if (drive == leaving) {
        return true;
    }
    // Taken before the move, since afterwards currentPath() is already the new directory and
    // NoteMove could not tell what was left.
    const QString left = QDir::currentPath();
    const QString target = DirectoryOf(drive);
    QString problem;
    // When the target was the drive's root itself, the fallback is not tried again and the first
    // problem is reported.
    if (!SetCurrentDirectory(target, &problem)) {
        // The remembered directory has gone (or cannot be entered): the drive's root instead.
        if (target == drive || !SetCurrentDirectory(drive, &problem)) {
            *error = Tr("The drive %1 cannot be opened.\n%2")
                         .arg(QDir::toNativeSeparators(drive), problem);
            return false;
        }
    }
    // The current drive's directory is the process's current one from here (DirectoryOf).
    NoteMove(left);
    return true;
}

// Must run after the move. A move within one drive stores nothing, because DirectoryOf reads the
// current drive's directory live.
void CurrentDrives::NoteMove(const QString& previous) {
    const QString left = DriveOf(previous);
    if (left != CurrentDrive()) {
        remembered_.insert(left, previous);
    }
}

// An empty result means that no problem was found. The checks go from existence to kind to
// permission, so the message names the most basic cause.
QString DirectoryProblem(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        return Tr("The directory %1 does not exist.").arg(QDir::toNativeSeparators(path));
    }
    if (!info.isDir()) {
        return Tr("%1 is not a directory.").arg(QDir::toNativeSeparators(path));
    }
    if (!info.isReadable() || !QDir(path).isReadable()) {
        return Tr("The directory %1 cannot be read.").arg(QDir::toNativeSeparators(path));
    }
    return {};
}

bool SetCurrentDirectory(const QString& path, QString* error) {
    const QString problem = DirectoryProblem(path);
    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    // This can still fail after the checks above, for instance where a directory may be read but
    // not entered. Success changes how relative paths resolve in the whole process.
    if (!QDir::setCurrent(path)) {
        *error = Tr("The directory %1 cannot be made the current directory.")
                     .arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

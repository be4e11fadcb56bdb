// SPDX-License-Identifier: MIT
#include "drives/current_drives.h"

#include <QDir>
#include <QFileInfo>

#include "drives/current_directory.h"
#include "drives/drive_directories.h"

namespace {

/// `path` made absolute and clean, without a trailing slash except for the root.
QString CleanPath(const QString& path) {
    return QDir::cleanPath(QDir(path).absolutePath());
}

/// Whether the drive `drive` holds `path` (both clean and absolute).
bool DriveHolds(const QString& drive, const QString& path) {
    const QString root = QDir::cleanPath(drive);
    if (root.endsWith(u'/')) {  // "/" or "C:/"
        return path.startsWith(root, Qt::CaseInsensitive) ||
               path.compare(root.chopped(1), Qt::CaseInsensitive) == 0;
    }
    const Qt::CaseSensitivity cs = FileNameCase();
    return path.compare(root, cs) == 0 || path.startsWith(root + u'/', cs);
}

/// The directories that hold `path` (clean and absolute), nearest first, its root last.
QStringList Parents(const QString& path) {
    QStringList parents;
    QString level = path;
    while (!level.isEmpty() && !QDir(level).isRoot()) {
        const QString up = QFileInfo(level).path();
        if (up == level) {
            break;
        }
        parents.append(up);
        level = up;
    }
    return parents;
}

}  // namespace

CurrentDrives::CurrentDrives() : CurrentDrives(std::make_shared<SystemDriveTable>()) {}

CurrentDrives::CurrentDrives(std::shared_ptr<const DriveTable> table)
    : table_(std::move(table)),
      directories_(SystemDriveDirectories()),
      known_(QDir::currentPath()) {}

CurrentDrives::CurrentDrives(CurrentDrives&&) noexcept = default;
CurrentDrives& CurrentDrives::operator=(CurrentDrives&&) noexcept = default;
CurrentDrives::~CurrentDrives() = default;

QStringList CurrentDrives::Drives() const {
    QStringList drives = table_->Drives();
    if (drives.isEmpty()) {
        drives.append(QDir::rootPath());
    }
    return drives;
}

QString CurrentDrives::CurrentDirectory() const {
    const QString current = QDir::currentPath();
    return current.isEmpty() ? known_ : current;
}

void CurrentDrives::RecordCurrentDirectory() {
    const QString current = QDir::currentPath();
    if (!current.isEmpty()) {
        known_ = current;
    }
}

QString CurrentDrives::DriveOf(const QString& path) const {
    const QString clean = CleanPath(path);
    const QStringList drives = Drives();
    QString best;
    for (const QString& drive : drives) {
        if (DriveHolds(drive, clean) && QDir::cleanPath(drive).size() > best.size()) {
            best = drive;
        }
    }
    return best.isEmpty() ? drives.first() : best;
}

QString CurrentDrives::CurrentDrive() const {
    return DriveOf(CurrentDirectory());
}

QString CurrentDrives::DirectoryOf(const QString& drive) const {
    if (drive == CurrentDrive()) {
        return CurrentDirectory();
    }
    return directories_->DirectoryOf(drive);
}

bool CurrentDrives::MakeCurrent(const QString& drive, QString* error) {
    const QString leaving = CurrentDrive();
    if (drive == leaving) {
        return true;
    }
    QString problem;
    if (!DriveIsThere(drive, &problem)) {
        *error = problem;
        return false;
    }
    const QString left = CurrentDirectory();
    const QString target = DirectoryOf(drive);
    const QString root = DriveRoot(drive);
    if (!SetCurrentDirectory(target, &problem)) {
        // The remembered directory has gone (or cannot be entered): the drive's root instead.
        if (target == root || !SetCurrentDirectory(root, &problem)) {
            *error = tr("The drive %1 cannot be opened.\n%2")
                         .arg(QDir::toNativeSeparators(drive), problem);
            return false;
        }
    }
    // The current drive's directory is the process's current one from here (DirectoryOf).
    NoteMove(left);
    return true;
}

void CurrentDrives::NoteMove(const QString& previous) {
    RecordCurrentDirectory();
    if (previous.isEmpty()) {
        return;
    }
    const QString left = DriveOf(previous);
    if (left != CurrentDrive()) {
        directories_->Keep(left, previous);
    }
}

bool CurrentDrives::CanListCurrentDirectory(QString* error) const {
    const QString current = QDir::currentPath();
    if (!current.isEmpty()) {
        return CanListDirectory(current, error);
    }
    // The system no longer tells the directory: it has been removed. The one known last names
    // it, unless that one is still there (the directory moved without this object knowing).
    if (known_.isEmpty() || CanListDirectory(known_, error)) {
        *error = tr("The current directory has been removed.");
    }
    return false;
}

CurrentDrives::Entry CurrentDrives::EnterListableDirectory(QString* why) {
    QString problem;
    if (CanListCurrentDirectory(&problem)) {
        return Entry::Stayed;
    }
    const QString lost = CurrentDirectory();
    QStringList candidates;
    if (QDir::currentPath().isEmpty() && !lost.isEmpty()) {
        candidates.append(lost);  // known last, and maybe still there
    }
    if (!lost.isEmpty()) {
        candidates.append(Parents(CleanPath(lost)));
        candidates.append(DriveRoot(DriveOf(lost)));
    }
    candidates.append(QDir::rootPath());
    for (const QString& candidate : candidates) {
        QString ignored;
        if (SetCurrentDirectory(candidate, &ignored)) {
            NoteMove(lost);
            *why = problem;
            return Entry::Moved;
        }
    }
    *why = tr("No directory can be opened.\n%1").arg(problem);
    return Entry::Failed;
}

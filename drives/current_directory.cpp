// SPDX-License-Identifier: MIT
#include "drives/current_directory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Tests a path in stages, from existence to type to readability, so the first failure picks the
// message, and changes the process's directory only after every test passes. `error` is written
// only on failure.
bool CanListDirectory(const QString& path, QString* error) {
    const QFileInfo info(path);
    // An empty path is refused here because QDir(path) below would take it for the current
    // directory.
    if (path.isEmpty() || !info.exists()) {
        *error = QCoreApplication::translate("CurrentDirectory", "The directory %1 does not exist.")
                     .arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (!info.isDir()) {
        *error = QCoreApplication::translate("CurrentDirectory", "%1 is not a directory.")
                     .arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (!info.isReadable() || !QDir(path).isReadable()) {
        *error = QCoreApplication::translate("CurrentDirectory", "The directory %1 cannot be read.")
                     .arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

bool SetCurrentDirectory(const QString& path, QString* error) {
    if (!CanListDirectory(path, error)) {
        return false;
    }
    // Listing and entering are separate rights: on Linux a directory with read but no execute
    // permission can pass the check above and fail here.
    if (!QDir::setCurrent(path)) {
        *error = QCoreApplication::translate(
                     "CurrentDirectory", "The directory %1 cannot be made the current directory.")
                     .arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

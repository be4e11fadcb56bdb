// SPDX-License-Identifier: MIT
#include "drives/current_directory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString DirectoryProblem(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        return QCoreApplication::translate("CurrentDirectory", "The directory %1 does not exist.")
            .arg(QDir::toNativeSeparators(path));
    }
    if (!info.isDir()) {
        return QCoreApplication::translate("CurrentDirectory", "%1 is not a directory.")
            .arg(QDir::toNativeSeparators(path));
    }
    if (!info.isReadable() || !QDir(path).isReadable()) {
        return QCoreApplication::translate("CurrentDirectory", "The directory %1 cannot be read.")
            .arg(QDir::toNativeSeparators(path));
    }
    return {};
}

bool SetCurrentDirectory(const QString& path, QString* error) {
    const QString problem = DirectoryProblem(path);
    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    if (!QDir::setCurrent(path)) {
        *error = QCoreApplication::translate(
                     "CurrentDirectory", "The directory %1 cannot be made the current directory.")
                     .arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

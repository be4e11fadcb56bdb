// SPDX-License-Identifier: MIT
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

/// A test's own directory, emptied after every test function, so that each one sees only the
/// files it made.
class ScratchDirectory {
  public:
    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString In(const QString& name) const { return dir_.filePath(name); }

    void Empty() {
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
    }

  private:
    QTemporaryDir dir_;
};

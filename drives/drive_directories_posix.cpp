// SPDX-License-Identifier: MIT
#include "drives/drive_directories.h"

#include <QHash>

namespace {

/// Each drive's directory, remembered for as long as the program runs.
class RememberedDirectories final : public DriveDirectories {
  public:
    QString DirectoryOf(const QString& drive) const override {
        return remembered_.value(drive, drive);
    }
    void Keep(const QString& drive, const QString& directory) override {
        remembered_.insert(drive, directory);
    }

  private:
    QHash<QString, QString> remembered_;
};

}  // namespace

std::unique_ptr<DriveDirectories> SystemDriveDirectories() {
    return std::make_unique<RememberedDirectories>();
}

QString DriveRoot(const QString& drive) {
    return drive;
}

bool DriveIsThere(const QString& /*drive*/, QString* /*error*/) {
    return true;
}

Qt::CaseSensitivity FileNameCase() {
    return Qt::CaseSensitive;
}

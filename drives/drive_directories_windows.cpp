// SPDX-License-Identifier: MIT
#include "drives/drive_directories.h"
#include "drives/volume_query_windows.h"

#include <string>
#include <utility>

#include <windows.h>

#include <QCoreApplication>
#include <QDir>
#include <QHash>

namespace {

/// Whether `drive` is a drive letter with its colon, "C:".
bool IsDriveLetter(const QString& drive) {
    return drive.size() == 2 && drive[1] == u':' &&
           ((drive[0] >= u'A' && drive[0] <= u'Z') || (drive[0] >= u'a' && drive[0] <= u'z'));
}

/// What GetFullPathNameW makes of `name`, clean; empty when it fails. The buffer is never
/// left out to ask for the size first: Wine 8 then writes through the null pointer when the
/// drive's directory is long.
QString FullPathName(const QString& name) {
    const std::wstring wide = name.toStdWString();
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD written = GetFullPathNameW(wide.c_str(), DWORD(buffer.size()), buffer.data(), nullptr);
    if (written >= buffer.size()) {  // the size it needs, its terminating null counted
        buffer.resize(written);
        written = GetFullPathNameW(wide.c_str(), DWORD(buffer.size()), buffer.data(), nullptr);
    }
    if (written == 0 || written >= buffer.size()) {
        return {};
    }
    buffer.resize(written);
    return QDir::cleanPath(QDir::fromNativeSeparators(QString::fromStdWString(buffer)));
}

/// Windows' own per-drive current directories: the "=X:" variables of the process's
/// environment, which SetCurrentDirectoryW leaves alone and GetFullPathNameW reads. A drive that
/// is not a letter (a volume mounted in a folder) has no such variable: the program remembers
/// its directory itself.
class WindowsDriveDirectories final : public DriveDirectories {
  public:
    QString DirectoryOf(const QString& drive) const override {
        if (!IsDriveLetter(drive)) {
            return remembered_.value(drive, drive);
        }
        const QString directory = FullPathName(drive);
        return directory.isEmpty() ? DriveRoot(drive) : directory;
    }

    void Keep(const QString& drive, const QString& directory) override {
        if (!IsDriveLetter(drive)) {
            remembered_.insert(drive, directory);
            return;
        }
        const std::wstring variable = (u'=' + drive.toUpper()).toStdWString();
        const std::wstring value = QDir::toNativeSeparators(directory).toStdWString();
        SetEnvironmentVariableW(variable.c_str(), value.c_str());
    }

  private:
    QHash<QString, QString> remembered_;
};

/// Asks the volume quietly, without the system's own prompt for an empty card reader or disc
/// drive.
unsigned long QueryVolume(const wchar_t* root) {
    DWORD previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previousMode);
    const bool answered =
        GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
    const DWORD code = answered ? ERROR_SUCCESS : GetLastError();
    SetThreadErrorMode(previousMode, nullptr);
    return code;
}

VolumeQuery volumeQuery = QueryVolume;

}  // namespace

VolumeQuery ReplaceVolumeQuery(VolumeQuery query) {
    return std::exchange(volumeQuery, query);
}

std::unique_ptr<DriveDirectories> SystemDriveDirectories() {
    return std::make_unique<WindowsDriveDirectories>();
}

QString DriveRoot(const QString& drive) {
    return IsDriveLetter(drive) ? drive + u'/' : drive;
}

bool DriveIsThere(const QString& drive, QString* error) {
    if (!IsDriveLetter(drive)) {
        return true;
    }
    const std::wstring root = QDir::toNativeSeparators(DriveRoot(drive)).toStdWString();
    if (GetDriveTypeW(root.c_str()) == DRIVE_NO_ROOT_DIR) {
        *error = QCoreApplication::translate(
                     "CurrentDrives",
                     "The drive %1 is not there: it stood for a disk, a share or a folder that "
                     "has gone.")
                     .arg(drive);
        return false;
    }
    if (volumeQuery(root.c_str()) == ERROR_NOT_READY) {
        *error = QCoreApplication::translate("CurrentDrives", "There is no disk in the drive %1.")
                     .arg(drive);
        return false;
    }
    return true;
}

Qt::CaseSensitivity FileNameCase() {
    return Qt::CaseInsensitive;
}

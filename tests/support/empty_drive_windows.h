// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <windows.h>

#include <QString>

#include "drives/drive_directories.h"
#include "drives/volume_query_windows.h"

/// While it lives, the drive it names answers as a card reader or disc drive with no medium in
/// it (ERROR_NOT_READY) when the drives ask for its volume; the other drives answer as they do.
/// Wine answers for every drive, even a disc drive that links to nothing, so the test stands in
/// for the system here.
class EmptyDrive {
  public:
    explicit EmptyDrive(const QString& drive) {
        root() = (drive.toUpper() + u'\\').toStdWString();
        previous() = ReplaceVolumeQuery(Query);
    }
    ~EmptyDrive() { ReplaceVolumeQuery(previous()); }
    EmptyDrive(const EmptyDrive&) = delete;
    EmptyDrive& operator=(const EmptyDrive&) = delete;

  private:
    static unsigned long Query(const wchar_t* asked) {
        return lstrcmpiW(asked, root().c_str()) == 0 ? ERROR_NOT_READY : previous()(asked);
    }
    static std::wstring& root() {
        static std::wstring value;
        return value;
    }
    static VolumeQuery& previous() {
        static VolumeQuery value = nullptr;
        return value;
    }
};

// SPDX-License-Identifier: MIT
// The drive bookkeeping of the save dialog on Windows, without any window: the drive letters,
// and each drive's own current directory as Windows keeps it, in the "=X:" variables that
// GetFullPathNameW reads. The scratch drive D: (a directory that can be written) and Y: (a
// link to a place that has gone) are the test run's own; without them those cases are skipped.

#include <memory>
#include <optional>
#include <string>

#include <windows.h>
// The program's own SetCurrentDirectory, not the macro for SetCurrentDirectoryW.
#undef SetCurrentDirectory

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "drives/current_directory.h"
#include "drives/current_drives.h"
#include "drives/drive_directories.h"
#include "empty_drive_windows.h"
#include "fixed_drive_table.h"

namespace {

/// What Windows makes of `name` (GetFullPathNameW), clean, with forward slashes.
QString FullPathName(const QString& name) {
    wchar_t buffer[MAX_PATH];
    const std::wstring wide = name.toStdWString();
    const DWORD size = GetFullPathNameW(wide.c_str(), MAX_PATH, buffer, nullptr);
    if (size == 0 || size >= MAX_PATH) {
        return {};
    }
    return QDir::cleanPath(QDir::fromNativeSeparators(QString::fromWCharArray(buffer, int(size))));
}

/// Sets the process's "=X:" variable of `drive`, or removes it for an empty `directory`.
void SetDriveVariable(const QString& drive, const QString& directory) {
    const std::wstring variable = (u'=' + drive).toStdWString();
    const std::wstring value = QDir::toNativeSeparators(directory).toStdWString();
    SetEnvironmentVariableW(variable.c_str(), directory.isEmpty() ? nullptr : value.c_str());
}

/// The process's "=X:" variable of `drive`, with forward slashes; empty when it is not set.
QString DriveVariable(const QString& drive) {
    wchar_t buffer[MAX_PATH];
    const std::wstring variable = (u'=' + drive).toStdWString();
    const DWORD size = GetEnvironmentVariableW(variable.c_str(), buffer, MAX_PATH);
    if (size == 0 || size >= MAX_PATH) {
        return {};
    }
    return QDir::fromNativeSeparators(QString::fromWCharArray(buffer, int(size)));
}

bool IsDrive(const QString& drive) {
    const std::wstring root = (drive + u'\\').toStdWString();
    return GetDriveTypeW(root.c_str()) != DRIVE_NO_ROOT_DIR;
}

const QString kScratchDrive = QStringLiteral("D:");
const QString kGoneDrive = QStringLiteral("Y:");

}  // namespace

class TestDrivesWindows : public QObject {
    Q_OBJECT

  private:
    QString savedDirectory_;
    QString home_;       // a directory on the first drive, current at the start of each case
    QString homeDrive_;  // its drive, "C:"
    std::unique_ptr<QTemporaryDir> scratch_;  // on D:
    std::optional<CurrentDrives> drives_;

    /// A directory of the scratch tree on D:.
    QString Scratch(const char* relative) const {
        return scratch_->path() + u'/' + QLatin1String(relative);
    }

    /// Skips the case unless the scratch drive is there, and makes its tree.
    void NeedScratchDrive() {
        if (!IsDrive(kScratchDrive)) {
            QSKIP("No drive D: to write on.");
        }
        scratch_ =
            std::make_unique<QTemporaryDir>(kScratchDrive + QStringLiteral("/drives-XXXXXX"));
        QVERIFY(scratch_->isValid());
        QVERIFY(QDir(scratch_->path()).mkpath(QStringLiteral("art/old")));
    }

  private slots:
    void init() {
        savedDirectory_ = QDir::currentPath();
        home_ = QDir::cleanPath(QDir::tempPath());
        homeDrive_ = home_.left(2).toUpper();
        QVERIFY(QDir::setCurrent(home_));
        // Each case starts with no drive remembering anything.
        for (const QString& drive : SystemDriveTable().Drives()) {
            SetDriveVariable(drive, {});
        }
        drives_.emplace();
    }

    void cleanup() {
        QVERIFY(QDir::setCurrent(savedDirectory_));
        scratch_.reset();
    }

    void theDrivesAreTheLettersAsWindowsNamesThem() {
        const QStringList drives = SystemDriveTable().Drives();
        QVERIFY(drives.contains(homeDrive_));
        const QRegularExpression letter(QStringLiteral("^[A-Z]:$"));
        for (const QString& drive : drives) {
            QVERIFY2(letter.match(drive).hasMatch(), qPrintable(drive));
        }
        QStringList sorted = drives;
        sorted.sort();
        QCOMPARE(drives, sorted);
        QCOMPARE(drives_->CurrentDrive(), homeDrive_);
    }

    void theDriveOfAPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("drive");
        QTest::newRow("a directory") << "D:/art/old"
                                     << "D:";
        QTest::newRow("the root") << "D:/"
                                  << "D:";
        QTest::newRow("the root without its slash") << "D:"
                                                    << "D:";
        QTest::newRow("in lower case") << "d:/art"
                                       << "D:";
        QTest::newRow("backslashes") << "C:\\Windows"
                                     << "C:";
        QTest::newRow("the next letter is another drive") << "E:/art"
                                                          << "C:";
    }

    void theDriveOfAPath() {
        QFETCH(QString, path);
        QFETCH(QString, drive);
        const CurrentDrives drives(std::make_shared<FixedDriveTable>(
            QStringList{QStringLiteral("C:"), QStringLiteral("D:")}));
        QCOMPARE(drives.DriveOf(path), drive);
    }

    void aDriveNeverLeftOpensAtItsRoot() {
        NeedScratchDrive();
        QCOMPARE(drives_->DirectoryOf(kScratchDrive), kScratchDrive + u'/');
        QString error;
        QVERIFY2(drives_->MakeCurrent(kScratchDrive, &error), qPrintable(error));
        QCOMPARE(QDir::currentPath(), kScratchDrive + u'/');
        QCOMPARE(drives_->CurrentDrive(), kScratchDrive);
        // The drive left keeps its directory where Windows keeps it.
        QCOMPARE(DriveVariable(homeDrive_).compare(home_, Qt::CaseInsensitive), 0);
        QCOMPARE(FullPathName(homeDrive_).compare(home_, Qt::CaseInsensitive), 0);
    }

    void aNameOnAnotherDriveResolvesInTheDirectoryLeftThere() {
        // Browsing to D:\…\art and back to C: leaves D:'s directory where Windows looks for
        // it: "D:tile.bmp" typed on C: is a file in that directory.
        NeedScratchDrive();
        QString error;
        QVERIFY2(drives_->MakeCurrent(kScratchDrive, &error), qPrintable(error));
        const QString previous = drives_->CurrentDirectory();
        QVERIFY2(SetCurrentDirectory(Scratch("art"), &error), qPrintable(error));
        drives_->NoteMove(previous);  // as the directory list reports a move
        QVERIFY2(drives_->MakeCurrent(homeDrive_, &error), qPrintable(error));
        QCOMPARE(QDir::currentPath().compare(home_, Qt::CaseInsensitive), 0);

        QCOMPARE(FullPathName(QStringLiteral("D:tile.bmp")), Scratch("art/tile.bmp"));
        QCOMPARE(drives_->DirectoryOf(kScratchDrive), Scratch("art"));
        QFile tile(QStringLiteral("D:tile.bmp"));
        QVERIFY2(tile.open(QIODevice::WriteOnly), qPrintable(tile.errorString()));
        QCOMPARE(tile.write("BM", 2), qint64(2));
        tile.close();
        QVERIFY(QFile::exists(Scratch("art/tile.bmp")));
        QVERIFY(!QFile::exists(home_ + QStringLiteral("/tile.bmp")));

        // And back on D:, where it was left; C: now keeps its own directory.
        QVERIFY2(drives_->MakeCurrent(kScratchDrive, &error), qPrintable(error));
        QCOMPARE(QDir::currentPath(), Scratch("art"));
        QCOMPARE(FullPathName(homeDrive_ + QStringLiteral("tile.bmp"))
                     .compare(home_ + QStringLiteral("/tile.bmp"), Qt::CaseInsensitive),
                 0);
    }

    void aDirectorySetOutsideTheProgramIsFollowed() {
        // A directory that Windows keeps for D: (set by whoever started the program) is the one
        // D: opens at.
        NeedScratchDrive();
        SetDriveVariable(kScratchDrive, Scratch("art/old"));
        QCOMPARE(drives_->DirectoryOf(kScratchDrive), Scratch("art/old"));
        QString error;
        QVERIFY2(drives_->MakeCurrent(kScratchDrive, &error), qPrintable(error));
        QCOMPARE(QDir::currentPath(), Scratch("art/old"));
    }

    void aDirectoryThatHasGoneFallsBackToTheRoot() {
        NeedScratchDrive();
        SetDriveVariable(kScratchDrive, Scratch("art/gone"));
        QString error;
        QVERIFY2(drives_->MakeCurrent(kScratchDrive, &error), qPrintable(error));
        QCOMPARE(QDir::currentPath(), kScratchDrive + u'/');
    }

    void aVolumeInAFolderRemembersItsDirectoryInTheProgram() {
        // A drive that is a folder (a volume mounted there) has no "=X:" variable.
        NeedScratchDrive();
        const QString volume = Scratch("art");
        CurrentDrives drives(
            std::make_shared<FixedDriveTable>(QStringList{homeDrive_, kScratchDrive, volume}));
        QString error;
        QCOMPARE(drives.DirectoryOf(volume), volume);
        QVERIFY2(drives.MakeCurrent(volume, &error), qPrintable(error));
        QCOMPARE(QDir::currentPath(), volume);
        const QString previous = drives.CurrentDirectory();
        QVERIFY2(SetCurrentDirectory(Scratch("art/old"), &error), qPrintable(error));
        drives.NoteMove(previous);
        QVERIFY2(drives.MakeCurrent(homeDrive_, &error), qPrintable(error));
        QCOMPARE(drives.DirectoryOf(volume), Scratch("art/old"));
        QCOMPARE(DriveVariable(kScratchDrive), QString());
        QVERIFY2(drives.MakeCurrent(volume, &error), qPrintable(error));
        QCOMPARE(QDir::currentPath(), Scratch("art/old"));
    }

    void aDriveThatIsNotThereIsToldInTheProgramsWords_data() {
        QTest::addColumn<QString>("drive");
        QTest::addColumn<bool>("empty");  // a drive with no medium in it
        QTest::addColumn<QString>("message");
        const QString gone = QStringLiteral(
            "The drive %1 is not there: it stood for a disk, a share or a folder that has gone.");
        const QString noDisk = QStringLiteral("There is no disk in the drive %1.");
        QTest::newRow("a link to a place that has gone") << kGoneDrive << false << gone;
        QTest::newRow("a letter that stands for nothing") << "Q:" << false << gone;
        QTest::newRow("a drive with no medium") << kScratchDrive << true << noDisk;
        QTest::newRow("no medium, the letter in lower case") << "d:" << true << noDisk;
    }

    void aDriveThatIsNotThereIsToldInTheProgramsWords() {
        QFETCH(QString, drive);
        QFETCH(bool, empty);
        QFETCH(QString, message);
        if (drive == kGoneDrive && !SystemDriveTable().Drives().contains(kGoneDrive)) {
            QSKIP("No drive Y: that links to a place that has gone.");
        }
        if (empty && !IsDrive(kScratchDrive)) {
            QSKIP("No drive D: to stand for a drive with no medium.");
        }
        std::optional<EmptyDrive> noMedium;
        if (empty) {
            noMedium.emplace(drive);
        }
        QString error;
        QVERIFY(!drives_->MakeCurrent(drive, &error));
        QCOMPARE(error, message.arg(drive));
        QCOMPARE(QDir::currentPath(), home_);
        QCOMPARE(drives_->CurrentDrive(), homeDrive_);
        // Nothing was kept for the drive that was not left.
        QCOMPARE(DriveVariable(homeDrive_), QString());
    }

    /// Only a drive that is not ready is refused: a volume that answers with another failure
    /// (a share that refuses its label, say) still holds files, and the drive is entered.
    void aVolumeThatAnswersOtherwiseIsEntered() {
        NeedScratchDrive();
        const VolumeQuery previous =
            ReplaceVolumeQuery([](const wchar_t*) -> unsigned long { return ERROR_ACCESS_DENIED; });
        QString error;
        const bool entered = drives_->MakeCurrent(kScratchDrive, &error);
        ReplaceVolumeQuery(previous);
        QVERIFY2(entered, qPrintable(error));
        QCOMPARE(drives_->CurrentDrive(), kScratchDrive);
    }

    void settingTheCurrentDirectory() {
        NeedScratchDrive();
        QString error;
        QVERIFY(SetCurrentDirectory(Scratch("art"), &error));
        QCOMPARE(QDir::currentPath(), Scratch("art"));
        QVERIFY(!SetCurrentDirectory(Scratch("nowhere"), &error));
        QCOMPARE(error, QStringLiteral("The directory %1 does not exist.")
                            .arg(QDir::toNativeSeparators(Scratch("nowhere"))));
        QFile plain(Scratch("plain.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QVERIFY(!SetCurrentDirectory(Scratch("plain.txt"), &error));
        QVERIFY2(error.contains(QStringLiteral("not a directory")), qPrintable(error));
        QCOMPARE(QDir::currentPath(), Scratch("art"));
    }
};

QTEST_GUILESS_MAIN(TestDrivesWindows)
#include "test_drives_windows.moc"

// SPDX-License-Identifier: MIT
// The save dialog on Windows' drives, driven while it is shown modally: the drive list's
// letters, the directory list from a drive's root, each drive opening where Windows keeps its
// directory, so that a name such as "D:tile.bmp" is saved where D: was left, and a drive that
// is not there. The scratch drive D: (a directory that can be written) and Y: (a link to a
// place that has gone) are the test run's own; without D: the cases are skipped.

#include <memory>
#include <optional>
#include <string>

#include <windows.h>

#include <QTemporaryDir>

#include "empty_drive_windows.h"
#include "fixed_drive_table.h"
#include "save_test_support.h"

using namespace savetest;

namespace {

const QString kScratchDrive = QStringLiteral("D:");
const QString kGoneDrive = QStringLiteral("Y:");

bool IsDrive(const QString& drive) {
    const std::wstring root = (drive + u'\\').toStdWString();
    return GetDriveTypeW(root.c_str()) != DRIVE_NO_ROOT_DIR;
}

}  // namespace

class TestFrmSaveWindows : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<ProcessStateGuard> guard_;
    std::unique_ptr<QTemporaryDir> scratch_;  // on D:
    QString home_;                            // on C:, current at the start

    QString Scratch(const char* relative) const {
        return scratch_->path() + u'/' + QLatin1String(relative);
    }

    static QString Run(frmSave& dialog, const std::function<void(frmSave*)>& action) {
        const auto modal = WhenModal<frmSave>(action);
        dialog.exec();
        return modal.Problem();
    }

    /// The names of the directory list's entries down to its path, from the top.
    static QStringList Levels(const SaveControls& c) {
        QStringList levels;
        for (int row = 0; row < c.dirList->count(); ++row) {
            levels.append(c.dirList->item(row)->text());
            if (c.dirList->item(row) == c.dirList->currentItem()) {
                break;
            }
        }
        return levels;
    }

  private slots:
    void init() {
        if (!IsDrive(kScratchDrive)) {
            QSKIP("No drive D: to write on.");
        }
        guard_ = std::make_unique<ProcessStateGuard>();
        scratch_ = std::make_unique<QTemporaryDir>(kScratchDrive + QStringLiteral("/save-XXXXXX"));
        QVERIFY(scratch_->isValid());
        QVERIFY(QDir(scratch_->path()).mkpath(QStringLiteral("art")));
        home_ = QDir::cleanPath(QDir::tempPath());
        QVERIFY(home_.startsWith(QStringLiteral("C:/"), Qt::CaseInsensitive));
        QVERIFY(QDir::setCurrent(home_));
        for (const wchar_t* variable : {L"=C:", L"=D:", L"=Y:"}) {
            SetEnvironmentVariableW(variable, nullptr);
        }
    }

    void cleanup() {
        guard_.reset();
        scratch_.reset();
    }

    void aNameOnAnotherDriveIsSavedWhereThatDriveWasLeft() {
        CurrentDrives drives(std::make_shared<FixedDriveTable>(
            QStringList{QStringLiteral("C:"), kScratchDrive, kGoneDrive}));
        SystemClipboard clipboard;
        frmSave dialog(drives, clipboard);
        const QString folder = QFileInfo(scratch_->path()).fileName();
        VERIFY_NO_PROBLEM(Run(dialog, [&](frmSave* shown) {
            const SaveControls c(shown);
            QCOMPARE(c.drvList->drive(), QStringLiteral("C:"));
            QCOMPARE(Levels(c).first(), QStringLiteral("C:\\"));

            // D: never left: its root, listed as the drive's top.
            QVERIFY(c.SelectDrive(kScratchDrive));
            QCOMPARE(QDir::currentPath(), kScratchDrive + u'/');
            QCOMPARE(c.lblDirs->text(), QStringLiteral("D:\\"));
            QVERIFY(c.DoubleClick(scratch_->path()));
            QVERIFY(c.DoubleClick(Scratch("art")));
            QCOMPARE(QDir::currentPath(), Scratch("art"));
            QCOMPARE(Levels(c),
                     (QStringList{QStringLiteral("D:\\"), folder, QStringLiteral("art")}));

            // Back on C: where it was left, with the whole path listed from C:'s root.
            QVERIFY(c.SelectDrive(QStringLiteral("C:")));
            QCOMPARE(QDir::currentPath().compare(home_, Qt::CaseInsensitive), 0);
            QCOMPARE(Levels(c).first(), QStringLiteral("C:\\"));
            QCOMPARE(Levels(c).size(), home_.count(u'/') + 1);

            c.txtFilName->setText(QStringLiteral("D:tile.bmp"));
            c.cmdSave->click();
        }));
        QCOMPARE(dialog.ending(), frmSave::Ending::Save);
        QCOMPARE(dialog.savedText(), QStringLiteral("D:tile.bmp"));
        // The name the dialog gave resolves in the directory left on D:.
        QCOMPARE(QFileInfo(QStringLiteral("D:tile.bmp")).absoluteFilePath(),
                 Scratch("art/tile.bmp"));

        // A later dialog on the same drives opens D: where it was left.
        frmSave second(drives, clipboard);
        VERIFY_NO_PROBLEM(Run(second, [&](frmSave* shown) {
            const SaveControls c(shown);
            QVERIFY(c.SelectDrive(kScratchDrive));
            QCOMPARE(c.dirList->path(), Scratch("art"));
            c.cmdCancel->click();
        }));
    }

    void aDriveThatIsNotThereIsToldAndTheListStays_data() {
        QTest::addColumn<QString>("drive");
        QTest::addColumn<bool>("empty");  // a drive with no medium in it
        QTest::addColumn<QString>("message");
        QTest::newRow("a link to a place that has gone")
            << kGoneDrive << false
            << "The drive Y: is not there: it stood for a disk, a share or a folder that has gone.";
        QTest::newRow("a drive with no medium")
            << kScratchDrive << true << "There is no disk in the drive D:.";
    }

    void aDriveThatIsNotThereIsToldAndTheListStays() {
        QFETCH(QString, drive);
        QFETCH(bool, empty);
        QFETCH(QString, message);
        if (drive == kGoneDrive && !SystemDriveTable().Drives().contains(kGoneDrive)) {
            QSKIP("No drive Y: that links to a place that has gone.");
        }
        std::optional<EmptyDrive> noMedium;
        if (empty) {
            noMedium.emplace(drive);
        }
        CurrentDrives drives(
            std::make_shared<FixedDriveTable>(QStringList{QStringLiteral("C:"), drive}));
        SystemClipboard clipboard;
        frmSave dialog(drives, clipboard);
        MessageCatcher messages;
        VERIFY_NO_PROBLEM(Run(dialog, [&](frmSave* shown) {
            const SaveControls c(shown);
            const QString listed = c.dirList->path();
            c.drvList->setFocus();
            QTest::keyClick(c.drvList, Qt::Key_Down);
            QCOMPARE(messages.texts, QStringList{message});
            QCOMPARE(c.drvList->drive(), QStringLiteral("C:"));
            QCOMPARE(c.dirList->path(), listed);
            QCOMPARE(QDir::currentPath().compare(home_, Qt::CaseInsensitive), 0);
            c.cmdCancel->click();
        }));
    }
};

GRASS_QT_TEST_MAIN(TestFrmSaveWindows)
#include "test_frmsave_windows.moc"

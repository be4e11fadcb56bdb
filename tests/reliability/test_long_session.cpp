// SPDX-License-Identifier: MIT
// A long session in one window does not grow: a thousand runs and fifty save dialogs.

#include <memory>

#include <QFile>
#include <QTemporaryDir>

#include "save_test_support.h"
#include "system_facts.h"
#include "window_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define GRASS_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GRASS_ADDRESS_SANITIZER 1
#endif
#endif

class TestLongSession : public QObject {
    Q_OBJECT

  private slots:
    void manyRunsAndSavesKeepMemoryFlat();

  private:
    /// `runs` runs with `saves` saves among them; empty when every save wrote its file,
    /// otherwise the first that did not.
    QString Session(frmMain& window, QTemporaryDir& directory, int runs, int saves);
};

QString TestLongSession::Session(frmMain& window, QTemporaryDir& directory, int runs, int saves) {
    const int runsPerSave = runs / saves;
    for (int run = 1; run <= runs; ++run) {
        Click(window, QStringLiteral("cmdRandom"));
        QCoreApplication::processEvents();
        if (run % runsPerSave != 0) {
            continue;
        }
        const QString name = QStringLiteral("tile%1.bmp").arg(run % 3);
        QFile::remove(directory.filePath(name));
        const auto modal = WhenModal<frmSave>([name](frmSave* dialog) {
            const savetest::SaveControls controls(dialog);
            Type(controls.txtFilName, name);
            QTest::mouseClick(controls.cmdSave, Qt::LeftButton);
        });
        Click(window, QStringLiteral("cmdSave"));
        if (const QString problem = modal.Problem(); !problem.isEmpty()) {
            return QStringLiteral("run %1: %2").arg(run).arg(problem);
        }
        if (!QFile::exists(directory.filePath(name))) {
            return QStringLiteral("run %1: %2 was not written").arg(run).arg(name);
        }
    }
    return {};
}

void TestLongSession::manyRunsAndSavesKeepMemoryFlat() {
    savetest::ProcessStateGuard processState;
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    QVERIFY(QDir::setCurrent(directory.path()));
    frmMain window;
    QVERIFY(ShowActive(window));

    // A first stretch fills the caches that live as long as the process (fonts, the clipboard).
    // Then the heap's own count, which a leak moves and the system's paging does not.
    VERIFY_NO_PROBLEM(Session(window, directory, 100, 5));
    const qint64 before = HeapBytesInUse();
    VERIFY_NO_PROBLEM(Session(window, directory, 1000, 50));
    const qint64 after = HeapBytesInUse();
    qInfo("heap in use: %lld KiB before, %lld KiB after", before / 1024, after / 1024);
#ifndef GRASS_ADDRESS_SANITIZER
    // AddressSanitizer keeps its own heap, which the C library's count does not see; its leak
    // checker judges there.
    QVERIFY(before > 0);
    QVERIFY2(after - before < 4 * 1024 * 1024, "the heap grew by 4 MiB or more");
#endif
    QVERIFY(window.isVisible());
}

GRASS_QT_TEST_MAIN(TestLongSession)
#include "test_long_session.moc"

// SPDX-License-Identifier: MIT
// The files of a set written together: a failure between the renames says which files were
// already replaced, and leaves no temporary file behind. A directory where a file goes is the one
// failure of a rename that a test can make at will; grass-tile itself refuses such a name before
// it writes anything, so this is seen below its surface.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "tile/file_set.h"

class TestFileSet : public QObject {
    Q_OBJECT

  private slots:
    void aFailureHalfWayNamesWhatItReplaced() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("t.tmx")));
        FileSet set;
        set.Add(dir.filePath(QStringLiteral("t.png")), "sheet");
        set.Add(dir.filePath(QStringLiteral("t.tsx")), "tileset");
        set.Add(dir.filePath(QStringLiteral("t.tmx")), "map");
        QString error;
        QVERIFY(!set.Write(&error));
        QVERIFY2(error.contains(QStringLiteral("Could not write")) &&
                     error.contains(QStringLiteral(". The set is incomplete: ")) &&
                     error.endsWith(dir.filePath(QStringLiteral("t.png")) + QStringLiteral(", ") +
                                    dir.filePath(QStringLiteral("t.tsx")) +
                                    QStringLiteral(" already replaced.")),
                 qPrintable(error));
        QVERIFY2(!error.contains(u'\n'), qPrintable(error));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                            QDir::Name),
                 (QStringList{"t.png", "t.tmx", "t.tsx"}));
        QFile sheet(dir.filePath(QStringLiteral("t.png")));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        QCOMPARE(sheet.readAll(), QByteArray("sheet"));
    }
};

QTEST_GUILESS_MAIN(TestFileSet)
#include "test_file_set.moc"

// SPDX-License-Identifier: MIT
// How files reach the disk: names byte for byte and at the longest, staged files that fail, sets
// that fail half-way, cannot lock their directories or wait for a lock, the permissions of new
// files, and each flush policy, seen through a recorder put in the place of the system's flushes.
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <future>
#include <thread>

#include "file_bytes.h"
#include "files/file_writer.h"
#include "files/system_name.h"
#include "files/windows_names.h"
#include "flush_recorder.h"
#include "open_file_limit.h"
#include "scratch_directory.h"
#include "system_facts.h"

namespace {

/// What a file created by this process gets: 0666 less the umask. (The writer reads the umask
/// once, so a test cannot change it in-process; a test of the program does.)
mode_t UsualMode() {
    const mode_t mask = umask(022);
    umask(mask);
    return 0666 & ~mask;
}

mode_t ModeOf(const QString& path) {
    struct stat status = {};
    return ::stat(SystemName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

}  // namespace

class TestFileWriter : public QObject {
    Q_OBJECT

  private:
    ScratchDirectory dir_;

    QString In(const QString& name) const { return dir_.In(name); }

  private slots:
    void init() { QVERIFY(dir_.isValid()); }

    void cleanup() { dir_.Empty(); }

    /// A name from the system comes back to the same bytes, and valid UTF-8 reads as itself.
    void namesKeepTheirBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("read");  // empty: not valid UTF-8, so not readable as text
        QTest::newRow("ASCII") << QByteArray("g.bmp") << QStringLiteral("g.bmp");
        QTest::newRow("two, three and four bytes")
            << QByteArray("\xc3\xa9\xe2\x82\xac\xf0\x9f\x8c\xb1") << QStringLiteral("é€🌱");
        QTest::newRow("the last code point")
            << QByteArray("\xf4\x8f\xbf\xbf") << QString::fromUcs4(U"\U0010FFFF");
        QTest::newRow("a lone 0xff") << QByteArray("\xff.bmp") << QString();
        QTest::newRow("a continuation byte alone") << QByteArray("a\x80") << QString();
        QTest::newRow("an overlong slash") << QByteArray("\xc0\xaf") << QString();
        QTest::newRow("an overlong three-byte form") << QByteArray("\xe0\x9f\xbf") << QString();
        QTest::newRow("an encoded surrogate") << QByteArray("\xed\xb2\x80") << QString();
        QTest::newRow("just past the last code point")
            << QByteArray("\xf4\x90\x80\x80") << QString();
        QTest::newRow("cut short at the end") << QByteArray("g\xe2\x82") << QString();
        QTest::newRow("cut short before ASCII") << QByteArray("\xe2\x82g") << QString();
    }

    void namesKeepTheirBytes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, read);
        const QString name = NameFromSystem(bytes);
        QCOMPARE(SystemName(name), bytes);
        if (!read.isEmpty()) {
            QCOMPARE(name, read);
        } else {
            QVERIFY(!name.contains(QChar::ReplacementCharacter));
        }
    }

    /// Every name the file system takes is written, however little room its temporary name
    /// leaves; a longer one is refused, and either way nothing else stays behind.
    void namesUpToTheLongest_data() {
        QTest::addColumn<int>("length");  // bytes, ".bmp" included
        QTest::addColumn<bool>("written");
        QTest::newRow("247, the temporary fits as it is") << 247 << true;
        QTest::newRow("248, the temporary cut short") << 248 << true;
        QTest::newRow("255, the longest") << 255 << true;
        QTest::newRow("256, too long") << 256 << false;
    }

    void namesUpToTheLongest() {
        QFETCH(int, length);
        QFETCH(bool, written);
        const QString name = QString(length - 4, u'g') + QStringLiteral(".bmp");
        StagedFile staged;
        QString error;
        const bool done = StageFile(In(name), QByteArray("bytes"), {}, &staged, &error) &&
                          CommitStagedFile(staged, {}, &error);
        QCOMPARE(done, written);
        if (written) {
            QCOMPARE(Entries(dir_.path()), QStringList{name});
            QCOMPARE(FileBytes(In(name)), QByteArray("bytes"));
        } else {
            QVERIFY2(error.contains(QStringLiteral("File name too long")), qPrintable(error));
            QCOMPARE(Entries(dir_.path()), QStringList());
        }
    }

    /// A file whose bytes fail half-way leaves nothing behind.
    void aStagedFileThatFailsLeavesNothing() {
        StagedFile staged;
        QString error;
        const FileContents failing = [](const ByteWriter& write) {
            return write("BM", 2) && false;
        };
        QVERIFY(!StageFile(In("g.bmp"), failing, {}, &staged, &error));
        // Each system's own words for its input/output error (EIO, ERROR_WRITE_FAULT).
#if defined(Q_OS_WIN)
        const QString reason = QStringLiteral("Write fault");
#else
        const QString reason = QStringLiteral("Input/output error");
#endif
        QCOMPARE(error, QStringLiteral("Could not write \"%1\": %2").arg(In("g.bmp"), reason));
        QCOMPARE(Entries(dir_.path()), QStringList());
    }

    /// A set whose last file cannot be renamed says, in one sentence each, what failed and what it
    /// had replaced; its staged files are gone.
    void aSetThatFailsHalfWay() {
        WriteFile(In("t.png"), "old sheet");
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("t.tsx")));
        const QStringList before = Entries(dir_.path());
        FileSet files;
        files.Add(In("t.png"), "new sheet");
        files.Add(In("t.tsx"), "new tileset");
        FlushRecorder recorder;
        QString error;
        QVERIFY(!files.Write(&error));
        QCOMPARE(error, QStringLiteral("Could not write \"%1\": Is a directory. The set is "
                                       "incomplete: %2 already replaced.")
                            .arg(In("t.tsx"), In("t.png")));
        QCOMPARE(Entries(dir_.path()), before);
        QCOMPARE(FileBytes(In("t.png")), QByteArray("new sheet"));
        QVERIFY(recorder.flushes.empty());
    }

    /// A set of three whose rename fails at one of them stops there: the files before it are
    /// replaced, the files after it are not renamed and their staged files are gone, so the files
    /// they would have replaced are as they were.
    void aSetOfThreeThatFailsAtOneOfThem_data() {
        QTest::addColumn<int>("failing");  // the file whose name a directory holds
        QTest::newRow("the first") << 0;
        QTest::newRow("the middle") << 1;
        QTest::newRow("the last") << 2;
    }

    void aSetOfThreeThatFailsAtOneOfThem() {
        QFETCH(int, failing);
        const QStringList names = {"t.png", "t.tsx", "t.tmx"};
        for (int i = 0; i < names.size(); ++i) {
            if (i == failing) {
                QVERIFY(QDir(dir_.path()).mkdir(names[i]));
            } else {
                WriteFile(In(names[i]), "old");
            }
        }
        const QStringList before = Entries(dir_.path());
        FileSet files;
        for (const QString& name : names) {
            files.Add(In(name), "new");
        }
        QString error;
        QVERIFY(!files.Write(&error));
        QString expected =
            QStringLiteral("Could not write \"%1\": Is a directory").arg(In(names[failing]));
        QStringList replaced;
        for (int i = 0; i < failing; ++i) {
            replaced << In(names[i]);
        }
        if (!replaced.isEmpty()) {
            expected += QStringLiteral(". The set is incomplete: %1 already replaced.")
                            .arg(replaced.join(QStringLiteral(", ")));
        }
        QCOMPARE(error, expected);
        QCOMPARE(Entries(dir_.path()), before);
        for (int i = 0; i < names.size(); ++i) {
            if (i != failing) {
                QCOMPARE(FileBytes(In(names[i])), QByteArray(i < failing ? "new" : "old"));
            }
        }
    }

    /// A set whose directories cannot all be locked (here no file is left to open, as in a
    /// process at its limit) replaces nothing and leaves no staged file in any of them.
    void aSetThatCannotLockItsDirectoriesLeavesNothing() {
        if (const char* why = OneMoreOpenFile::Unsupported()) {
            QSKIP(why);
        }
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("maps")));
        WriteFile(In("t.png"), "old sheet");
        WriteFile(In("maps/t.tmx"), "old map");
        FileSet files;
        files.Add(In("t.png"), "new sheet");
        files.Add(In("maps/t.tmx"), "new map");
        QString error;
        bool written = true;
        {
            // Each file is staged through the one descriptor left; the lock on the set's first
            // directory then holds it, and the second cannot be opened.
            OneMoreOpenFile limit;
            QVERIFY(limit.ok());
            written = files.Write(&error);
        }
        QVERIFY(!written);
        QVERIFY2(
            error.startsWith(QStringLiteral("Could not lock the directory \"%1\"").arg(In("maps"))),
            qPrintable(error));
        QCOMPARE(Entries(dir_.path()), (QStringList{"maps", "t.png"}));
        QCOMPARE(Entries(In("maps")), QStringList{"t.tmx"});
        QCOMPARE(FileBytes(In("t.png")), QByteArray("old sheet"));
        QCOMPARE(FileBytes(In("maps/t.tmx")), QByteArray("old map"));
    }

    /// A set takes its directories' locks in one order, whatever the order of its files, so
    /// while it waits for one it holds none that another set, whose files lie the other way
    /// round, would wait for: two such runs never wait for each other.
    void aSetWaitingForALockHoldsNoOther() {
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("a")));
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("b")));
        file_system::Handle held = -1;
        QCOMPARE(file_system::LockDirectory(SystemName(In("a")), &held), 0);
        FileSet files;
        files.Add(In("b/t.png"), "sheet");
        files.Add(In("a/t.tsx"), "tileset");
        QString error;
        bool written = false;
        std::thread writer([&] { written = files.Write(&error); });
        // Both files staged, the set waits for the lock on "a".
        const bool staged = QTest::qWaitFor(
            [this] { return Entries(In("a")).size() == 1 && Entries(In("b")).size() == 1; });
        QThread::msleep(200);
        std::future<int> other = std::async(std::launch::async, [this] {
            file_system::Handle lock = -1;
            const int code = file_system::LockDirectory(SystemName(In("b")), &lock);
            if (code == 0) {
                file_system::Unlock(lock);
            }
            return code;
        });
        const bool bWasFree = other.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        file_system::Unlock(held);
        writer.join();
        QCOMPARE(other.get(), 0);
        QVERIFY(staged);
        QVERIFY(bWasFree);
        QVERIFY2(written, qPrintable(error));
        QCOMPARE(FileBytes(In("b/t.png")), QByteArray("sheet"));
        QCOMPARE(FileBytes(In("a/t.tsx")), QByteArray("tileset"));
    }

    /// A set is flushed once for each of its directories, after its last rename.
    void aSetIsFlushedOnceForEachDirectoryAfterItsRenames() {
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("maps")));
        FileSet files;
        files.Add(In("t.png"), "sheet");
        files.Add(In("t.tsx"), "tileset");
        files.Add(In("maps/t.tmx"), "map");
        FlushRecorder recorder;
        QString error;
        QVERIFY2(files.Write(&error), qPrintable(error));
        QCOMPARE(recorder.flushes.size(), std::size_t(2));
        QCOMPARE(recorder.flushes[0].directory, dir_.path());
        QCOMPARE(recorder.flushes[0].entries, (QStringList{"maps", "t.png", "t.tsx"}));
        QCOMPARE(recorder.flushes[1].directory, In("maps"));
        QCOMPARE(recorder.flushes[1].entries, QStringList{"t.tmx"});
    }
    /// Each flush policy flushes what it says, when it says: nothing; each staged file's
    /// contents while no final name stands yet; or each directory once, after the last rename.
    void eachPolicyFlushesWhatItSays_data() {
        QTest::addColumn<int>("flush");  // a FlushPolicy
        QTest::addColumn<int>("files");  // 1: WriteFile; more: a FileSet
        for (const int files : {1, 2}) {
            QTest::addRow("none, %d files", files) << int(FlushPolicy::None) << files;
            QTest::addRow("each file before its rename, %d files", files)
                << int(FlushPolicy::FileBeforeRename) << files;
            QTest::addRow("directories after the renames, %d files", files)
                << int(FlushPolicy::DirectoriesAfterRenames) << files;
        }
    }

    void eachPolicyFlushesWhatItSays() {
        QFETCH(int, flush);
        QFETCH(int, files);
        const WritePolicy policy{FlushPolicy(flush)};
        QStringList names;
        for (int i = 1; i <= files; ++i) {
            names << QStringLiteral("f%1.bmp").arg(i);
        }
        FlushRecorder recorder;
        QString error;
        if (files == 1) {
            QVERIFY2(::WriteFile(In(names[0]), "bytes", policy, &error), qPrintable(error));
        } else {
            FileSet set(policy);
            for (const QString& name : names) {
                set.Add(In(name), "bytes");
            }
            QVERIFY2(set.Write(&error), qPrintable(error));
        }
        QCOMPARE(Entries(dir_.path()), names);
        // Where the directory's flush cannot write the files' contents (Windows), each file is
        // flushed before its rename whatever the policy, for the directory flush to come.
        const bool eachFile = FlushPolicy(flush) == FlushPolicy::FileBeforeRename ||
                              !file_system::DirectoryFlushWritesFiles();
        QCOMPARE(recorder.fileFlushes.size(), std::size_t(eachFile ? files : 0));
        for (const FlushRecorder::StagedFlush& staged : recorder.fileFlushes) {
            // The file flushed is the staged one, and no final name stands yet.
            QCOMPARE(QFileInfo(staged.temporary).path(), dir_.path());
            QVERIFY2(staged.entries.contains(QFileInfo(staged.temporary).fileName()),
                     qPrintable(staged.entries.join(u' ')));
            for (const QString& name : names) {
                QVERIFY2(!staged.entries.contains(name), qPrintable(staged.entries.join(u' ')));
            }
        }
        const bool directories = FlushPolicy(flush) == FlushPolicy::DirectoriesAfterRenames;
        QCOMPARE(recorder.flushes.size(), std::size_t(directories ? 1 : 0));
        if (directories) {
            QCOMPARE(recorder.flushes[0].directory, dir_.path());
            QCOMPARE(recorder.flushes[0].entries, names);
        }
    }

    /// A new file gets 0666 less the umask, or, where asked, the permissions of the file it
    /// replaces.
    void newFilesGetTheirPermissions_data() {
        QTest::addColumn<int>("mode");      // a file_system::NewFileMode
        QTest::addColumn<int>("existing");  // the replaced file's permissions; 0: none
        QTest::addColumn<int>("expected");  // 0: the usual mode
        const int usual = int(file_system::NewFileMode::Usual);
        const int keep = int(file_system::NewFileMode::KeepExisting);
        QTest::newRow("usual, new") << usual << 0 << 0;
        QTest::newRow("usual, over 0604") << usual << 0604 << 0;
        QTest::newRow("kept, new") << keep << 0 << 0;
        QTest::newRow("kept, over 0604") << keep << 0604 << 0604;
        QTest::newRow("kept, over 0660") << keep << 0660 << 0660;
    }

    void newFilesGetTheirPermissions() {
        QFETCH(int, mode);
        QFETCH(int, existing);
        QFETCH(int, expected);
#if defined(Q_OS_WIN)
        if (mode == int(file_system::NewFileMode::KeepExisting) && existing != 0) {
            QSKIP(
                "Windows keeps no Unix permissions: a new file takes its directory's access rules");
        }
#endif
        const QString path = In("g.bmp");
        if (existing != 0) {
            WriteFile(path, "old");
            QCOMPARE(::chmod(SystemName(path).constData(), mode_t(existing)), 0);
        }
        const WritePolicy policy{FlushPolicy::None, file_system::NewFileMode(mode)};
        QString error;
        QVERIFY2(::WriteFile(path, "new", policy, &error), qPrintable(error));
        QCOMPARE(FileBytes(path), QByteArray("new"));
        QCOMPARE(ModeOf(path), expected != 0 ? mode_t(expected) : UsualMode());
    }
    /// A full disk, injected where the writer writes a staged file: the message names the file
    /// and says why, the file it would have replaced is as it was, and nothing else stays.
    void aFullDiskLeavesTheOldFile() {
        WriteFile(In("g.bmp"), "old");
        const FileWrite previous = ReplaceFileWrite(
            [](file_system::Handle, const char*, qsizetype) { return DiskFullCode(); });
        QString error;
        const bool written = ::WriteFile(In("g.bmp"), "new", {}, &error);
        ReplaceFileWrite(previous);
        QVERIFY(!written);
        QCOMPARE(
            error,
            QStringLiteral("Could not write \"%1\": No space left on device").arg(In("g.bmp")));
        QCOMPARE(Entries(dir_.path()), QStringList{"g.bmp"});
        QCOMPARE(FileBytes(In("g.bmp")), QByteArray("old"));
    }

    /// Which names Windows would refuse or write under another name, part by part; empty: none.
    void namesWindowsWouldRefuseOrAlter_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("problem");  // a part of the sentence; empty: taken as it is
        const auto row = [](const char* name, const char* path, const char* problem) {
            QTest::newRow(name) << QString::fromUtf8(path) << QString::fromUtf8(problem);
        };
        row("a plain name", "tile.bmp", "");
        row("a drive and both separators", "C:\\art/tiles\\tile.bmp", "");
        row("a drive's current directory", "D:tile.bmp", "");
        row("dots as directories", "./../tile.bmp", "");
        row("not UTF-16 only: é and ×", "é×.bmp", "");
        for (const char c : QByteArray("<>\"|?*")) {
            const QByteArray path = QByteArray("ti") + c + "le.bmp";
            QTest::addRow("'%c'", c)
                << QString::fromLatin1(path) << QStringLiteral("holds '%1'").arg(QLatin1Char(c));
        }
        row("a ':' after the drive", "C:\\a:b.bmp", "holds ':'");
        row("a ':' in a directory", "art:/tile.bmp", "holds ':'");
        row("a control character, the last",
            "ti\x1f"
            "le.bmp",
            "control character");
        row("a tab", "ti\tle.bmp", "control character");
        row("a blank, the first above them", "ti le.bmp", "");
        row("a trailing dot", "tile.bmp.", "ends in a dot or a blank");
        row("a trailing blank", "tile.bmp ", "ends in a dot or a blank");
        row("a directory with a trailing dot", "art./tile.bmp", "ends in a dot or a blank");
        row("a leading dot", ".tile.bmp", "");
        for (const char* device : {"CON", "prn", "Aux", "nul.bmp", "NUL .txt", "COM1", "com9.bmp",
                                   "LPT1", "lpt9.tar.gz", "C:\\art\\CON\\tile.bmp"}) {
            QTest::addRow("device %s", device)
                << QString::fromLatin1(device) << QStringLiteral("the name of a device");
        }
        for (const char* name :
             {"COM0", "COM10", "LPT", "CONSOLE.bmp", "NULL", "xCON", "AUXx.bmp"}) {
            QTest::addRow("no device: %s", name) << QString::fromLatin1(name) << QString();
        }
    }

    void namesWindowsWouldRefuseOrAlter() {
        QFETCH(QString, path);
        QFETCH(QString, problem);
        const QString said = WindowsNameProblem(path);
        if (problem.isEmpty()) {
            QCOMPARE(said, QString());
        } else {
            QVERIFY2(said.startsWith(QStringLiteral("Could not write \"%1\": ").arg(path)) &&
                         said.contains(problem),
                     qPrintable(said));
        }
    }

    /// On Windows the writer refuses such a name and writes nothing; elsewhere it is a name like
    /// any other, written as it is.
    void theWriterRefusesWhatWindowsWouldAlter_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("a trailing dot") << QStringLiteral("tile.bmp.");
        QTest::newRow("a device") << QStringLiteral("aux.bmp");
        QTest::newRow("a '?'") << QStringLiteral("tile?.bmp");
    }

    void theWriterRefusesWhatWindowsWouldAlter() {
        QFETCH(QString, name);
        QString error;
        const bool written = ::WriteFile(In(name), "bytes", {}, &error);
#if defined(Q_OS_WIN)
        QVERIFY(!written);
        QCOMPARE(error, WindowsNameProblem(In(name)));
        QCOMPARE(Entries(dir_.path()), QStringList());
#else
        QVERIFY2(written, qPrintable(error));
        QCOMPARE(Entries(dir_.path()), QStringList{name});
#endif
    }
    /// A target that another program holds open: Qt opens files on Windows without delete
    /// sharing, as most programs there do, so the rename over it is refused and the file stays
    /// as it was with nothing beside it; elsewhere an open file is replaced as any other.
    void aTargetHeldOpen() {
        WriteFile(In("g.bmp"), "old");
        QFile held(In("g.bmp"));
        QVERIFY(held.open(QIODevice::ReadOnly));
        QString error;
        const bool written = ::WriteFile(In("g.bmp"), "new", {}, &error);
        held.close();
#if defined(Q_OS_WIN)
        QVERIFY(!written);
        QCOMPARE(error,
                 QStringLiteral("Could not write \"%1\": Permission denied").arg(In("g.bmp")));
        QCOMPARE(FileBytes(In("g.bmp")), QByteArray("old"));
#else
        QVERIFY2(written, qPrintable(error));
        QCOMPARE(FileBytes(In("g.bmp")), QByteArray("new"));
#endif
        QCOMPARE(Entries(dir_.path()), QStringList{"g.bmp"});
    }
};

QTEST_GUILESS_MAIN(TestFileWriter)
#include "test_file_writer.moc"

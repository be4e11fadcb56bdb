// SPDX-License-Identifier: MIT
// How grass-tile's files reach the disk: names byte for byte and at the longest, BMPs written row
// by row, a batch that commits in variant order, sets that fail half-way, and the flush, seen
// through a recorder put in the place of the system's.
#include <sys/stat.h>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "file_bytes.h"
#include "image/tile_image.h"
#include "tile/batch_file_writer.h"
#include "tile/file_names.h"
#include "tile/file_set.h"
#include "tile/staged_file.h"
#include "tile/tile_batch.h"
#include "tile/tile_command.h"
#include "tile/variant_seeds.h"

namespace {

/// Every entry of `directory`, hidden ones (a staged file's `.NAME.XXXXXX`) included.
QStringList Entries(const QString& directory) {
    return QDir(directory).entryList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

/// Takes the place of the system's flush while it lives: notes each directory flushed with what
/// stood in it at that moment, and answers each flush with `code`.
class FlushRecorder {
  public:
    struct Flush {
        QString directory;
        QStringList entries;
    };

    explicit FlushRecorder(int code = 0)
        : previous_(ReplaceDirectoryFlush([this, code](const QByteArray& directory) {
              const QString name = NameFromSystem(directory);
              flushes.push_back({name, Entries(name)});
              return code;
          })) {}
    FlushRecorder(const FlushRecorder&) = delete;
    FlushRecorder& operator=(const FlushRecorder&) = delete;
    ~FlushRecorder() { ReplaceDirectoryFlush(previous_); }

    std::vector<Flush> flushes;

  private:
    DirectoryFlush previous_;
};

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

TilesJob Batch(const QString& output, int count, const QString& preview = {}) {
    TilesJob options;
    options.output = output;
    options.preview = preview;
    options.columns = DefaultColorColumns();
    options.count = count;
    options.numbered = true;
    options.seed = 100.0f;
    return options;
}

}  // namespace

class TestFileWriting : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;

    QString In(const QString& name) const { return dir_.filePath(name); }

  private slots:
    void init() { QVERIFY(dir_.isValid()); }

    void cleanup() {
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
    }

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
        const bool done = StageFile(In(name), QByteArray("bytes"), &staged, &error) &&
                          CommitStagedFile(staged, &error);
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
            errno = ENOSPC;
            return write("BM", 2) && false;
        };
        QVERIFY(!StageFile(In("g.bmp"), failing, &staged, &error));
        QVERIFY2(error.contains(QStringLiteral("g.bmp")), qPrintable(error));
        QCOMPARE(Entries(dir_.path()), QStringList());
    }

    /// The BMP written row by row is the one Qt's writer makes, padding and resolution included.
    void bmpRowByRowIsQtsBmp_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("dotsPerMeter");  // 0: the image's own
        for (int width = 1; width <= 4; ++width) {
            QTest::addRow("%d x 3", width) << width << 3 << 0;
        }
        QTest::newRow("a tile") << 32 << 32 << 0;
        QTest::newRow("a sheet with its resolution") << 96 << 64 << 5000;
        QTest::newRow("no resolution") << 5 << 2 << -1;
    }

    void bmpRowByRowIsQtsBmp() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, dotsPerMeter);
        QImage image(width, height, QImage::Format_RGB888);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x + y) * 29 % 256));
            }
        }
        if (dotsPerMeter != 0) {
            image.setDotsPerMeterX(std::max(dotsPerMeter, 0));
            image.setDotsPerMeterY(std::max(dotsPerMeter, 0));
        }
        QByteArray qts;
        QString error;
        QVERIFY(EncodeImage(image, "BMP", &qts, &error));
        QByteArray rows;
        QVERIFY(WriteBmp(image, [&rows](const char* data, qsizetype size) {
            rows.append(data, size);
            return true;
        }));
        QCOMPARE(rows, qts);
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

    /// A batch that fails at variant 5 replaces the files before it and none after it, whatever
    /// the number of workers, and leaves no staged file behind.
    void aFailedBatchReplacesNothingAfterTheFailure_data() {
        QTest::addColumn<int>("workers");
        QTest::addColumn<bool>("preview");
        QTest::newRow("one worker") << 1 << false;
        QTest::newRow("four workers") << 4 << false;
        QTest::newRow("sixteen workers") << 16 << false;
        QTest::newRow("sixteen workers with previews") << 16 << true;
    }

    void aFailedBatchReplacesNothingAfterTheFailure() {
        QFETCH(int, workers);
        QFETCH(bool, preview);
        constexpr int kCount = 40;
        const TilesJob options = Batch(In("g.bmp"), kCount, preview ? In("p.bmp") : QString());
        const auto name = [](const QString& path, int variant) {
            return VariantFileName(path, variant, kCount);
        };
        for (int variant = 1; variant <= kCount; ++variant) {
            WriteFile(name(options.output, variant), "old");
            if (preview) {
                WriteFile(name(options.preview, variant), "old");
            }
        }
        QVERIFY(QFile::remove(name(options.output, 5)));
        QVERIFY(QDir().mkdir(name(options.output, 5)));
        const QStringList before = Entries(dir_.path());
        QString error;
        {
            BatchFileWriter files;
            QVERIFY(!RunTilesJob(options, files.Sink(), {}, workers, &error));
        }
        QVERIFY2(error.contains(QStringLiteral("variant 5 of 40")), qPrintable(error));
        QCOMPARE(Entries(dir_.path()), before);
        for (int variant = 1; variant <= kCount; ++variant) {
            if (variant == 5) {
                continue;
            }
            const bool replaced = variant < 5;
            QCOMPARE(FileBytes(name(options.output, variant)) != "old", replaced);
            if (preview) {
                // The preview of 5 comes after its tile, which failed.
                QCOMPARE(FileBytes(name(options.preview, variant)) != "old", replaced);
            }
        }
    }

    /// The batch's files are flushed once for each directory, after the last of them is in
    /// place; a flush that fails makes the batch fail.
    void aBatchIsFlushedOnceForEachDirectory_data() {
        QTest::addColumn<int>("workers");
        QTest::addColumn<int>("code");  // what the flush answers
        QTest::newRow("one worker") << 1 << 0;
        QTest::newRow("sixteen workers") << 16 << 0;
        QTest::newRow("a failing flush") << 4 << EIO;
    }

    void aBatchIsFlushedOnceForEachDirectory() {
        QFETCH(int, workers);
        QFETCH(int, code);
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("previews")));
        const TilesJob options = Batch(In("g.bmp"), 12, In("previews/p.png"));
        FlushRecorder recorder(code);
        BatchFileWriter files;
        QString error;
        QVERIFY2(RunTilesJob(options, files.Sink(), {}, workers, &error), qPrintable(error));
        QCOMPARE(files.Finish(&error), code == 0);
        const std::size_t directories = code == 0 ? 2 : 1;
        QCOMPARE(recorder.flushes.size(), directories);
        QCOMPARE(recorder.flushes[0].directory, dir_.path());
        QCOMPARE(recorder.flushes[0].entries, Entries(dir_.path()));
        QCOMPARE(Entries(dir_.path()).size(), 13);  // the tiles and "previews"
        if (code == 0) {
            QCOMPARE(recorder.flushes[1].directory, In("previews"));
            QCOMPARE(recorder.flushes[1].entries, Entries(In("previews")));
            QCOMPARE(Entries(In("previews")).size(), 12);
        } else {
            QCOMPARE(error, QStringLiteral("Could not flush the files written in \"%1\" to the "
                                           "disk: Input/output error")
                                .arg(dir_.path()));
        }
    }

    /// grass-tile flushes every kind of output before it answers, and a failed flush is exit 1.
    void theCommandFlushesBeforeItAnswers_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("exitCode");
        const QStringList batch = {"--seed", "1", "--count", "3", "g.bmp"};
        const QStringList sheet = {"--seed", "1", "--count", "4", "--sheet", "2", "s.bmp"};
        const QStringList tileset = {"--seed", "1", "--count", "4", "--tileset", "t.tsx"};
        const QStringList terrain = {"--seed", "1", "--terrain", "l.tsx", "--map", "l.tmx"};
        for (const auto& [name, arguments] :
             {std::pair{"a batch", batch}, std::pair{"a sheet", sheet},
              std::pair{"a tileset", tileset}, std::pair{"a terrain set", terrain}}) {
            QTest::addRow("%s", name) << arguments << 0 << 0;
            QTest::addRow("%s, the flush failing", name) << arguments << EIO << 1;
        }
    }

    void theCommandFlushesBeforeItAnswers() {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(int, exitCode);
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_.path()));
        FlushRecorder recorder(code);
        const int exitStatus = RunTileCommand(QStringList{"grass-tile"} + arguments);
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(exitStatus, exitCode);
        QCOMPARE(recorder.flushes.size(), std::size_t(1));
        QCOMPARE(recorder.flushes[0].directory, dir_.path());
        QCOMPARE(recorder.flushes[0].entries, Entries(dir_.path()));
        QVERIFY(!Entries(dir_.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFileWriting)
#include "test_file_writing.moc"

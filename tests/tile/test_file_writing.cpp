// SPDX-License-Identifier: MIT
// How grass-tile's files reach the disk: BMPs written row by row, a batch that commits in variant
// order, a set renamed sheet, TSX, map, and the flush, seen through a recorder put in the place of
// the system's.
#include <sys/stat.h>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "file_bytes.h"
#include "flush_recorder.h"
#include "image/tile_image.h"
#include "reference_file.h"
#include "scratch_directory.h"
#include "tile/batch_file_writer.h"
#include "tile/file_names.h"
#include "tile/set_files.h"
#include "tile/terrain_maker.h"
#include "tile/tile_batch.h"
#include "tile/tile_command.h"
#include "tile/tileset_maker.h"
#include "tile/variant_seeds.h"

namespace {

// A job for numbered variants with a fixed seed, so that the tests differ only in names, count and
// previews. Without a third argument the preview name is empty, and the tests take that as a batch
// without previews.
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
    ScratchDirectory dir_;

    QString In(const QString& name) const { return dir_.In(name); }

  private slots:
    void init() { QVERIFY(dir_.isValid()); }

    void cleanup() { dir_.Empty(); }

    /// The BMP written row by row is the one Qt's writer makes, padding and resolution included.
    void bmpRowByRowIsQtsBmp_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("dotsPerMeter");  // 0: the image's own
        // At three bytes a pixel, widths 1 to 4 give rows of 3, 6, 9 and 12 bytes. BMP rows are
        // padded to a multiple of four, so these rows need 1, 2, 3 and 0 bytes of padding.
        for (int width = 1; width <= 4; ++width) {
            QTest::addRow("%d x 3", width) << width << 3 << 0;
        }
        QTest::newRow("a tile") << 32 << 32 << 0;
        QTest::newRow("a sheet with its resolution") << 96 << 64 << 5000;
        // The -1 is raised to 0 by std::max in the test, because a 0 in this column already means
        // that the image is left as it is.
        QTest::newRow("no resolution") << 5 << 2 << -1;
    }

    void bmpRowByRowIsQtsBmp() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, dotsPerMeter);
        QImage image(width, height, QImage::Format_RGB888);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Each channel follows its own formula, so swapped channels or rows in the wrong
                // order change the bytes: the pixel at (1, 2) is 7, 26, 87.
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
        // The pieces are joined in the order they arrive, so the comparison covers the whole file,
        // headers included, and not the rows alone.
        QVERIFY(WriteBmp(image, [&rows](const char* data, qsizetype size) {
            rows.append(data, size);
            return true;
        }));
        QCOMPARE(rows, qts);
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
        // Every target exists beforehand with known content, so a file that was replaced can be
        // told from one that was left alone.
        for (int variant = 1; variant <= kCount; ++variant) {
            WriteFile(name(options.output, variant), "old");
            if (preview) {
                WriteFile(name(options.preview, variant), "old");
            }
        }
        // The file has to go first, since mkdir fails on a name already taken. The directory then
        // makes putting variant 5 in place fail.
        QVERIFY(QFile::remove(name(options.output, 5)));
        QVERIFY(QDir().mkdir(name(options.output, 5)));
        // Taken once the directory is there, so the same listing afterwards means that no name was
        // added or lost. Contents are checked separately below.
        const QStringList before = Entries(dir_.path());
        QString error;
        {
            // The block ends the writer's life before the directory is listed, so the listing
            // shows what is left after its destructor has run.
            BatchFileWriter files;
            QVERIFY(!RunTilesJob(options, files.Sink(), {}, workers, &error));
        }
        QVERIFY2(error.contains(QStringLiteral("variant 5 of 40")), qPrintable(error));
        QCOMPARE(Entries(dir_.path()), before);
        // Variants 1 to 4 must no longer read "old" and 6 to 40 still must, even where other
        // workers had finished later variants before 5 failed. Variant 5 is passed over, as its
        // tile's name is a directory.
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
        // Declared before the writer, so it is destroyed after it and outlasts its use. It answers
        // each flush with the row's code.
        FlushRecorder recorder(code);
        BatchFileWriter files;
        QString error;
        // The run succeeds even in the row with EIO: the flush belongs to Finish(), which is where
        // the failure shows.
        QVERIFY2(RunTilesJob(options, files.Sink(), {}, workers, &error), qPrintable(error));
        QCOMPARE(files.Finish(&error), code == 0);
        // The tiles' directory is flushed first, and a failure there ends the flushing, so the
        // previews' directory is then never reached.
        const std::size_t directories = code == 0 ? 2 : 1;
        QCOMPARE(recorder.flushes.size(), directories);
        QCOMPARE(recorder.flushes[0].directory, dir_.path());
        // The recorder's listing from the moment of the flush must match the one taken now, so no
        // file may appear or vanish after it.
        QCOMPARE(recorder.flushes[0].entries, Entries(dir_.path()));
        QCOMPARE(Entries(dir_.path()).size(), 13);  // the tiles and "previews"
        if (code == 0) {
            QCOMPARE(recorder.flushes[1].directory, In("previews"));
            QCOMPARE(recorder.flushes[1].entries, Entries(In("previews")));
            QCOMPARE(Entries(In("previews")).size(), 12);
        } else {
            QCOMPARE(error, QStringLiteral("Could not flush the files written in \"%1\" to the "
                                           "disk: %2")
                                .arg(dir_.path(), file_system::Reason(code)));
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
        // Each kind of output gives two rows, one whose flush succeeds with exit 0 and one whose
        // flush answers EIO with exit 1.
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
        // The arguments are bare file names, so the current directory decides where the output
        // goes.
        QVERIFY(QDir::setCurrent(dir_.path()));
        FlushRecorder recorder(code);
        const int exitStatus = RunTileCommand(QStringList{"grass-tile"} + arguments);
        // Restored before the results are compared, because a failed QCOMPARE returns at once and
        // would leave later tests running in the scratch directory.
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(exitStatus, exitCode);
        // One flush is enough even for a set of several files, since they all share a directory.
        QCOMPARE(recorder.flushes.size(), std::size_t(1));
        QCOMPARE(recorder.flushes[0].directory, dir_.path());
        QCOMPARE(recorder.flushes[0].entries, Entries(dir_.path()));
        // Two empty listings would also compare equal, so this makes sure that something was
        // written. It holds for the failing rows too: their files stay in place although the exit
        // code is 1.
        QVERIFY(!Entries(dir_.path()).isEmpty());
    }

    /// A set reaches the disk as sheet, TSX, map, as its maker hands it over: with a directory
    /// standing under one of the three names, the files before it are replaced and the ones after
    /// it are as they were.
    void aSetIsRenamedSheetThenTsxThenMap_data() {
        QTest::addColumn<bool>("terrain");  // false: a tileset
        QTest::addColumn<int>("failing");   // the file whose name a directory holds
        const QStringList files = {"sheet", "TSX", "map"};
        for (const bool terrain : {false, true}) {
            for (int failing = 0; failing < files.size(); ++failing) {
                QTest::addRow("%s, its %s failing", terrain ? "a terrain set" : "a tileset",
                              qPrintable(files[failing]))
                    << terrain << failing;
            }
        }
    }

    void aSetIsRenamedSheetThenTsxThenMap() {
        QFETCH(bool, terrain);
        QFETCH(int, failing);
        const SetPaths paths{In("s.png"), In("s.tsx"), In("s.tmx")};
        const QStringList files = {paths.sheet, paths.tsx, paths.map};
        for (int i = 0; i < files.size(); ++i) {
            if (i == failing) {
                QVERIFY(QDir().mkdir(files[i]));
            } else {
                WriteFile(files[i], "old");
            }
        }
        const QStringList before = Entries(dir_.path());
        SetResult result;
        QString error;
        if (terrain) {
            TerrainJob job;
            job.output.paths.sheet = paths.sheet;
            job.output.paths.tsx = paths.tsx;
            job.output.paths.map = paths.map;
            QVERIFY2(RunTerrainJob(job, {}, 1, &result, &error), qPrintable(error));
        } else {
            TilesetJob job;
            job.count = 4;
            job.output.paths.sheet = paths.sheet;
            job.output.paths.tsx = paths.tsx;
            job.output.paths.map = paths.map;
            QVERIFY2(RunTilesetJob(job, {}, 1, &result, &error), qPrintable(error));
        }
        QVERIFY(!WriteSetResult(result, paths, &error));
        QVERIFY2(error.startsWith(QStringLiteral("Could not write \"%1\"").arg(files[failing])),
                 qPrintable(error));
        QCOMPARE(Entries(dir_.path()), before);
        for (int i = 0; i < files.size(); ++i) {
            if (i != failing) {
                QCOMPARE(FileBytes(files[i]) != "old", i < failing);
            }
        }
    }

    /// A tileset's sheet is, byte for byte, the sheet that grass-tile writes of the same tiles:
    /// the same pixels, format and resolution.
    void aTilesetsSheetIsTheSheetOfItsTiles() {
        const QString current = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_.path()));
        const int exitStatus =
            RunTileCommand({"grass-tile", "--seed", "1", "--count", "4", "--sheet", "2", "--scale",
                            "2", "--tileset", "t.tsx"});
        QVERIFY(QDir::setCurrent(current));
        QCOMPARE(exitStatus, 0);
        const QString mismatch =
            reference::Mismatch(QStringLiteral("grass_tile_seed_1_count_4_sheet_2_scale_2.png"),
                                FileBytes(In("t.png")));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
};

QTEST_GUILESS_MAIN(TestFileWriting)
#include "test_file_writing.moc"

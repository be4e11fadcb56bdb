// SPDX-License-Identifier: MIT
// grass-tile's batch with its images kept in memory: the same output on any number of threads,
// the lowest-numbered failure reported and the batch stopped by it, threads that cannot be
// started (for the terrain set's layers too), and the numbered names.
#include <QtTest>

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "image/tile_image.h"
#include "reference_file.h"
#include "small_terrain_set.h"
#include "tile/file_names.h"
#include "tile/terrain_maker.h"
#include "tile/tile_batch.h"
#include "tile/variant_seeds.h"

namespace {

constexpr int kCount = 20;

/// Keeps every image it is given, by name, and the names committed, in their order; refuses the
/// names it is told to refuse, some of them only after a pause, and the commit of one name.
class MemorySink {
  public:
    void Refuse(const QString& path, std::chrono::milliseconds pause = {}) {
        refused_[path] = pause;
    }

    void RefuseCommit(const QString& path) { refusedCommit_ = path; }

    ImageSink Sink() {
        return {
            [this](const QImage& image, const QString& path, const char* format, QString* error) {
                const auto refusal = refused_.find(path);
                if (refusal != refused_.end()) {
                    std::this_thread::sleep_for(refusal->second);
                    *error = QStringLiteral("Could not save \"%1\": refused").arg(path);
                    return false;
                }
                const std::lock_guard lock(mutex_);
                images[path] = Bytes(image) + format;
                return true;
            },
            [this](const QStringList& paths, QString* error) {
                for (const QString& path : paths) {
                    if (path == refusedCommit_) {
                        *error = QStringLiteral("Could not rename \"%1\"").arg(path);
                        return false;
                    }
                    committed.push_back(path);  // one call at a time
                }
                return true;
            }};
    }

    static QByteArray Bytes(const QImage& image) {
        return QByteArray::number(image.width()) + 'x' + QByteArray::number(image.height()) +
               QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    }

    std::map<QString, QByteArray> images;
    QStringList committed;

  private:
    QString refusedCommit_;
    std::map<QString, std::chrono::milliseconds> refused_;  // set before the batch runs
    std::mutex mutex_;
};

TilesJob Options(bool sheet, bool preview) {
    TilesJob options;
    options.output = sheet ? QStringLiteral("sheet.png") : QStringLiteral("g.bmp");
    options.preview = preview ? QStringLiteral("p.bmp") : QString();
    options.columns = DefaultColorColumns();
    options.count = kCount;
    options.numbered = !sheet;
    options.sheetColumns = sheet ? 5 : 0;
    options.seed = 1.0f;
    return options;
}

/// What a run made, as bytes to compare, or why it failed.
struct Made {
    bool ok = false;
    QString error;
    QByteArray bytes;
    int pieces = 0;  // images, or a set's sheet, TSX and TMX
};

/// The tiles and previews of a numbered batch of kCount variants on `workers` threads.
Made TilesMade(int workers, const ThreadStarter& startThread, const RunControl& control) {
    MemorySink sink;
    Made made;
    made.ok =
        RunTilesJob(Options(false, true), sink.Sink(), control, workers, &made.error, startThread);
    for (const auto& [path, bytes] : sink.images) {
        made.bytes += path.toUtf8() + bytes;
    }
    made.pieces = int(sink.images.size());
    return made;
}

/// A small terrain set with its map on `workers` threads.
Made TerrainMade(int workers, const ThreadStarter& startThread, const RunControl& control) {
    SetResult result;
    Made made;
    made.ok = RunTerrainJob(ATerrainSet(), control, workers, &result, &made.error, startThread);
    made.bytes = MemorySink::Bytes(result.sheet) + result.tsx + result.tmx;
    made.pieces =
        int(!result.sheet.isNull()) + int(!result.tsx.isEmpty()) + int(!result.tmx.isEmpty());
    return made;
}

/// The number (from 1) of the variant an image of a numbered batch belongs to.
int VariantOf(const QString& path) {
    return path.mid(1, 2).toInt();
}

}  // namespace

class TestTileBatch : public QObject {
    Q_OBJECT

  private slots:
    /// A numbered batch puts each variant's number before the extension of the file's own name,
    /// never into a directory's; on Windows a backslash separates directories as a slash does,
    /// elsewhere it is a character of the name.
    void variantNamesAreNumberedBeforeTheExtension_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::newRow("an extension") << "g.bmp" << 3 << "g01.bmp";
        QTest::newRow("digits for the count") << "g.bmp" << 100 << "g001.bmp";
        QTest::newRow("no extension") << "tile" << 3 << "tile01";
        QTest::newRow("a dot in a directory") << "d.x/tile" << 3 << "d.x/tile01";
#if defined(Q_OS_WIN)
        QTest::newRow("a dot in a directory, then a backslash")
            << "d.x\\tile" << 3 << "d.x\\tile01";
        QTest::newRow("a drive and backslashes")
            << "C:\\art.v2\\g.bmp" << 3 << "C:\\art.v2\\g01.bmp";
#else
        QTest::newRow("a backslash in a name") << "d.x\\tile" << 3 << "d01.x\\tile";
#endif
    }

    void variantNamesAreNumberedBeforeTheExtension() {
        QFETCH(QString, path);
        QFETCH(int, count);
        QFETCH(QString, first);
        QCOMPARE(VariantFileName(path, 1, count), first);
    }

    void sameOutputOnAnyNumberOfThreads_data() {
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<bool>("preview");
        QTest::newRow("separate files") << false << false;
        QTest::newRow("separate files with previews") << false << true;
        QTest::newRow("one sheet") << true << false;
        QTest::newRow("one sheet with a preview sheet") << true << true;
    }

    void sameOutputOnAnyNumberOfThreads() {
        QFETCH(bool, sheet);
        QFETCH(bool, preview);
        const TilesJob options = Options(sheet, preview);
        MemorySink alone;
        QString error;
        QVERIFY2(RunTilesJob(options, alone.Sink(), {}, 1, &error), qPrintable(error));
        QCOMPARE(int(alone.images.size()), (sheet ? 1 : kCount) * (preview ? 2 : 1));
        if (!sheet) {
            Canvas tile(kTileSize, kTileSize);
            QVERIFY(DrawTileOfSeed(options.columns, 7.0f, tile).drawn());
            QCOMPARE(alone.images.at(QStringLiteral("g07.bmp")),
                     MemorySink::Bytes(CanvasImage(tile)) + "BMP");
            // And the first, pinned: grass-tile's tile of seed 1 with the default columns.
            const QImage pinned(reference::PathOf(QStringLiteral("grass_tile_seed_1.bmp")));
            QVERIFY(!pinned.isNull());
            QCOMPARE(alone.images.at(QStringLiteral("g01.bmp")),
                     MemorySink::Bytes(pinned.convertToFormat(QImage::Format_RGB888)) + "BMP");
        }
        for (const int workers : {4, 16}) {
            MemorySink many;
            QVERIFY2(RunTilesJob(options, many.Sink(), {}, workers, &error), qPrintable(error));
            QVERIFY2(many.images == alone.images, qPrintable(QString::number(workers)));
        }
    }

    void lowestFailureStopsTheBatch_data() {
        QTest::addColumn<int>("workers");
        QTest::addColumn<int>("failing");       // the variant (from 1) whose tile cannot be written
        QTest::addColumn<int>("laterFailing");  // 0, or a variant refused only after a pause
        QTest::addColumn<int>("slowFailing");   // 0, or a lower variant refused after a pause
        QTest::addColumn<bool>("inCommit");     // `failing` is refused when committed instead
        QTest::newRow("one thread, the first") << 1 << 1 << 0 << 0 << false;
        QTest::newRow("one thread, in the middle") << 1 << 7 << 0 << 0 << false;
        QTest::newRow("four threads, in the middle") << 4 << 7 << 0 << 0 << false;
        QTest::newRow("sixteen threads, the last") << 16 << 20 << 0 << 0 << false;
        QTest::newRow("a higher one fails last") << 16 << 3 << 5 << 0 << false;
        QTest::newRow("a lower one fails last") << 16 << 5 << 0 << 3 << false;
        QTest::newRow("one thread, its commit fails") << 1 << 7 << 0 << 0 << true;
        QTest::newRow("sixteen threads, a commit fails") << 16 << 7 << 0 << 0 << true;
        QTest::newRow("a commit fails, a lower one later") << 16 << 7 << 0 << 3 << true;
    }

    void lowestFailureStopsTheBatch() {
        QFETCH(int, workers);
        QFETCH(int, failing);
        QFETCH(int, laterFailing);
        QFETCH(int, slowFailing);
        QFETCH(bool, inCommit);
        const TilesJob options = Options(false, false);
        const auto name = [](int variant) { return VariantFileName("g.bmp", variant, kCount); };
        MemorySink sink;
        if (inCommit) {
            sink.RefuseCommit(name(failing));
        } else {
            sink.Refuse(name(failing));
        }
        if (laterFailing != 0) {
            sink.Refuse(name(laterFailing), std::chrono::milliseconds(200));
        }
        if (slowFailing != 0) {
            sink.Refuse(name(slowFailing), std::chrono::milliseconds(200));
        }
        const int lowest = slowFailing != 0 ? slowFailing : failing;
        QString error;
        QVERIFY(!RunTilesJob(options, sink.Sink(), {}, workers, &error));
        QVERIFY2(error.contains(name(lowest)), qPrintable(error));
        QVERIFY2(
            error.contains(
                QStringLiteral("variant %1 of %2, seed %3").arg(lowest).arg(kCount).arg(lowest)),
            qPrintable(error));
        std::set<int> written;
        for (const auto& [path, bytes] : sink.images) {
            written.insert(VariantOf(path));
        }
        // Everything below the failure is there; nothing beyond its window was started.
        for (int variant = 1; variant < lowest; ++variant) {
            QVERIFY2(written.count(variant) == 1, qPrintable(name(variant)));
        }
        for (const int variant : written) {
            QVERIFY2(variant < failing + workers, qPrintable(name(variant)));
        }
        // Committed in order, every variant below the failure and none from it on.
        QStringList below;
        for (int variant = 1; variant < lowest; ++variant) {
            below << name(variant);
        }
        QCOMPARE(sink.committed, below);
    }

    void aSheetThatCannotBeWrittenNamesItsSeed() {
        const TilesJob options = Options(true, false);
        MemorySink sink;
        sink.Refuse(QStringLiteral("sheet.png"));
        QString error;
        QVERIFY(!RunTilesJob(options, sink.Sink(), {}, 4, &error));
        QVERIFY2(error.contains(QStringLiteral("sheet.png")) &&
                     error.contains(QStringLiteral("the sheet of 20 variants from seed 1")),
                 qPrintable(error));
        QCOMPARE(sink.committed, QStringList());
    }

    /// Sheets are committed together once both are made; a commit that fails names the sheet.
    void sheetsAreCommittedOnceMade() {
        const TilesJob options = Options(true, true);
        MemorySink sink;
        QString error;
        QVERIFY2(RunTilesJob(options, sink.Sink(), {}, 4, &error), qPrintable(error));
        QCOMPARE(sink.committed, (QStringList{"sheet.png", "p.bmp"}));
        MemorySink refusing;
        refusing.RefuseCommit(QStringLiteral("p.bmp"));
        QVERIFY(!RunTilesJob(options, refusing.Sink(), {}, 4, &error));
        QVERIFY2(error.contains(QStringLiteral("p.bmp")) &&
                     error.contains(QStringLiteral("the sheet of 20 variants from seed 1")),
                 qPrintable(error));
    }

    void threadsThatCannotBeStarted_data() {
        QTest::addColumn<bool>("terrain");  // the terrain set's layers, or the batch's tiles
        QTest::addColumn<int>("started");   // threads that start before the rest fail to
        QTest::newRow("tiles, none") << false << 0;
        QTest::newRow("tiles, two of seven") << false << 2;
        QTest::newRow("terrain layers, none") << true << 0;
        QTest::newRow("terrain layers, two of five") << true << 2;
    }

    /// The run goes on with the threads it has, makes what one thread makes and reports nothing
    /// false.
    void threadsThatCannotBeStarted() {
        QFETCH(bool, terrain);
        QFETCH(int, started);
        const Made alone = terrain ? TerrainMade(1, StartStandardThread, {})
                                   : TilesMade(1, StartStandardThread, {});
        QVERIFY2(alone.ok, qPrintable(alone.error));
        QCOMPARE(alone.pieces, terrain ? 3 : 2 * kCount);  // a whole set; tiles and previews
        int attempts = 0;
        const ThreadStarter failing = [&attempts, started](std::function<void()> work) {
            if (attempts++ >= started) {
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again));
            }
            return std::jthread(std::move(work));
        };
        std::vector<std::pair<int, int>> progress;  // called one at a time, from any worker
        const RunControl note = [&progress](int done, int total) {
            progress.emplace_back(done, total);
            return true;
        };
        const Made made = terrain ? TerrainMade(8, failing, note) : TilesMade(8, failing, note);
        QVERIFY2(made.ok, qPrintable(made.error));
        QVERIFY(made.bytes == alone.bytes);
        QCOMPARE(attempts, started + 1);
        const int steps = terrain ? kATerrainSetLayers : kCount;
        std::vector<std::pair<int, int>> expected;
        for (int done = 1; done <= steps; ++done) {
            expected.emplace_back(done, steps);
        }
        QVERIFY(progress == expected);
    }
};

QTEST_GUILESS_MAIN(TestTileBatch)
#include "test_tile_batch.moc"

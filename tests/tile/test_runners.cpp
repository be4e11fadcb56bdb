// SPDX-License-Identifier: MIT
// The runners of the three kinds of job: what they hold in memory, the same on any number of
// workers, and how they end when their control asks them to stop.
#include <QtTest>
#include <atomic>
#include <mutex>

#include "data_room.h"
#include "small_terrain_set.h"
#include "terrain/terrain_tiles.h"
#include "tile/set_files.h"
#include "tile/terrain_maker.h"
#include "tile/tile_batch.h"
#include "tile/tileset_maker.h"

Q_DECLARE_METATYPE(tiled::WangId)

namespace {

TilesJob Tiles(int count, int sheetColumns) {
    TilesJob job;
    job.seed = 3;
    job.count = count;
    job.numbered = sheetColumns == 0;
    job.sheetColumns = sheetColumns;
    job.output = QStringLiteral("g.bmp");
    return job;
}

TilesetJob Tileset() {
    TilesetJob job;
    job.seed = 3;
    job.count = 6;
    job.output.sheetColumns = 3;
    job.output.paths.sheet = QStringLiteral("t.png");
    job.output.paths.tsx = QStringLiteral("t.tsx");
    job.output.paths.map = QStringLiteral("t.tmx");
    return job;
}

/// Sets of the largest sheet, 16384 x 16384 pixels (805 MB).
TilesetJob LargestTileset() {
    TilesetJob job = Tileset();
    job.count = 65536;
    job.output.scale = 2;
    job.output.sheetColumns = 256;
    return job;
}

TerrainJob LargestTerrainSet() {
    TerrainJob job = ATerrainSet();
    job.grassCount = kMostTerrainVariants;
    job.groundCount = kMostTerrainVariants;
    job.transitionCount = kMostTerrainVariants;
    job.output.scale = kMostScale;
    job.output.sheetColumns = 32;
    return job;
}

/// A control that asks for a stop once `at` steps are done, and counts how often it is told.
struct StoppingControl {
    explicit StoppingControl(int at) : at(at) {}

    RunControl Control() {
        return [this](int done, int) {
            ++calls;
            return done < at;
        };
    }

    int at;
    std::atomic<int> calls = 0;
};

/// Every path that a run put an image under.
struct PutPaths {
    ImageSink Sink() {
        return [this](const QImage&, const QString& path, const char*, QString*) {
            const std::lock_guard lock(mutex);
            paths << path;
            return true;
        };
    }

    std::mutex mutex;
    QStringList paths;
};

bool SameSet(const SetResult& a, const SetResult& b) {
    return a.sheet == b.sheet && a.tsx == b.tsx && a.tmx == b.tmx && a.mapCells == b.mapCells;
}

}  // namespace

class TestRunners : public QObject {
    Q_OBJECT

  private slots:
    void setsAreTheSameOnAnyNumberOfWorkers() {
        SetResult alone;
        SetResult many;
        QString error;
        QVERIFY2(RunTerrainJob(ATerrainSet(), {}, 1, &alone, &error), qPrintable(error));
        QVERIFY2(RunTerrainJob(ATerrainSet(), {}, 8, &many, &error), qPrintable(error));
        QVERIFY(SameSet(alone, many));
        QCOMPARE(alone.mapCells.size(), std::size_t(kDefaultMapWidth * kDefaultMapHeight));
        QVERIFY2(RunTilesetJob(Tileset(), {}, 1, &alone, &error), qPrintable(error));
        QVERIFY2(RunTilesetJob(Tileset(), {}, 8, &many, &error), qPrintable(error));
        QVERIFY(SameSet(alone, many));
    }

    /// A map whose picture no image can hold is refused with its sentence, not drawn through a
    /// null image: 1000 x 1000 cells of 16 times the tile are 512,000 pixels on a side.
    void aMapTooLargeToPictureSaysSo() {
        SetResult result;
        result.sheet = QImage(kTileSize * 16, kTileSize * 16, QImage::Format_RGB888);
        result.tileSide = kTileSize * 16;
        result.sheetColumns = 1;
        result.mapWidth = 1000;
        result.mapHeight = 1000;
        result.mapCells.assign(1000 * 1000, 0);
        QImage picture;
        QString error;
        QVERIFY(!MapPicture(result, &picture, &error));
        QVERIFY(picture.isNull());
        QCOMPARE(error, QStringLiteral("The map's picture would be 512000 x 512000 pixels, more "
                                       "than the 16384 x 16384 of the largest sheet."));
    }

    /// A set without a map holds no map.
    void aSetWithoutAMapHoldsNone() {
        TilesetJob job = Tileset();
        job.output.paths.map.clear();
        SetResult result;
        QString error;
        QVERIFY2(RunTilesetJob(job, {}, 2, &result, &error), qPrintable(error));
        QVERIFY(result.tmx.isEmpty());
        QVERIFY(result.mapCells.empty());
        QImage picture;
        QVERIFY2(MapPicture(result, &picture, &error), qPrintable(error));
        QVERIFY(picture.isNull());
        QCOMPARE(result.sheet.size(), QSize(3 * kTileSize, 2 * kTileSize));
    }

    void aStopEndsTheRun_data() {
        QTest::addColumn<int>("kind");  // 0 tiles, 1 a sheet of tiles, 2 tileset, 3 terrain
        QTest::addColumn<int>("stopAt");
        QTest::newRow("tiles, at the first") << 0 << 1;
        QTest::newRow("tiles, half-way") << 0 << 20;
        QTest::newRow("a sheet, at the last") << 1 << 40;
        QTest::newRow("a tileset, at the first") << 2 << 1;
        QTest::newRow("a terrain set, at the first") << 3 << 1;
        QTest::newRow("a terrain set, at the last layer") << 3 << 6;
    }

    /// The run reports the stop, puts no picture past the ones under way and no sheet, and
    /// holds no set.
    void aStopEndsTheRun() {
        QFETCH(int, kind);
        QFETCH(int, stopAt);
        constexpr int kWorkers = 4;
        StoppingControl stopping(stopAt);
        PutPaths put;
        SetResult result;
        QString error;
        bool made = true;
        int total = 40;
        if (kind <= 1) {
            made = RunTilesJob(Tiles(total, kind == 0 ? 0 : 8), put.Sink(), stopping.Control(),
                               kWorkers, &error);
        } else if (kind == 2) {
            total = Tileset().count;
            made = RunTilesetJob(Tileset(), stopping.Control(), kWorkers, &result, &error);
        } else {
            total = kATerrainSetLayers;
            made = RunTerrainJob(ATerrainSet(), stopping.Control(), kWorkers, &result, &error);
        }
        QVERIFY(!made);
        QVERIFY2(error.startsWith(QStringLiteral("Stopped when asked, after ")), qPrintable(error));
        QVERIFY2(error.endsWith(QStringLiteral(" of %1 steps.").arg(total)), qPrintable(error));
        QVERIFY2(stopping.calls < stopAt + kWorkers, qPrintable(QString::number(stopping.calls)));
        QVERIFY(put.paths.size() < stopAt + kWorkers);
        QVERIFY(!put.paths.contains(QStringLiteral("g.bmp")));
        QVERIFY(result.sheet.isNull());
        QVERIFY(result.tsx.isEmpty());
    }

    /// A set with no room for its sheet is refused before anything is drawn: its control is
    /// never told of a step. Run in a process of its own with room for a tenth of the sheet.
    void aSetWithNoRoomForItsSheetDrawsNothing_data() {
        QTest::addColumn<bool>("terrain");
        QTest::newRow("a tileset") << false;
        QTest::newRow("a terrain set") << true;
    }

    void aSetWithNoRoomForItsSheetDrawsNothing() {
        if (const char* why = WhyNoDataRoom()) {
            QSKIP(why);
        }
        QFETCH(bool, terrain);
        QVERIFY(RunWithDataRoom(80 * 1000 * 1000, [terrain] {
            bool told = false;
            const RunControl note = [&told](int, int) {
                told = true;
                return true;
            };
            SetResult result;
            QString error;
            const bool made = terrain ? RunTerrainJob(LargestTerrainSet(), note, 4, &result, &error)
                                      : RunTilesetJob(LargestTileset(), note, 4, &result, &error);
            return !made && !told &&
                   error.startsWith(QStringLiteral("There is not enough memory for the sheet"));
        }));
    }

    /// A control that lets the run go on is told of every step, one at a time, in order.
    void aControlIsToldOfEveryStep() {
        std::vector<int> steps;
        const RunControl note = [&steps](int done, int total) {
            steps.push_back(done);
            return total == 8;
        };
        SetResult result;
        QString error;
        QVERIFY2(RunTerrainJob(ATerrainSet(), note, 4, &result, &error), qPrintable(error));
        QCOMPARE(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    }

    void wangIds_data() {
        QTest::addColumn<int>("tile");
        QTest::addColumn<tiled::WangId>("wangid");
        const auto corners = [](int topLeft, int topRight, int bottomRight, int bottomLeft) {
            tiled::WangId id;
            id.topLeft = topLeft;
            id.topRight = topRight;
            id.bottomRight = bottomRight;
            id.bottomLeft = bottomLeft;
            return id;
        };
        const int grass = kWangGrass;
        const int ground = kWangGround;
        QTest::newRow("0 all ground") << 0 << corners(ground, ground, ground, ground);
        QTest::newRow("1 grass top-left") << 1 << corners(grass, ground, ground, ground);
        QTest::newRow("2 grass top-right") << 2 << corners(ground, grass, ground, ground);
        QTest::newRow("3 grass along the top") << 3 << corners(grass, grass, ground, ground);
        QTest::newRow("4 grass bottom-right") << 4 << corners(ground, ground, grass, ground);
        QTest::newRow("5 grass top-left, bottom-right")
            << 5 << corners(grass, ground, grass, ground);
        QTest::newRow("8 grass bottom-left") << 8 << corners(ground, ground, ground, grass);
        QTest::newRow("9 grass along the left") << 9 << corners(grass, ground, ground, grass);
        QTest::newRow("14 ground top-left") << 14 << corners(ground, grass, grass, grass);
        QTest::newRow("15 all grass") << 15 << corners(grass, grass, grass, grass);
    }

    /// Each transition tile's wang id names its corners' terrains and leaves the edges unset.
    void wangIds() {
        QFETCH(int, tile);
        QFETCH(tiled::WangId, wangid);
        QVERIFY(WangIdOf(TransitionCorners(tile)) == wangid);
    }
};

QTEST_GUILESS_MAIN(TestRunners)
#include "test_runners.moc"

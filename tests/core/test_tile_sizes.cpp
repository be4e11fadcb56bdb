// SPDX-License-Identifier: MIT
// The run at every side from 8 to 128: the tufts and blades of each side, seamless tiles, the
// same tile from the same seed, and at 32 the program's own run.
#include <QTest>

#include <climits>
#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/random_grass.h"

namespace {

const std::vector<int> kSides = {8, 9, 16, 24, 31, 32, 48, 64, 127, 128};

ColorValue BackgroundOf(const std::array<ColorColumn, kColumnCount>& columns) {
    const ColorColumn& background = columns[kBackgroundColumn];
    return PackColor(background.red, background.green, background.blue);
}

TileGeometry GeometryOf(int side) {
    const std::optional<TileGeometry> geometry = TileGeometry::ForSide(side);
    if (!geometry) {
        qFatal("no geometry for side %d", side);
    }
    return *geometry;
}

/// The tile that the sized run draws at `side` from `seed`, with the program's random source.
Canvas SizedTile(int side, float seed,
                 const std::array<ColorColumn, kColumnCount>& columns = DefaultColorColumns()) {
    Canvas tile(side, side);
    StandardRandomSource random;
    DrawSizedGrassTile(FixedColumns(columns), GeometryOf(side), tile, random, seed, nullptr);
    return tile;
}

/// A random source that counts the values it gives.
class CountingSource final : public RandomSource {
  public:
    float Next() override {
        ++draws;
        return source_.Next();
    }
    void Reseed(float seed) override { source_.Reseed(seed); }
    int draws = 0;

  private:
    StandardRandomSource source_;
};

/// Some columns besides the defaults: one grass colour missing, a thin background share.
std::array<ColorColumn, kColumnCount> SparseColumns() {
    std::array<ColorColumn, kColumnCount> columns = DefaultColorColumns();
    columns[1].percent = 0;
    columns[kBackgroundColumn].percent = 5;
    return columns;
}

}  // namespace

class TestTileSizes : public QObject {
    Q_OBJECT

  private slots:
    void geometryOfEachSide_data();
    void geometryOfEachSide();
    void sidesOutsideTheRangeAreRefused_data();
    void sidesOutsideTheRangeAreRefused();
    void everySideWrapsSeamlessly_data();
    void everySideWrapsSeamlessly();
    void sameSeedGivesTheSameTile_data();
    void sameSeedGivesTheSameTile();
    void grassCoversItsShareOfEverySide_data();
    void grassCoversItsShareOfEverySide();
    void at32TheSizedRunIsTheProgramsRun();
};

void TestTileSizes::geometryOfEachSide_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("mostTufts");
    QTest::addColumn<int>("leastBlades");
    QTest::addColumn<int>("mostBlades");
    QTest::addColumn<int>("shortestBlade");
    QTest::addColumn<int>("longestBlade");
    // The tufts follow the area, the blades' count and length the side, halves rounded up;
    // below 16 no fewer than 32 tufts, and no blade shorter than 2.
    QTest::newRow("8") << 8 << 32 << 2 << 4 << 2 << 3;
    QTest::newRow("9") << 9 << 32 << 3 << 5 << 2 << 3;
    QTest::newRow("16") << 16 << 32 << 5 << 8 << 3 << 4;
    QTest::newRow("24") << 24 << 72 << 7 << 12 << 4 << 6;
    QTest::newRow("31") << 31 << 120 << 9 << 16 << 5 << 8;
    QTest::newRow("32") << 32 << 128 << 9 << 16 << 5 << 8;
    QTest::newRow("48") << 48 << 288 << 14 << 24 << 8 << 12;
    QTest::newRow("64") << 64 << 512 << 18 << 32 << 10 << 16;
    QTest::newRow("127") << 127 << 2016 << 36 << 64 << 20 << 32;
    QTest::newRow("128") << 128 << 2048 << 36 << 64 << 20 << 32;
}

void TestTileSizes::geometryOfEachSide() {
    QFETCH(int, side);
    const TileGeometry geometry = GeometryOf(side);
    QCOMPARE(geometry.side(), side);
    QCOMPARE(geometry.pixelCount(), side * side);
    QTEST(geometry.mostTufts(), "mostTufts");
    QTEST(geometry.leastBlades(), "leastBlades");
    QTEST(geometry.mostBlades(), "mostBlades");
    QTEST(geometry.shortestBlade(), "shortestBlade");
    QTEST(geometry.longestBlade(), "longestBlade");
    // A blade never reaches a whole side, so one wrap brings every dot back onto the tile.
    QVERIFY(geometry.longestBlade() < side);
    std::string reason;
    QVERIFY(TileSideFits(side, reason));
    QVERIFY(reason.empty());
}

void TestTileSizes::sidesOutsideTheRangeAreRefused_data() {
    QTest::addColumn<int>("side");
    QTest::newRow("7") << 7;
    QTest::newRow("129") << 129;
    QTest::newRow("0") << 0;
    QTest::newRow("-32") << -32;
    QTest::newRow("INT_MIN") << INT_MIN;
    QTest::newRow("INT_MAX") << INT_MAX;
}

void TestTileSizes::sidesOutsideTheRangeAreRefused() {
    QFETCH(int, side);
    QVERIFY(!TileGeometry::ForSide(side).has_value());
    std::string reason;
    QVERIFY(!TileSideFits(side, reason));
    QCOMPARE(QString::fromStdString(reason),
             QStringLiteral("a tile's side must be 8 to 128 pixels, not %1").arg(side));
}

void TestTileSizes::everySideWrapsSeamlessly_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<float>("seed");
    for (const int side : kSides) {
        for (const float seed : {3.0f, 40000.5f}) {
            QTest::addRow("%d at %g", side, double(seed)) << side << seed;
        }
    }
}

/// The same blades, told to the trace where they reach before they are wrapped, are painted on
/// a canvas three tiles wide and high, the tile itself in the middle, each dot in its number
/// (1, 2, …). Folded back, the last dot on each tile pixel gives the colour that the run's tile
/// has there.
void TestTileSizes::everySideWrapsSeamlessly() {
    QFETCH(int, side);
    QFETCH(float, seed);
    const auto columns = DefaultColorColumns();
    const ColorValue background = BackgroundOf(columns);

    Canvas wide(3 * side, 3 * side);
    wide.SetBackground(0);
    std::vector<ColorValue> colors;  // dot n's colour at n − 1
    int dotsOffTheTile = 0;
    Canvas traced(side, side);
    StandardRandomSource random;
    const DotTrace trace = [&](int x, int y, ColorValue color) {
        QVERIFY2(x >= -side && x < 2 * side && y >= -side && y < 2 * side,
                 qPrintable(QStringLiteral("dot at (%1, %2)").arg(x).arg(y)));
        colors.push_back(color);
        wide.FillBox(x + side, y + side, x + side, y + side,
                     static_cast<ColorValue>(colors.size()));
        dotsOffTheTile += (x < 0 || x >= side || y < 0 || y >= side) ? 1 : 0;
    };
    TraceSizedGrassTile(FixedColumns(columns), GeometryOf(side), traced, random, seed, trace);
    QVERIFY(dotsOffTheTile > 0);  // blades do cross the edges

    Canvas folded(side, side);
    folded.SetBackground(background);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            ColorValue last = 0;
            for (int copyY = 0; copyY < 3; ++copyY) {
                for (int copyX = 0; copyX < 3; ++copyX) {
                    last = std::max(last, wide.Pixel(x + copyX * side, y + copyY * side));
                }
            }
            if (last != 0) {
                folded.FillBox(x, y, x, y, colors[last - 1]);
            }
        }
    }
    const Canvas tile = SizedTile(side, seed);
    QVERIFY(std::ranges::equal(traced.RetainedImage(), tile.RetainedImage()));
    QVERIFY(std::ranges::equal(folded.RetainedImage(), tile.RetainedImage()));
}

void TestTileSizes::sameSeedGivesTheSameTile_data() {
    QTest::addColumn<int>("side");
    for (const int side : kSides) {
        QTest::addRow("%d", side) << side;
    }
}

void TestTileSizes::sameSeedGivesTheSameTile() {
    QFETCH(int, side);
    const Canvas first = SizedTile(side, 12345.0f);
    const Canvas again = SizedTile(side, 12345.0f);
    const Canvas other = SizedTile(side, 12346.0f);
    QVERIFY(std::ranges::equal(first.RetainedImage(), again.RetainedImage()));
    QVERIFY(!std::ranges::equal(first.RetainedImage(), other.RetainedImage()));
}

void TestTileSizes::grassCoversItsShareOfEverySide_data() {
    sameSeedGivesTheSameTile_data();
}

/// The run stops as soon as the grass covers its share of the tile's own pixels: with the
/// default columns (60 grass to 40 background) and colours unlike the background, that many
/// pixels and no more leave the background colour.
void TestTileSizes::grassCoversItsShareOfEverySide() {
    QFETCH(int, side);
    const auto columns = DefaultColorColumns();
    const ColorValue background = BackgroundOf(columns);
    for (const float seed : {1.0f, 2.0f, 3.0f}) {
        const Canvas tile = SizedTile(side, seed, columns);
        const auto pixels = tile.RetainedImage();
        const auto grass =
            std::ranges::count_if(pixels, [&](ColorValue c) { return c != background; });
        QCOMPARE(grass, std::ptrdiff_t{RoundToInt16(side * side * 60 / 100.0)});
    }
}

/// At 32 the sized run makes the program's own tile with the same number of random draws,
/// through the program's painter and through the one for other sides (the traced run).
void TestTileSizes::at32TheSizedRunIsTheProgramsRun() {
    QVERIFY(GeometryOf(32) == TileGeometry::Standard());
    for (const auto& columns : {DefaultColorColumns(), SparseColumns()}) {
        for (int i = 0; i < 60; ++i) {
            const float seed = static_cast<float>(i) * 1409.25f;
            Canvas standard(kTileSize, kTileSize);
            Canvas preview(kPreviewSize, kPreviewSize);
            CountingSource standardSource;
            DrawRandomGrass(FixedColumns(columns), standard, preview, nullptr, standardSource, seed,
                            nullptr);
            Canvas sized(kTileSize, kTileSize);
            CountingSource sizedSource;
            DrawSizedGrassTile(FixedColumns(columns), TileGeometry::Standard(), sized, sizedSource,
                               seed, nullptr);
            Canvas traced(kTileSize, kTileSize);
            CountingSource tracedSource;
            TraceSizedGrassTile(FixedColumns(columns), TileGeometry::Standard(), traced,
                                tracedSource, seed, [](int, int, ColorValue) {});
            QVERIFY(std::ranges::equal(sized.RetainedImage(), standard.RetainedImage()));
            QVERIFY(std::ranges::equal(traced.RetainedImage(), standard.RetainedImage()));
            QCOMPARE(sizedSource.draws, standardSource.draws);
            QCOMPARE(tracedSource.draws, standardSource.draws);
        }
    }
}

QTEST_APPLESS_MAIN(TestTileSizes)
#include "test_tile_sizes.moc"

// SPDX-License-Identifier: MIT
#include <QTest>

#include <cmath>

#include "terrain/terrain_map.h"
#include "terrain_fixture.h"
#include "tile/map_cells.h"

using namespace fixture;

namespace {

/// A grid whose corners are drawn one by one, independently: harder than any smooth map.
CornerGrid IndependentCorners(int width, int height, float seed) {
    StandardRandomSource random(seed);
    CornerGrid grid{width, height, {}};
    for (int i = 0; i < (width + 1) * (height + 1); ++i) {
        grid.corners.push_back(random.Next() < 0.5f ? Terrain::Grass : Terrain::Ground);
    }
    return grid;
}

/// The test's own field over a whole map: every corner of the grid weighs in, wherever it is,
/// at the map pixel's centre moved by the 32-periodic displacement.
MaskPixel MapField(const CornerGrid& grid, int mapX, int mapY) {
    const Offset d = Displacement(mapX + 0.5, mapY + 0.5);
    const double qx = mapX + 0.5 + d.x;
    const double qy = mapY + 0.5 + d.y;
    double sum = 0;
    double weights = 0;
    for (int row = 0; row <= grid.height; ++row) {
        for (int column = 0; column <= grid.width; ++column) {
            const double dx = qx - 32.0 * column;
            const double dy = qy - 32.0 * row;
            const double ratio = (dx * dx + dy * dy) / (kCornerReach * kCornerReach);
            const double w = ratio < 1 ? (1 - ratio) * (1 - ratio) : 0.0;
            sum += grid.At(column, row) == Terrain::Grass ? w : -w;
            weights += w;
        }
    }
    if (sum >= 1e-9) {
        return MaskPixel::Grass;
    }
    const bool tie = sum > -1e-9;
    return tie || sum / weights > -kFringeDepth ? MaskPixel::Fringe : MaskPixel::Ground;
}

double ShareOfEqualNeighbours(const CornerGrid& grid) {
    int equal = 0;
    int pairs = 0;
    for (int row = 0; row <= grid.height; ++row) {
        for (int column = 0; column <= grid.width; ++column) {
            if (column < grid.width) {
                equal += grid.At(column, row) == grid.At(column + 1, row);
                ++pairs;
            }
            if (row < grid.height) {
                equal += grid.At(column, row) == grid.At(column, row + 1);
                ++pairs;
            }
        }
    }
    return double(equal) / pairs;
}

}  // namespace

class TestTerrainMap : public QObject {
    Q_OBJECT

  private slots:
    void mapIsOneField_data();
    void mapIsOneField();
    void cornerGridHasRegions_data();
    void cornerGridHasRegions();
    void sameSeedGivesTheSameMap();
    void oneDrawChoosesEachTile();
    void variantsAreMixedEvenly();
    void tilesLandInTheirPlaces();
};

void TestTerrainMap::mapIsOneField_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<float>("seed");
    QTest::newRow("1 x 1") << 1 << 1 << 3.0f;
    QTest::newRow("2 x 1") << 2 << 1 << 4.0f;
    QTest::newRow("1 x 3") << 1 << 3 << 5.0f;
    QTest::newRow("4 x 4") << 4 << 4 << 6.0f;
    QTest::newRow("7 x 3") << 7 << 3 << 7.0f;
    QTest::newRow("6 x 5, smooth corners") << 6 << 5 << -1.0f;
}

// The map assembled from the set, tile by tile, is the one field over the whole map: grass,
// ground and fringe pixel for pixel as the test works them out from the corner grid alone.
void TestTerrainMap::mapIsOneField() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(float, seed);
    const TerrainLayers layers = MarkedLayers(1, 1, 1);
    const TerrainLayer& grass = layers.grass[0];
    const TerrainLayer& ground = layers.ground[0];
    const std::vector<TerrainTile> set = MakeTerrainSet(layers);
    StandardRandomSource random(seed);
    const CornerGrid grid =
        seed < 0 ? DrawCornerGrid(width, height, random) : IndependentCorners(width, height, seed);
    const std::vector<int> tiles = ChooseMapTiles(grid, LayoutOf(layers), random);
    const std::vector<ColorValue> map = AssembleMap(set, width, height, tiles);
    const int mapWidth = width * kTileSize;
    QCOMPARE(map.size(), std::size_t(mapWidth) * std::size_t(height * kTileSize));
    int grassPixels = 0;
    for (int y = 0; y < height * kTileSize; ++y) {
        for (int x = 0; x < mapWidth; ++x) {
            const std::size_t inTile = std::size_t(PixelIndex(x % kTileSize, y % kTileSize));
            const bool blade = grass.pixels[inTile] != grass.background;
            const MaskPixel field = MapField(grid, x, y);
            const bool showsGrass =
                field == MaskPixel::Grass || (field == MaskPixel::Fringe && blade);
            const ColorValue expected = showsGrass ? grass.pixels[inTile] : ground.pixels[inTile];
            QVERIFY2(map[std::size_t(y) * std::size_t(mapWidth) + std::size_t(x)] == expected,
                     qPrintable(QStringLiteral("map pixel (%1, %2)").arg(x).arg(y)));
            grassPixels += field == MaskPixel::Grass;
        }
    }
    QVERIFY(grassPixels > 0 || width * height == 1);
}

void TestTerrainMap::cornerGridHasRegions_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<float>("seed");
    QTest::newRow("16 x 12") << 16 << 12 << 1.0f;
    QTest::newRow("16 x 12, another seed") << 16 << 12 << 43200.5f;
    QTest::newRow("40 x 30") << 40 << 30 << 2.0f;
    QTest::newRow("9 x 1") << 9 << 1 << 3.0f;
}

// Smooth noise makes regions: neighbouring corners mostly agree (independent ones would agree
// half the time), and the median splits the corners into halves of grass and ground.
void TestTerrainMap::cornerGridHasRegions() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(float, seed);
    StandardRandomSource random(seed);
    const CornerGrid grid = DrawCornerGrid(width, height, random);
    QCOMPARE(grid.width, width);
    QCOMPARE(grid.height, height);
    const int corners = (width + 1) * (height + 1);
    QCOMPARE(int(grid.corners.size()), corners);
    const auto grass = std::count(grid.corners.begin(), grid.corners.end(), Terrain::Grass);
    QCOMPARE(int(grass), corners - corners / 2);
    const double agreeing = ShareOfEqualNeighbours(grid);
    QVERIFY2(agreeing >= 0.7, qPrintable(QString::number(agreeing)));
    const double independent = ShareOfEqualNeighbours(IndependentCorners(width, height, seed));
    QVERIFY(agreeing > independent);
}

void TestTerrainMap::sameSeedGivesTheSameMap() {
    const TerrainSetLayout layout{3, 2, 2};
    const TerrainMap first = SampleTerrainMap(16, 12, layout, 99.0f);
    const TerrainMap second = SampleTerrainMap(16, 12, layout, 99.0f);
    QVERIFY(first.corners.corners == second.corners.corners);
    QVERIFY(first.tiles == second.tiles);
    const TerrainMap other = SampleTerrainMap(16, 12, layout, 100.0f);
    QVERIFY(other.corners.corners != first.corners.corners);
    // The corners come first from the seed's source, the tile choices after them.
    StandardRandomSource random(99.0f);
    const CornerGrid grid = DrawCornerGrid(16, 12, random);
    QVERIFY(grid.corners == first.corners.corners);
    QVERIFY(ChooseMapTiles(grid, layout, random) == first.tiles);
}

// One draw per map tile, row by row, whether the tile has variants or not: variant ⌊r · n⌋.
void TestTerrainMap::oneDrawChoosesEachTile() {
    // 4 × 1 tiles: all grass, grass on the left, all ground, grass top-right.
    const Terrain G = Terrain::Grass;
    const Terrain D = Terrain::Ground;
    const CornerGrid grid{4, 1, {G, G, D, D, G, G, G, D, D, D}};
    QCOMPARE(TransitionIndex(grid.OfTile(0, 0)), 15);
    QCOMPARE(TransitionIndex(grid.OfTile(1, 0)), 9);
    QCOMPARE(TransitionIndex(grid.OfTile(2, 0)), 0);
    QCOMPARE(TransitionIndex(grid.OfTile(3, 0)), 2);
    const TerrainSetLayout layout{3, 2, 2};  // tiles 16, 17 grass; 18 ground; 19.. transitions
    ReplayRandomSource random({0.7f, 0.6f, 0.6f, 0.1f});
    const std::vector<int> tiles = ChooseMapTiles(grid, layout, random);
    QCOMPARE(random.drawn(), std::size_t(4));
    // 0.7 · 3 → grass variant 2; 0.6 · 2 → variant 1 of tile 9, the 9th of the transition
    // variants; 0.6 · 2 → ground variant 1; 0.1 · 2 → tile 2 itself.
    QCOMPARE(tiles, (std::vector<int>{17, 19 + 8, 18, 2}));
}

void TestTerrainMap::variantsAreMixedEvenly() {
    const TerrainSetLayout layout{3, 1, 1};
    const CornerGrid grid{60, 60, std::vector<Terrain>(61 * 61, Terrain::Grass)};
    StandardRandomSource random(7.0f);
    const std::vector<int> tiles = ChooseMapTiles(grid, layout, random);
    std::array<int, 3> counts{};
    for (const int tile : tiles) {
        const int variant = tile == kAllGrassTransition ? 0 : tile - 15;
        QVERIFY(variant >= 0 && variant < 3);
        ++counts[std::size_t(variant)];
    }
    for (const int count : counts) {
        QVERIFY2(std::abs(count - 1200) < 120, qPrintable(QString::number(count)));
    }
}

void TestTerrainMap::tilesLandInTheirPlaces() {
    // Tile k of this set has the colour k · 4096 + y · 32 + x at (x, y).
    std::vector<TerrainTile> set(4);
    for (int k = 0; k < 4; ++k) {
        for (int y = 0; y < kTileSize; ++y) {
            for (int x = 0; x < kTileSize; ++x) {
                set[std::size_t(k)].pixels[std::size_t(PixelIndex(x, y))] = MarkedColor(k, x, y);
            }
        }
    }
    const std::vector<ColorValue> map = AssembleMap(set, 3, 2, {3, 1, 0, 2, 2, 1});
    QCOMPARE(map.size(), std::size_t(96 * 64));
    const auto at = [&map](int x, int y) { return map[std::size_t(y * 96 + x)]; };
    QCOMPARE(at(0, 0), MarkedColor(3, 0, 0));
    QCOMPARE(at(33, 2), MarkedColor(1, 1, 2));
    QCOMPARE(at(95, 31), MarkedColor(0, 31, 31));
    QCOMPARE(at(5, 32), MarkedColor(2, 5, 0));
    QCOMPARE(at(64 + 31, 63), MarkedColor(1, 31, 31));
}

QTEST_APPLESS_MAIN(TestTerrainMap)
#include "test_terrain_map.moc"

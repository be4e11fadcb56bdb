// SPDX-License-Identifier: MIT
#include <QTest>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "bmp_decoder.h"
#include "reference_file.h"
#include "terrain/transition_variants.h"
#include "terrain_fixture.h"

using namespace fixture;

// Checks the tile set that MakeTerrainSet composes from grass and ground layers: its order, which
// layer each pixel comes from, matching edge bands and corner blocks, and how irregular the
// boundaries and overhanging blades are. Most tests build layers with the fixture, marked ones to
// trace a pixel's origin or drawn ones for real palettes, compose a set and compare it with
// expectations worked out here. The helpers below hold those expectations, such as the source
// layers per tile and the bands per edge. No test keeps state for another, so they can run in any
// order. TerrainLayers is registered as a metatype because data rows carry whole layer sets
// through QFETCH.
Q_DECLARE_METATYPE(TerrainLayers)

namespace {

/// Which layers a tile of the set may take its pixels from: the base layer of each terrain its
/// corners have, and a fill variant's own layer.
struct Sources {
    // Borrowed pointers into the TerrainLayers given to SourcesOf; those layers must outlive this
    // list and keep their vectors unchanged.
    std::vector<const TerrainLayer*> layers;
};

/// The sources of every tile of a set made from `layers`, in the set's order.
std::vector<Sources> SourcesOf(const TerrainLayers& layers) {
    // The pushes below must follow the order of MakeTerrainSet, because everyPixelComesFromALayer
    // pairs sources and tiles by index alone. For 3 grass, 3 ground and 3 transition layers that
    // is 16 + 2 + 2 + 2 · 14 = 48 entries.
    std::vector<Sources> sources;
    for (int i = 0; i < kTransitionCount; ++i) {
        // Both base layers are allowed for all 16 tiles, even the two uniform ones;
        // uniformBaseTilesAreTheLayers holds those two to their single layer.
        sources.push_back({{&layers.grass[0], &layers.ground[0]}});
    }
    // Starts at 1 because layer 0 is the base layer, already shown by the uniform transition tile.
    // The base stays a source of a fill variant, whose corners and edge bands must match the other
    // tiles.
    for (std::size_t k = 1; k < layers.grass.size(); ++k) {
        sources.push_back({{&layers.grass[0], &layers.grass[k]}});
    }
    for (std::size_t k = 1; k < layers.ground.size(); ++k) {
        sources.push_back({{&layers.ground[0], &layers.ground[k]}});
    }
    for (const TransitionLayers& variant : layers.transitions) {
        // Runs over 1..14: the all-ground tile 0 and the all-grass tile 15 have no transition
        // variants, as their variety comes from the fills.
        for (int i = 1; i < kTransitionCount - 1; ++i) {
            sources.push_back(
                {{&layers.grass[0], &layers.ground[0], &variant.grass, &variant.ground}});
        }
    }
    return sources;
}

/// The edges as pairs of corner places (CornerTerrains order): top, right, bottom, left.
constexpr std::array<std::array<int, 2>, 4> kEdges = {{{0, 1}, {1, 2}, {2, 3}, {3, 0}}};

// The bands are kSeamBand pixels deep and run the full length of their edge, so a pixel near a
// tile corner lies in two of them. `edge` indexes kEdges; any value other than 0, 1 or 2 is taken
// as the left edge.
bool InEdgeBand(int edge, int x, int y) {
    switch (edge) {
        case 0:
            return y < kSeamBand;
        case 1:
            return x >= kTileSize - kSeamBand;
        case 2:
            return y >= kTileSize - kSeamBand;
        default:
            return x < kSeamBand;
    }
}

ColorValue At(const TilePixels& pixels, int x, int y) {
    return pixels[static_cast<std::size_t>(PixelIndex(x, y))];
}

// Fringe pixels do not count as grass here, so the boundary tests measure the solid grass and not
// the zone where blades may show.
bool IsGrass(const PerPixel<MaskPixel>& mask, int x, int y) {
    return mask[static_cast<std::size_t>(PixelIndex(x, y))] == MaskPixel::Grass;
}

/// Whether a grass pixel of the mask has a 4-neighbour that is not grass.
bool OnBoundary(const PerPixel<MaskPixel>& mask, int x, int y) {
    // Only the grass side is reported, which makes the boundary one line of pixels instead of a
    // pair on either side of it.
    if (!IsGrass(mask, x, y)) {
        return false;
    }
    const std::array<std::array<int, 2>, 4> steps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    for (const auto& step : steps) {
        const int nx = x + step[0];
        const int ny = y + step[1];
        // Neighbours outside the tile are ignored; otherwise grass that runs up to the tile's
        // border would count as boundary there.
        if (nx >= 0 && ny >= 0 && nx < kTileSize && ny < kTileSize && !IsGrass(mask, nx, ny)) {
            return true;
        }
    }
    return false;
}

std::vector<float> TransitionSeeds(const TerrainLayers& layers) {
    std::vector<float> seeds;
    for (const TransitionLayers& variant : layers.transitions) {
        // The grass seed stands for the pair: both fixture builders give a variant's grass and
        // ground layers the same seed.
        seeds.push_back(variant.grass.seed);
    }
    return seeds;
}

QString Where(int tile, int x, int y) {
    return QStringLiteral("tile %1, pixel (%2, %3)").arg(tile).arg(x).arg(y);
}

}  // namespace

// Qt Test runs each private slot as a test and, where a slot with the same name plus _data exists,
// once per row of it. A failed QVERIFY or QCOMPARE returns from the slot, so the rest of that row
// is not checked.
class TestTerrainTiles : public QObject {
    Q_OBJECT

  private slots:
    void setLayout_data();
    void setLayout();
    void everyPixelComesFromALayer_data();
    void everyPixelComesFromALayer();
    void seamsAreExact_data();
    void seamsAreExact();
    void cornersAreHonoured_data();
    void cornersAreHonoured();
    void uniformBaseTilesAreTheLayers();
    void twoCornerBoundariesWander_data();
    void twoCornerBoundariesWander();
    void oneCornerBoundariesWander_data();
    void oneCornerBoundariesWander();
    void grassBladesReachOverTheGround();
    void grassLayerIsTheTileOfItsSeed();
    void sameLayersGiveTheSameSet();
    void defaultGroundPalette();
};

void TestTerrainTiles::setLayout_data() {
    QTest::addColumn<int>("grass");
    QTest::addColumn<int>("ground");
    QTest::addColumn<int>("transitions");
    // The rows give sets of 16, 19, 18 and 47 tiles; the first has no variants at all, the next
    // two one kind of fill each.
    QTest::newRow("base set") << 1 << 1 << 1;
    QTest::newRow("grass variants") << 4 << 1 << 1;
    QTest::newRow("ground variants") << 1 << 3 << 1;
    QTest::newRow("everything") << 3 << 2 << 3;
}

// Every corner assignment's variants sit where TerrainTileIndex says, each tile once, with the
// order the header gives: the 16 transitions, grass fills, ground fills, transition variants.
void TestTerrainTiles::setLayout() {
    QFETCH(int, grass);
    QFETCH(int, ground);
    QFETCH(int, transitions);
    const TerrainLayers layers = MarkedLayers(grass, ground, transitions);
    const TerrainSetLayout layout = LayoutOf(layers);
    const std::vector<TerrainTile> set = MakeTerrainSet(layers);
    QCOMPARE(static_cast<int>(set.size()), layout.TileCount());
    // For 3 grass, 2 ground and 3 transition layers: 16 + 2 + 1 + 14 · 2 = 47.
    QCOMPARE(layout.TileCount(), 16 + (grass - 1) + (ground - 1) + 14 * (transitions - 1));
    std::set<int> seen;
    for (int t = 0; t < kTransitionCount; ++t) {
        const CornerTerrains corners = TransitionCorners(t);
        QCOMPARE(TransitionIndex(corners), t);
        for (int v = 0; v < VariantCount(layout, corners); ++v) {
            const int index = TerrainTileIndex(layout, corners, v);
            // insert() reports false for an index already met, so two variants sharing one tile
            // fail here. Together with the size check after the loop, this shows that the indices
            // are as many as the tiles and all different.
            QVERIFY(seen.insert(index).second);
            QVERIFY(set[static_cast<std::size_t>(index)].corners == corners);
            // The variants carry equal weight, so none is preferred where the probability is used
            // to pick among them.
            QCOMPARE(set[static_cast<std::size_t>(index)].probability, 1.0);
        }
    }
    QCOMPARE(static_cast<int>(seen.size()), layout.TileCount());
    // Index 16 is a grass fill only if there is a second grass layer; in the base set it would be
    // past the end.
    if (grass > 1) {
        QVERIFY(set[16].corners == TransitionCorners(kAllGrassTransition));
    }
    if (transitions > 1) {
        // With 3 grass and 2 ground layers the first variant's block starts at 16 + 2 + 1 = 19 and
        // ends at 19 + 13 = 32, holding transitions 1 to 14 in order.
        const int first = 16 + (grass - 1) + (ground - 1);
        QCOMPARE(TransitionIndex(set[static_cast<std::size_t>(first)].corners), 1);
        QCOMPARE(TransitionIndex(set[static_cast<std::size_t>(first + 13)].corners), 14);
    }
}

void TestTerrainTiles::everyPixelComesFromALayer_data() {
    QTest::addColumn<TerrainLayers>("layers");
    // Three layers of each kind give two variants of each, so a tile that takes the wrong
    // variant's layer is caught as well as one that takes the wrong terrain.
    QTest::newRow("marked layers, variants of all kinds") << MarkedLayers(3, 3, 3);
    QTest::newRow("drawn layers, variants of all kinds") << DrawnLayers(1234, 3, 3, 3);
}

void TestTerrainTiles::everyPixelComesFromALayer() {
    QFETCH(TerrainLayers, layers);
    const std::vector<TerrainTile> set = MakeTerrainSet(layers);
    const std::vector<Sources> sources = SourcesOf(layers);
    // Has to hold before the loop, which indexes `sources` with the tile numbers of `set`.
    QCOMPARE(set.size(), sources.size());
    for (std::size_t t = 0; t < set.size(); ++t) {
        for (std::size_t i = 0; i < set[t].pixels.size(); ++i) {
            const ColorValue pixel = set[t].pixels[i];
            const bool fromALayer =
                std::any_of(sources[t].layers.begin(), sources[t].layers.end(),
                            [&](const TerrainLayer* layer) { return layer->pixels[i] == pixel; });
            QVERIFY2(fromALayer, qPrintable(Where(int(t), int(i) % 32, int(i) / 32)));
        }
    }
}

void TestTerrainTiles::seamsAreExact_data() {
    QTest::addColumn<TerrainLayers>("layers");
    QTest::newRow("marked layers") << MarkedLayers(3, 3, 4);
    QTest::newRow("drawn layers") << DrawnLayers(77.5f, 4, 2, 3);
}

// For each edge, every tile whose two corners on that edge agree shows the same band there.
void TestTerrainTiles::seamsAreExact() {
    QFETCH(TerrainLayers, layers);
    const std::vector<TerrainTile> set = MakeTerrainSet(layers);
    for (int edge = 0; edge < 4; ++edge) {
        // Maps the terrains at the edge's two ends to the first tile that has them; later tiles
        // with the same pair are compared with that one. Equality carries over, so one reference
        // per pair is enough.
        std::map<std::pair<Terrain, Terrain>, int> first;
        int compared = 0;
        for (std::size_t t = 0; t < set.size(); ++t) {
            const auto corners = CornerList(set[t].corners);
            const std::pair<Terrain, Terrain> key{corners[std::size_t(kEdges[edge][0])],
                                                  corners[std::size_t(kEdges[edge][1])]};
            // emplace leaves an existing entry alone, so `found` points at the reference tile
            // either way, and `fresh` says that this tile has just become the reference.
            const auto [found, fresh] = first.emplace(key, int(t));
            if (fresh) {
                continue;
            }
            const TilePixels& reference = set[std::size_t(found->second)].pixels;
            for (int y = 0; y < kTileSize; ++y) {
                for (int x = 0; x < kTileSize; ++x) {
                    if (InEdgeBand(edge, x, y)) {
                        QVERIFY2(At(set[t].pixels, x, y) == At(reference, x, y),
                                 qPrintable(Where(int(t), x, y) +
                                            QStringLiteral(" against tile %1, edge %2")
                                                .arg(found->second)
                                                .arg(edge)));
                    }
                }
            }
            ++compared;
        }
        // Two terrains at two ends make four pairs, and each uses up one tile as its reference.
        // The marked set has 16 + 2 + 2 + 42 = 62 tiles, so 58 comparisons per edge; the count
        // shows that no tile was passed over.
        QCOMPARE(first.size(), std::size_t(4));
        QCOMPARE(compared, int(set.size()) - 4);
    }
}

void TestTerrainTiles::cornersAreHonoured_data() {
    QTest::addColumn<TerrainLayers>("layers");
    QTest::newRow("marked layers") << MarkedLayers(3, 3, 4);
    QTest::newRow("drawn layers") << DrawnLayers(-20, 2, 3, 3);
}

// Each corner's 6 × 6 block is wholly the base layer of its corner's terrain: no fringe, no
// variant layer.
void TestTerrainTiles::cornersAreHonoured() {
    QFETCH(TerrainLayers, layers);
    const std::vector<TerrainTile> set = MakeTerrainSet(layers);
    for (std::size_t t = 0; t < set.size(); ++t) {
        const auto corners = CornerList(set[t].corners);
        for (int c = 0; c < 4; ++c) {
            const bool grass = corners[std::size_t(c)] == Terrain::Grass;
            // Layer 0 even for fill and transition variants: their own layers must stay out of the
            // corner blocks, or tiles meeting at a corner would differ there.
            const TerrainLayer& layer = grass ? layers.grass[0] : layers.ground[0];
            for (int y = 0; y < kTileSize; ++y) {
                for (int x = 0; x < kTileSize; ++x) {
                    if (InCornerBlock(c, x, y)) {
                        QVERIFY2(At(set[t].pixels, x, y) == At(layer.pixels, x, y),
                                 qPrintable(Where(int(t), x, y)));
                    }
                }
            }
        }
    }
}

void TestTerrainTiles::uniformBaseTilesAreTheLayers() {
    // Two layers of each kind give exactly one grass fill and one ground fill, which puts them at
    // 16 and 17.
    for (const TerrainLayers& layers : {MarkedLayers(2, 2, 2), DrawnLayers(5, 2, 2, 2)}) {
        const std::vector<TerrainTile> set = MakeTerrainSet(layers);
        QVERIFY(set[kAllGrassTransition].pixels == layers.grass[0].pixels);
        QVERIFY(set[kAllGroundTransition].pixels == layers.ground[0].pixels);
        // A fill variant does show its own layer inside.
        QVERIFY(set[16].pixels != layers.grass[0].pixels);
        QVERIFY(set[17].pixels != layers.ground[0].pixels);
    }
}

void TestTerrainTiles::twoCornerBoundariesWander_data() {
    QTest::addColumn<int>("tile");
    QTest::addColumn<float>("variantSeed");  // 0: the base tile
    // The tile number adds up its grass corners: top-left 1, top-right 2, bottom-right 4,
    // bottom-left 8. Grass along the left is 1 + 8 = 9.
    QTest::newRow("3 grass along the top") << 3 << 0.0f;
    QTest::newRow("6 grass along the right") << 6 << 0.0f;
    QTest::newRow("12 grass along the bottom") << 12 << 0.0f;
    QTest::newRow("9 grass along the left") << 9 << 0.0f;
    QTest::newRow("3, a variant") << 3 << 5.0f;
    QTest::newRow("9, a variant") << 9 << 5.0f;
}

// Where grass meets ground across the tile, measured from the grass side: a straight half
// would give 16 everywhere.
void TestTerrainTiles::twoCornerBoundariesWander() {
    QFETCH(int, tile);
    QFETCH(float, variantSeed);
    // A variant's own displacement is added to the base one, not put in its place, so the variant
    // rows test the sum that the mask is made from.
    const PerPixel<Offset> displacement =
        variantSeed == 0 ? BaseDisplacement()
                         : AddDisplacements(BaseDisplacement(), InteriorDisplacement(variantSeed));
    const PerPixel<MaskPixel> mask = TransitionMask(TransitionCorners(tile), displacement);
    int least = kTileSize;
    int most = 0;
    for (int along = 0; along < kTileSize; ++along) {
        // Counts the unbroken run of grass from the grass edge inwards: grass in rows 0..13 of a
        // column gives depth 14. The run ends at the first fringe or ground pixel, and a line of
        // grass all the way across gives 32.
        int depth = 0;
        for (; depth < kTileSize; ++depth) {
            // Tiles 3 and 9 have their grass at coordinate 0, the other two at 31, so for tile 12
            // depth 0 is row 31.
            const int across = (tile == 3 || tile == 9) ? depth : kTileSize - 1 - depth;
            const bool horizontal = tile == 3 || tile == 12;
            if (!IsGrass(mask, horizontal ? along : across, horizontal ? across : along)) {
                break;
            }
        }
        least = std::min(least, depth);
        most = std::max(most, depth);
    }
    // Depths of 14 to 18 pass, 15 to 18 do not.
    QVERIFY2(most - least >= 4, qPrintable(QStringLiteral("%1..%2").arg(least).arg(most)));
}

void TestTerrainTiles::oneCornerBoundariesWander_data() {
    QTest::addColumn<int>("tile");
    QTest::addColumn<int>("corner");  // the grass corner, in CornerTerrains order
    QTest::newRow("1 top-left") << 1 << 0;
    QTest::newRow("2 top-right") << 2 << 1;
    QTest::newRow("4 bottom-right") << 4 << 2;
    QTest::newRow("8 bottom-left") << 8 << 3;
}

// The boundary's distance from the grass corner, measured as max(|dx|, |dy|): a straight
// quadrant has its boundary 16 px from the corner everywhere in that measure.
void TestTerrainTiles::oneCornerBoundariesWander() {
    QFETCH(int, tile);
    QFETCH(int, corner);
    const PerPixel<MaskPixel> mask = TransitionMask(TransitionCorners(tile), BaseDisplacement());
    // The corner is a point on the tile's outline, with coordinates 0 or 32, while a pixel is
    // measured from its centre. Pixel (31, 31) is therefore 0.5 from the bottom-right corner, and
    // (15, 3) is 15.5 from the top-left one.
    const auto& c = kCornerXY[std::size_t(corner)];
    double least = 1e9;
    double most = 0;
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            if (OnBoundary(mask, x, y)) {
                const double distance =
                    std::max(std::abs(x + 0.5 - c[0]), std::abs(y + 0.5 - c[1]));
                least = std::min(least, distance);
                most = std::max(most, distance);
            }
        }
    }
    // A mask without any boundary pixel fails as well: `least` is then still 1e9 and the
    // difference is negative.
    QVERIFY2(most - least >= 3, qPrintable(QStringLiteral("%1..%2").arg(least).arg(most)));
}

// Ground pixels near the boundary show the grass layer's blades, a few within 3 px of the grass
// in every tile, and none farther than 4 px.
void TestTerrainTiles::grassBladesReachOverTheGround() {
    // One grass and one ground layer mean no fills, so the set is the 16 transitions followed by
    // one block of 14 variants, 30 tiles in all. The variant index below relies on this.
    const TerrainLayers layers = DrawnLayers(1234, 1, 1, 2);
    const std::vector<TerrainTile> set = MakeTerrainSet(layers);
    // Made from the same seeds as the set's variants, so these masks tell where each tile has
    // solid grass, which its pixels alone do not.
    const std::vector<MixedMasks> masks = TransitionVariantMasks(TransitionSeeds(layers));
    for (std::size_t t = 1; t < set.size(); ++t) {
        const int transition = TransitionIndex(set[t].corners);
        const std::size_t variant = t < kTransitionCount ? 0 : 1;
        if (transition == kAllGrassTransition || transition == kAllGroundTransition) {
            continue;
        }
        // A variant shows its own layers inside, so a blade may be either grass layer's.
        std::vector<const TerrainLayer*> grass{&layers.grass[0]};
        std::vector<const TerrainLayer*> ground{&layers.ground[0]};
        if (variant == 1) {
            grass.push_back(&layers.transitions[0].grass);
            ground.push_back(&layers.transitions[0].ground);
        }
        // The first index is 0 for the base tiles and 1 for the variant block. The second leaves
        // out the all-ground transition, so transition 1 is at 0: tile 16 uses masks[1][0] and
        // tile 29 uses masks[1][13].
        const PerPixel<MaskPixel>& mask = masks[variant][std::size_t(transition - 1)];
        int near = 0;
        for (int y = 0; y < kTileSize; ++y) {
            for (int x = 0; x < kTileSize; ++x) {
                const ColorValue pixel = At(set[t].pixels, x, y);
                const auto isBlade = [&](const TerrainLayer* layer) {
                    // The layer's background colour is not a blade: it is the gap between blades,
                    // through which the ground shows in the fringe.
                    return pixel == At(layer->pixels, x, y) && pixel != layer->background;
                };
                const auto isGround = [&](const TerrainLayer* layer) {
                    return pixel == At(layer->pixels, x, y);
                };
                // A colour that a ground layer also has at this place could be plain ground, so it
                // is not counted as a blade.
                const bool blade = std::any_of(grass.begin(), grass.end(), isBlade) &&
                                   std::none_of(ground.begin(), ground.end(), isGround);
                if (IsGrass(mask, x, y) || !blade) {
                    continue;
                }
                // Stays at 32 if the mask has no grass, which then fails the limit of 4. Distance
                // is the larger of the two offsets: a blade at (10, 20) with its nearest grass at
                // (12, 17) is 3 away and counts towards `near`.
                int nearest = kTileSize;
                for (int v = 0; v < kTileSize; ++v) {
                    for (int u = 0; u < kTileSize; ++u) {
                        if (IsGrass(mask, u, v)) {
                            nearest = std::min(nearest, std::max(std::abs(u - x), std::abs(v - y)));
                        }
                    }
                }
                QVERIFY2(nearest <= 4, qPrintable(Where(int(t), x, y)));
                near += nearest <= 3;
            }
        }
        QVERIFY2(near >= 3, qPrintable(QStringLiteral("tile %1: %2").arg(t).arg(near)));
    }
}

// The grass layer of seed 1 is the tile that grass-tile makes with --seed 1.
void TestTerrainTiles::grassLayerIsTheTileOfItsSeed() {
    const bmp::Decoded reference = bmp::DecodeFile(reference::PathOf("grass_tile_seed_1.bmp"));
    QVERIFY2(reference.ok, qPrintable(reference.problem));
    QCOMPARE(reference.width, kTileSize);
    TerrainLayer layer;
    QVERIFY(DrawTerrainLayer(DefaultColorColumns(), 1.0f, &layer).drawn());
    // Given both ends of both ranges, std::equal also fails on different lengths; with the width
    // already checked, that covers the reference's height.
    QVERIFY(std::equal(layer.pixels.begin(), layer.pixels.end(), reference.pixels.begin(),
                       reference.pixels.end()));
    const ColorColumn background = DefaultColorColumns()[kBackgroundColumn];
    QCOMPARE(layer.background, PackColor(background.red, background.green, background.blue));
    QCOMPARE(layer.seed, 1.0f);
}

void TestTerrainTiles::sameLayersGiveTheSameSet() {
    // Draws the layers anew for each set, so the comparison covers the drawing as well as the
    // composing.
    const std::vector<TerrainTile> first = MakeTerrainSet(DrawnLayers(4321, 3, 2, 3));
    const std::vector<TerrainTile> second = MakeTerrainSet(DrawnLayers(4321, 3, 2, 3));
    QCOMPARE(first.size(), second.size());
    for (std::size_t t = 0; t < first.size(); ++t) {
        QVERIFY(first[t].pixels == second[t].pixels);
    }
    const std::vector<TerrainTile> other = MakeTerrainSet(DrawnLayers(4322, 3, 2, 3));
    // Without this, a generator that ignored its seed would pass the comparison above.
    QVERIFY(other[1].pixels != first[1].pixels);
}

// The ground draws, is earth rather than one flat colour, and Tiled can tell it from grass.
void TestTerrainTiles::defaultGroundPalette() {
    const auto ground = DefaultGroundColumns();
    // Written out here, so that a changed default shows.
    const ColorColumn expected[kColumnCount] = {{140, 110, 74, 25},
                                                {176, 146, 104, 15},
                                                {118, 90, 60, 10},
                                                {186, 170, 146, 3},
                                                {158, 127, 88, 47}};
    for (int i = 0; i < kColumnCount; ++i) {
        const ColorColumn& column = ground[std::size_t(i)];
        QCOMPARE(column.red, expected[i].red);
        QCOMPARE(column.green, expected[i].green);
        QCOMPARE(column.blue, expected[i].blue);
        QCOMPARE(column.percent, expected[i].percent);
    }
    const auto grass = DefaultColorColumns();
    const auto colorOf = [](const ColorColumn& c) { return PackColor(c.red, c.green, c.blue); };
    QVERIFY(colorOf(ground[kBackgroundColumn]) != colorOf(grass[kBackgroundColumn]));
    TerrainLayer layer;
    QVERIFY(DrawTerrainLayer(ground, 1.0f, &layer).drawn());
    std::set<ColorValue> colors(layer.pixels.begin(), layer.pixels.end());
    // As many different colours as the palette has columns, so even the rarest one, at 3 percent,
    // has to appear in the tile.
    QCOMPARE(colors.size(), std::size_t(kColumnCount));
    const auto background = std::count(layer.pixels.begin(), layer.pixels.end(), layer.background);
    // Of 32 · 32 = 1024 pixels, more than 256 and fewer than 768 must be background, so neither
    // the blades nor the gaps take over the tile.
    QVERIFY2(background > kTilePixelCount / 4 && background < kTilePixelCount * 3 / 4,
             qPrintable(QString::number(background)));
    // Earth: every colour warmer than it is green, and none of them a grass colour.
    for (const ColorColumn& column : ground) {
        // Strictly falling from red to blue, as in 140 > 110 > 74; a grey, with equal parts, would
        // fail.
        QVERIFY(column.red > column.green && column.green > column.blue);
        for (const ColorColumn& blade : grass) {
            QVERIFY(colorOf(column) != colorOf(blade));
        }
    }
}

// Runs the tests without creating an application object. The moc file has to be included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestTerrainTiles)
#include "test_terrain_tiles.moc"

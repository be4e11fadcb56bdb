// SPDX-License-Identifier: MIT
#include <QTest>

#include <algorithm>
#include <vector>

#include "terrain/transition_variants.h"
#include "terrain_fixture.h"

using namespace fixture;

namespace {

/// A tenth of a tile's 1,024 pixels, rounded up: two variants of a tile differ in at least this.
constexpr int kTenth = 103;

/// Layers that tell only which layer a pixel came from: every grass pixel is the grass layer's
/// background, so the fringe shows the ground and a tile's grass is exactly where it shows a
/// grass layer's colour.
TerrainLayers BladelessLayers(int transitions) {
    TerrainLayers layers = MarkedLayers(1, 1, transitions);
    const auto flatten = [](TerrainLayer* layer) { layer->pixels.fill(layer->background); };
    flatten(&layers.grass[0]);
    for (TransitionLayers& variant : layers.transitions) {
        flatten(&variant.grass);
    }
    return layers;
}

/// Where a tile of the set shows one of the grass layers.
std::vector<bool> GrassOfTile(const TerrainTile& tile, const TerrainLayers& layers) {
    std::vector<ColorValue> grass{layers.grass[0].background};
    for (const TransitionLayers& variant : layers.transitions) {
        grass.push_back(variant.grass.background);
    }
    std::vector<bool> shown;
    for (const ColorValue pixel : tile.pixels) {
        shown.push_back(std::find(grass.begin(), grass.end(), pixel) != grass.end());
    }
    return shown;
}

int Differing(const std::vector<bool>& a, const std::vector<bool>& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        count += a[i] != b[i];
    }
    return count;
}

std::vector<bool> GrassOfMask(const PerPixel<MaskPixel>& mask) {
    std::vector<bool> grass;
    for (const MaskPixel pixel : mask) {
        grass.push_back(pixel == MaskPixel::Grass);
    }
    return grass;
}

std::vector<float> SeedsFrom(float first, int count) {
    return TerrainLayerSeeds(first, 1, 1, count).transitions;
}

/// Whether every 4-connected region of one terrain reaches a corner block.
bool EveryRegionReachesACorner(const std::vector<bool>& grass) {
    std::vector<bool> reached(grass.size(), false);
    std::vector<int> stack;
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            for (int c = 0; c < 4; ++c) {
                if (InCornerBlock(c, x, y) && !reached[std::size_t(PixelIndex(x, y))]) {
                    reached[std::size_t(PixelIndex(x, y))] = true;
                    stack.push_back(PixelIndex(x, y));
                }
            }
        }
    }
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        const int x = at % kTileSize;
        const int y = at / kTileSize;
        const std::array<std::array<int, 2>, 4> steps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
        for (const auto& step : steps) {
            const int nx = x + step[0];
            const int ny = y + step[1];
            const auto n = std::size_t(PixelIndex(nx, ny));
            if (nx >= 0 && ny >= 0 && nx < kTileSize && ny < kTileSize && !reached[n] &&
                grass[n] == grass[std::size_t(at)]) {
                reached[n] = true;
                stack.push_back(PixelIndex(nx, ny));
            }
        }
    }
    return std::all_of(reached.begin(), reached.end(), [](bool r) { return r; });
}

/// The first pixel that has the other terrain on both sides, across or down; -1 when none has.
int FirstThinPixel(const std::vector<bool>& grass) {
    const auto at = [&grass](int x, int y) { return bool(grass[std::size_t(PixelIndex(x, y))]); };
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            const bool own = at(x, y);
            const bool across =
                x > 0 && x < kTileSize - 1 && at(x - 1, y) != own && at(x + 1, y) != own;
            const bool down =
                y > 0 && y < kTileSize - 1 && at(x, y - 1) != own && at(x, y + 1) != own;
            if (across || down) {
                return PixelIndex(x, y);
            }
        }
    }
    return -1;
}

/// FNV-1a over every pixel of every variant's mixed tiles, the base ones too.
quint64 MasksHash(const std::vector<MixedMasks>& masks) {
    quint64 hash = 14695981039346656037ULL;
    for (const MixedMasks& variant : masks) {
        for (const PerPixel<MaskPixel>& tile : variant) {
            for (const MaskPixel pixel : tile) {
                hash = (hash ^ static_cast<quint64>(pixel)) * 1099511628211ULL;
            }
        }
    }
    return hash;
}

QString TileText(int tile, std::size_t a, std::size_t b, int count) {
    return QStringLiteral("tile %1, variants %2 and %3: %4 pixels apart")
        .arg(tile)
        .arg(a)
        .arg(b)
        .arg(count);
}

}  // namespace

class TestTransitionVariants : public QObject {
    Q_OBJECT

  private slots:
    void variantsDifferInATenth_data();
    void variantsDifferInATenth();
    void setTilesFollowTheirMasks();
    void variantsShowTextureOfTheirOwn();
    void boundariesStayClean_data();
    void boundariesStayClean();
    void moreVariantsKeepTheEarlierOnes();
    void fewVariantsAsFirstDrawn_data();
    void fewVariantsAsFirstDrawn();
};

void TestTransitionVariants::variantsDifferInATenth_data() {
    QTest::addColumn<float>("first");
    QTest::addColumn<int>("count");
    for (const float first : {1.0f, 5.0f, 77.5f, -20.0f}) {
        for (int count = 2; count <= 6; ++count) {
            QTest::addRow("seed %g, %d variants", double(first), count) << first << count;
        }
    }
    QTest::newRow("seed 43200.5, 4 variants") << 43200.5f << 4;
}

// Every two variants of each mixed tile, the base one among them, place their boundaries apart:
// their grass differs in at least a tenth of the tile.
void TestTransitionVariants::variantsDifferInATenth() {
    QFETCH(float, first);
    QFETCH(int, count);
    const std::vector<MixedMasks> masks = TransitionVariantMasks(SeedsFrom(first, count));
    QCOMPARE(int(masks.size()), count);
    for (int t = 0; t < kMixedTileCount; ++t) {
        for (std::size_t a = 0; a < masks.size(); ++a) {
            for (std::size_t b = a + 1; b < masks.size(); ++b) {
                const int apart = Differing(GrassOfMask(masks[a][std::size_t(t)]),
                                            GrassOfMask(masks[b][std::size_t(t)]));
                QVERIFY2(apart >= kTenth, qPrintable(TileText(t + 1, a, b, apart)));
            }
        }
    }
}

// The tiles of a set show grass exactly where their variant's mask does, and so differ as much.
void TestTransitionVariants::setTilesFollowTheirMasks() {
    const TerrainLayers layers = BladelessLayers(4);
    const std::vector<TerrainTile> set = MakeTerrainSet(layers);
    std::vector<float> seeds;
    for (const TransitionLayers& variant : layers.transitions) {
        seeds.push_back(variant.grass.seed);
    }
    const std::vector<MixedMasks> masks = TransitionVariantMasks(seeds);
    const TerrainSetLayout layout = LayoutOf(layers);
    for (int t = 1; t <= kMixedTileCount; ++t) {
        const CornerTerrains corners = TransitionCorners(t);
        std::vector<std::vector<bool>> shown;
        for (int v = 0; v < VariantCount(layout, corners); ++v) {
            const TerrainTile& tile = set[std::size_t(TerrainTileIndex(layout, corners, v))];
            shown.push_back(GrassOfTile(tile, layers));
            QVERIFY(shown.back() == GrassOfMask(masks[std::size_t(v)][std::size_t(t - 1)]));
        }
        for (std::size_t a = 0; a < shown.size(); ++a) {
            for (std::size_t b = a + 1; b < shown.size(); ++b) {
                const int apart = Differing(shown[a], shown[b]);
                QVERIFY2(apart >= kTenth, qPrintable(TileText(t, a, b, apart)));
            }
        }
    }
}

// A variant shows its own grass and ground layers inside the tile, not only the base ones.
void TestTransitionVariants::variantsShowTextureOfTheirOwn() {
    const TerrainLayers layers = MarkedLayers(1, 1, 3);
    const std::vector<TerrainTile> set = MakeTerrainSet(layers);
    const TerrainSetLayout layout = LayoutOf(layers);
    for (int t = 1; t <= kMixedTileCount; ++t) {
        const CornerTerrains corners = TransitionCorners(t);
        for (int v = 1; v < VariantCount(layout, corners); ++v) {
            const TerrainTile& tile = set[std::size_t(TerrainTileIndex(layout, corners, v))];
            const TransitionLayers& own = layers.transitions[std::size_t(v - 1)];
            int ownGrass = 0;
            int ownGround = 0;
            for (std::size_t i = 0; i < tile.pixels.size(); ++i) {
                ownGrass += tile.pixels[i] == own.grass.pixels[i];
                ownGround += tile.pixels[i] == own.ground.pixels[i];
            }
            QVERIFY2(ownGrass + ownGround >= kTilePixelCount / 4,
                     qPrintable(QStringLiteral("tile %1, variant %2: %3 + %4 of its own")
                                    .arg(t)
                                    .arg(v)
                                    .arg(ownGrass)
                                    .arg(ownGround)));
        }
    }
    // Drawn layers: where a variant and the base tile both show grass, most pixels still differ.
    const TerrainLayers drawn = DrawnLayers(5, 1, 1, 2);
    const std::vector<TerrainTile> drawnSet = MakeTerrainSet(drawn);
    const TilePixels& base = drawnSet[kAllGrassTransition - 1].pixels;
    const TilePixels& variant = drawnSet[std::size_t(kTransitionCount + 13)].pixels;
    int differing = 0;
    for (std::size_t i = 0; i < base.size(); ++i) {
        differing += base[i] != variant[i];
    }
    QVERIFY2(differing >= kTilePixelCount / 4, qPrintable(QString::number(differing)));
}

void TestTransitionVariants::boundariesStayClean_data() {
    QTest::addColumn<float>("first");
    QTest::addColumn<int>("count");
    QTest::newRow("seed 1, 6 variants") << 1.0f << 6;
    QTest::newRow("seed 77.5, 6 variants") << 77.5f << 6;
    QTest::newRow("seed -20, 12 variants") << -20.0f << 12;
    QTest::newRow("seed 5, 64 variants, most tiles crowded") << 5.0f << 64;
}

// No tile leaves a patch of grass or of ground apart from the corners, and no variant a strip or
// spike one pixel wide; along the seam band each is the base tile's mask.
void TestTransitionVariants::boundariesStayClean() {
    QFETCH(float, first);
    QFETCH(int, count);
    const std::vector<MixedMasks> masks = TransitionVariantMasks(SeedsFrom(first, count));
    for (std::size_t v = 0; v < masks.size(); ++v) {
        for (int t = 0; t < kMixedTileCount; ++t) {
            const PerPixel<MaskPixel>& mask = masks[v][std::size_t(t)];
            const std::vector<bool> grass = GrassOfMask(mask);
            const QString where = QStringLiteral("tile %1, variant %2").arg(t + 1).arg(v);
            QVERIFY2(EveryRegionReachesACorner(grass), qPrintable(where));
            // The base tiles 5 and 10 keep the one pixel where their two grass corners meet.
            const int thin = v == 0 ? -1 : FirstThinPixel(grass);
            QVERIFY2(thin < 0, qPrintable(where + QStringLiteral(", pixel (%1, %2)")
                                                      .arg(thin % kTileSize)
                                                      .arg(thin / kTileSize)));
            for (int y = 0; y < kTileSize; ++y) {
                for (int x = 0; x < kTileSize; ++x) {
                    const bool band = x < kSeamBand || y < kSeamBand ||
                                      x >= kTileSize - kSeamBand || y >= kTileSize - kSeamBand;
                    const auto i = std::size_t(PixelIndex(x, y));
                    if (band) {
                        QVERIFY2(mask[i] == masks[0][std::size_t(t)][i], qPrintable(where));
                    }
                }
            }
        }
    }
}

// A variant depends on its own seed and the earlier ones': more variants leave the first ones,
// and the base set, as they were.
void TestTransitionVariants::moreVariantsKeepTheEarlierOnes() {
    const std::vector<MixedMasks> three = TransitionVariantMasks(SeedsFrom(9, 3));
    const std::vector<MixedMasks> five = TransitionVariantMasks(SeedsFrom(9, 5));
    for (std::size_t v = 0; v < three.size(); ++v) {
        QVERIFY(three[v] == five[v]);
    }
    const std::vector<TerrainTile> one = MakeTerrainSet(DrawnLayers(9, 1, 1, 1));
    const std::vector<TerrainTile> many = MakeTerrainSet(DrawnLayers(9, 1, 1, 4));
    for (int t = 0; t < kTransitionCount; ++t) {
        QVERIFY(one[std::size_t(t)].pixels == many[std::size_t(t)].pixels);
    }
}

void TestTransitionVariants::fewVariantsAsFirstDrawn_data() {
    QTest::addColumn<float>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<quint64>("hash");
    // Seed 9's and 1000's sixth variants keep the most different of 128 draws in a tile each.
    QTest::newRow("seed 9, 6 variants") << 9.0f << 6 << quint64(16385021270907199876ULL);
    QTest::newRow("seed 1000, 6 variants") << 1000.0f << 6 << quint64(3614411878081376332ULL);
    // Seed 77's tile 11 misses the tenth at its third variant already.
    QTest::newRow("seed 77, 6 variants") << 77.0f << 6 << quint64(16898002947671566258ULL);
    QTest::newRow("seed 5, 4 variants") << 5.0f << 4 << quint64(4078081889854784082ULL);
}

// Up to six variants, every tile's boundaries are the ones the first search for them drew, a
// full kMostVariantDraws draws each whatever the earlier variants found: the hashes are of the
// masks that search made, before its draws were made cheaper, so sets of a few variants keep
// their bytes.
void TestTransitionVariants::fewVariantsAsFirstDrawn() {
    QFETCH(float, first);
    QFETCH(int, count);
    QFETCH(quint64, hash);
    QCOMPARE(MasksHash(TransitionVariantMasks(SeedsFrom(first, count))), hash);
}

QTEST_APPLESS_MAIN(TestTransitionVariants)
#include "test_transition_variants.moc"

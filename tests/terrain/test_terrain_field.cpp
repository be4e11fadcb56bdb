// SPDX-License-Identifier: MIT
#include <QTest>

#include <algorithm>
#include <cmath>

#include "terrain/terrain_field.h"

// Checks the geometry of a single terrain tile pixel by pixel: how far pixel centres are
// displaced, which corners reach them, and how the field is sorted into grass, fringe and ground.
// Several tests rebuild these quantities from kCorners, Moved and a separately written Weight
// instead of asking the library for them. The tests lettered (a) to (d) hold the conditions that
// let tiles be cut singly and still fit together. The last ones cover a seed's interior
// displacement and the fill mask made from it. MaskPixel is registered as a metatype because a
// data column carries it.
Q_DECLARE_METATYPE(MaskPixel)

namespace {

constexpr double kN = kEdgeDisplacement;
constexpr double kR = kCornerReach;
constexpr int kB = kSeamBand;

Offset PixelCentre(int x, int y) {
    return {x + 0.5, y + 0.5};
}

Offset Moved(int x, int y) {
    const Offset p = PixelCentre(x, y);
    const Offset d = Displacement(p.x, p.y);
    return {p.x + d.x, p.y + d.y};
}

double Length(Offset v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

double Distance(Offset a, double cx, double cy) {
    return Length({a.x - cx, a.y - cy});
}

/// The test's own weight, from the distance.
double Weight(double d) {
    // Example: d = 12.5 with R = 25 gives (1 − 0.25)² = 0.5625. The cut at R is needed because the
    // squared polynomial rises again past it: d = 40 would give 2.4336 instead of 0. Takes the
    // plain distance, whereas CornerWeight takes its square.
    return d < kR ? (1 - d * d / (kR * kR)) * (1 - d * d / (kR * kR)) : 0.0;
}

// Clockwise from the top left, y pointing down. farCorners and the left/top tests in
// cornerBlocksBelongToTheirCorner rely on this order.
constexpr std::array<std::array<double, 2>, 4> kCorners = {{{0, 0}, {32, 0}, {32, 32}, {0, 32}}};

bool InBand(int x, int y) {
    return x < kB || y < kB || x >= kTileSize - kB || y >= kTileSize - kB;
}

bool InAnyCornerBlock(int x, int y) {
    const bool nearX = x < kCornerBlock || x >= kTileSize - kCornerBlock;
    const bool nearY = y < kCornerBlock || y >= kTileSize - kCornerBlock;
    return nearX && nearY;
}

}  // namespace

// Qt Test runs a slot once per row of the slot with the same name plus _data. A failing QVERIFY or
// QCOMPARE leaves the slot at once, so later pixels of that run go unchecked.
class TestTerrainField : public QObject {
    Q_OBJECT

  private slots:
    void displacementStaysInItsEnvelope();
    void everyPixelReachesACorner();
    void noOtherTileReaches();
    void bandDependsOnlyOnItsEdge();
    void cornerBlocksBelongToTheirCorner();
    void weightFixtures_data();
    void weightFixtures();
    void classification_data();
    void classification();
    void interiorDisplacementLeavesBandAndCornersAlone_data();
    void interiorDisplacementLeavesBandAndCornersAlone();
    void fillMaskIsABlobInside();
};

void TestTerrainField::displacementStaysInItsEnvelope() {
    double largest = 0;
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            const Offset p = PixelCentre(x, y);
            const double length = Length(Displacement(p.x, p.y));
            QVERIFY2(length <= DisplacementEnvelope(p.x, p.y) + 1e-12,
                     qPrintable(QStringLiteral("|D| %1 at (%2, %3)").arg(length).arg(x).arg(y)));
            largest = std::max(largest, length);
            // Period 32: the same displacement one tile on, in each direction.
            const Offset right = Displacement(p.x + kTileSize, p.y);
            const Offset below = Displacement(p.x, p.y - kTileSize);
            // The x component is compared after a shift in x, the y component after a shift in y.
            // A period of one tile is what lets a tile be computed without knowing its place in
            // the map.
            QCOMPARE(right.x, Displacement(p.x, p.y).x);
            QCOMPARE(below.y, Displacement(p.x, p.y).y);
        }
    }
    QVERIFY(largest <= kInnerDisplacement);
    // A lower bound as well, since a displacement of zero would satisfy both the envelope and the
    // period.
    QVERIFY2(largest >= 6, "the middle of the tile barely moves");
    QVERIFY(kInnerDisplacement >= 8 && kInnerDisplacement <= 10);
    // Along the edges the envelope is N, give or take the bump's first hundredths.
    for (int i = 0; i < kTileSize; ++i) {
        QVERIFY(DisplacementEnvelope(i + 0.5, 0.5) <= kN + 0.05);
        QVERIFY(DisplacementEnvelope(0.5, i + 0.5) <= kN + 0.05);
    }
}

// (a): R > 16√2, and every displaced pixel is within R of a corner, so a uniform tile is uniform.
void TestTerrainField::everyPixelReachesACorner() {
    // The tile's centre is the point farthest from its nearest corner: 16² + 16² = 512 against R²
    // = 625, leaving about 2.4 px. The loop then checks the displaced points themselves.
    QVERIFY(kR * kR > 2 * 16 * 16);
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            const Offset q = Moved(x, y);
            double nearest = 1e9;
            for (const auto& c : kCorners) {
                nearest = std::min(nearest, Distance(q, c[0], c[1]));
            }
            QVERIFY2(nearest < kR, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        }
    }
}

// (b): R ≤ 32 − N − b, and no corner of a neighbouring tile reaches any pixel of this one.
void TestTerrainField::noOtherTileReaches() {
    QVERIFY(kR <= kTileSize - kN - kB);
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            const Offset q = Moved(x, y);
            for (int j = -1; j <= 2; ++j) {
                for (int i = -1; i <= 2; ++i) {
                    // The corners run over i, j = −1..2, a 4 × 4 grid at multiples of 32. Those
                    // with both indices 0 or 1 are this tile's own, which leaves 12 to test.
                    const bool own = (i == 0 || i == 1) && (j == 0 || j == 1);
                    if (!own) {
                        QVERIFY2(Distance(q, 32.0 * i, 32.0 * j) >= kR,
                                 qPrintable(QStringLiteral("(%1, %2) reached from corner (%3, %4)")
                                                .arg(x)
                                                .arg(y)
                                                .arg(i)
                                                .arg(j)));
                    }
                }
            }
        }
    }
}

// (c): within b of an edge, |p − c| − |D(p)| ≥ R for both corners off that edge.
void TestTerrainField::bandDependsOnlyOnItsEdge() {
    // Corner indices of each edge's far side: top, right, bottom, left.
    const std::array<std::array<int, 2>, 4> farCorners = {{{2, 3}, {0, 3}, {0, 1}, {1, 2}}};
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            const std::array<bool, 4> nearEdge = {y < kB, x >= kTileSize - kB, y >= kTileSize - kB,
                                                  x < kB};
            const Offset p = PixelCentre(x, y);
            const double moved = Length(Displacement(p.x, p.y));
            for (std::size_t edge = 0; edge < 4; ++edge) {
                if (!nearEdge[edge]) {
                    continue;
                }
                for (const int c : farCorners[edge]) {
                    const auto& corner = kCorners[static_cast<std::size_t>(c)];
                    // By the triangle inequality the displaced pixel is at least |p − c| − |D|
                    // from the corner, whichever way it moves. A margin of 0 or more thus puts the
                    // far corner's weight at 0, and the band depends on the edge's own two
                    // corners.
                    const double margin = Distance(p, corner[0], corner[1]) - moved - kR;
                    QVERIFY2(margin >= 0, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
                }
            }
        }
    }
}

// (d): w decreases, w(10.4) > 2 w(24.5), and in each corner block the corner outweighs the
// other three at any point within |D| of the pixel.
void TestTerrainField::cornerBlocksBelongToTheirCorner() {
    // Steps of 0.01 px from 0 to 26, one pixel past R, so the flat zero part is covered too. There
    // the weight may stay equal; inside R it must fall at each step.
    for (int i = 1; i <= 2600; ++i) {
        const double d = i / 100.0;
        const double before = (i - 1) / 100.0;
        QVERIFY(CornerWeight(d * d) <= CornerWeight(before * before));
        if (d < kR) {
            QVERIFY(CornerWeight(d * d) < CornerWeight(before * before));
        }
    }
    QVERIFY(Weight(10.4) > 2 * Weight(24.5));
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            const Offset p = PixelCentre(x, y);
            const double moved = Length(Displacement(p.x, p.y));
            for (std::size_t own = 0; own < 4; ++own) {
                const bool left = own == 0 || own == 3;
                const bool top = own == 0 || own == 1;
                const bool inBlock = (left ? x < kCornerBlock : x >= kTileSize - kCornerBlock) &&
                                     (top ? y < kCornerBlock : y >= kTileSize - kCornerBlock);
                if (!inBlock) {
                    continue;
                }
                // Worst case for the block's own corner: it is taken |D| farther away and the
                // other three |D| nearer, all at once. This bounds any displacement of that length
                // or less.
                const double least =
                    Weight(Distance(p, kCorners[own][0], kCorners[own][1]) + moved);
                double others = 0;
                for (std::size_t c = 0; c < 4; ++c) {
                    if (c != own) {
                        // Clamped at 0 because Weight squares the distance, so a negative one
                        // would count as a positive one.
                        others += Weight(
                            std::max(0.0, Distance(p, kCorners[c][0], kCorners[c][1]) - moved));
                    }
                }
                // Grass wins outright; ground stays out of the fringe, f below −ε.
                QVERIFY(least - others >= kTieLimit);
                // Equivalent to least ≥ 3 · others: 0.6 against 0.2 gives −0.4 / 0.8 = −0.5, which
                // ClassifyField takes as ground. Here the block's corner is ground and the others
                // are grass; the check before it is the reverse case.
                QVERIFY((others - least) / (least + others) <= -kFringeDepth);
            }
        }
    }
}

void TestTerrainField::weightFixtures_data() {
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("weight");
    QTest::newRow("at the corner") << 0.0 << 1.0;
    QTest::newRow("half way") << 12.5 << 0.5625;
    QTest::newRow("at R") << 25.0 << 0.0;
    QTest::newRow("beyond R") << 40.0 << 0.0;
    QTest::newRow("just inside R") << 24.0 << 0.00614656;
}

void TestTerrainField::weightFixtures() {
    QFETCH(double, distance);
    QFETCH(double, weight);
    QVERIFY(std::abs(CornerWeight(distance * distance) - weight) < 1e-15);
}

void TestTerrainField::classification_data() {
    QTest::addColumn<double>("sum");
    QTest::addColumn<double>("weight");
    QTest::addColumn<MaskPixel>("expected");
    QTest::newRow("plain grass") << 0.3 << 0.5 << MaskPixel::Grass;
    QTest::newRow("grass at the tie limit") << 1e-9 << 0.5 << MaskPixel::Grass;
    QTest::newRow("a positive tie is ground, in the fringe") << 5e-10 << 0.5 << MaskPixel::Fringe;
    QTest::newRow("an exact tie") << 0.0 << 0.5 << MaskPixel::Fringe;
    // sum / weight would be −500 here, deep in the ground. The row passes only if the tie test on
    // the sum comes before the ratio.
    QTest::newRow("a negative tie") << -5e-10 << 1e-12 << MaskPixel::Fringe;
    QTest::newRow("f = -0.4, in the fringe") << -0.2 << 0.5 << MaskPixel::Fringe;
    QTest::newRow("f = -0.5, at the fringe's end") << -0.25 << 0.5 << MaskPixel::Ground;
    QTest::newRow("f = -0.498, just inside it") << -0.249 << 0.5 << MaskPixel::Fringe;
    QTest::newRow("all ground") << -0.5 << 0.5 << MaskPixel::Ground;
}

void TestTerrainField::classification() {
    QFETCH(double, sum);
    QFETCH(double, weight);
    QFETCH(MaskPixel, expected);
    QCOMPARE(kFringeDepth, 0.5);
    QCOMPARE(ClassifyField({sum, weight}), expected);
}

void TestTerrainField::interiorDisplacementLeavesBandAndCornersAlone_data() {
    QTest::addColumn<float>("seed");
    QTest::newRow("0") << 0.0f;
    QTest::newRow("1") << 1.0f;
    QTest::newRow("43200.5") << 43200.5f;
    QTest::newRow("-7.25") << -7.25f;
    QTest::newRow("1e30") << 1e30f;
}

void TestTerrainField::interiorDisplacementLeavesBandAndCornersAlone() {
    QFETCH(float, seed);
    const PerPixel<Offset> interior = InteriorDisplacement(seed);
    double largest = 0;
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            const Offset e = interior[static_cast<std::size_t>(PixelIndex(x, y))];
            if (InBand(x, y) || InAnyCornerBlock(x, y)) {
                // Exactly zero, not merely small: any movement in the band could change a pixel
                // there and break the match with neighbouring tiles.
                QVERIFY2(e.x == 0 && e.y == 0,
                         qPrintable(QStringLiteral("(%1, %2) moves").arg(x).arg(y)));
            }
            largest = std::max(largest, Length(e));
        }
    }
    QVERIFY(largest <= kInteriorDisplacement);
    QVERIFY2(largest >= kInteriorDisplacement / 4, "the interior barely moves");
    // Its own seed's: the same seed again gives the same, another seed something else.
    const PerPixel<Offset> again = InteriorDisplacement(seed);
    // Seed 1 is compared with 2, since otherwise it would be compared with itself.
    const PerPixel<Offset> other = InteriorDisplacement(seed == 1.0f ? 2.0f : 1.0f);
    int same = 0;
    int differ = 0;
    for (std::size_t i = 0; i < interior.size(); ++i) {
        same += interior[i].x == again[i].x && interior[i].y == again[i].y;
        differ += interior[i].x != other[i].x || interior[i].y != other[i].y;
    }
    QCOMPARE(same, kTilePixelCount);
    // Far below the pixel count because the band and the corner blocks are zero for both seeds and
    // cannot differ.
    QVERIFY(differ > 100);
}

void TestTerrainField::fillMaskIsABlobInside() {
    for (const float seed : {0.0f, 2.0f, 99.5f, -3.0f}) {
        const PerPixel<bool> mask = FillMask(InteriorDisplacement(seed));
        int inside = 0;
        for (int y = 0; y < kTileSize; ++y) {
            for (int x = 0; x < kTileSize; ++x) {
                const bool variant = mask[static_cast<std::size_t>(PixelIndex(x, y))];
                if (InBand(x, y) || InAnyCornerBlock(x, y)) {
                    QVERIFY(!variant);
                }
                inside += variant;
            }
        }
        // The fill must show over at least a quarter of the tile and at its centre; an empty mask
        // would pass the check in the loop.
        QVERIFY2(inside >= kTilePixelCount / 4, qPrintable(QString::number(inside)));
        QVERIFY(mask[static_cast<std::size_t>(PixelIndex(16, 16))]);
    }
}

QTEST_APPLESS_MAIN(TestTerrainField)
#include "test_terrain_field.moc"

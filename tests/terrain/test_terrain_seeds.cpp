// SPDX-License-Identifier: MIT
#include <QTest>

#include "terrain/terrain_seeds.h"

using Seeds = std::vector<float>;

// Pins down how the layer seeds follow from the first one: grass seeds count up from it, ground
// seeds count down from one below it, and further transition variants take the halves above it.
// AllDistinct is expected to turn down a first seed whose derived seeds collide once rounded to
// float. The data rows sit on both sides of the sizes where that starts, and their lists are
// compared only when the seeds are usable.
class TestTerrainSeeds : public QObject {
    Q_OBJECT

  private slots:
    void seeds_data();
    void seeds();
    void groundSeedsDoNotDependOnTheCounts();
    void transitionSeeds_data();
    void transitionSeeds();
};

void TestTerrainSeeds::seeds_data() {
    QTest::addColumn<float>("first");
    QTest::addColumn<int>("grassCount");
    QTest::addColumn<int>("groundCount");
    QTest::addColumn<bool>("given");
    QTest::addColumn<Seeds>("grass");
    QTest::addColumn<Seeds>("ground");
    QTest::newRow("1000, 3 and 2")
        << 1000.0f << 3 << 2 << true << Seeds{1000, 1001, 1002} << Seeds{999, 998};
    QTest::newRow("a fraction") << 0.5f << 2 << 1 << true << Seeds{0.5f, 1.5f} << Seeds{-0.5f};
    QTest::newRow("negative") << -3.25f << 1 << 3 << true << Seeds{-3.25f}
                              << Seeds{-4.25f, -5.25f, -6.25f};
    QTest::newRow("1 gives ground 0") << 1.0f << 1 << 1 << true << Seeds{1} << Seeds{0};
    // 2^24 + 1 has no float of its own and rounds to the even neighbour 2^24, which is grass 1
    // again.
    QTest::newRow("2^24: the grass seeds run together")
        << 16777216.0f << 2 << 1 << false << Seeds{} << Seeds{};
    QTest::newRow("2^24 with one grass seed")
        << 16777216.0f << 1 << 2 << true << Seeds{16777216.0f} << Seeds{16777215.0f, 16777214.0f};
    QTest::newRow("2^25: ground 1 rounds onto grass 1")
        << 33554432.0f << 1 << 1 << false << Seeds{} << Seeds{};
    // Floats are 4 apart here. −1 is nearest to the first seed, and −2 lies midway and goes to the
    // even neighbour, which is the first seed too.
    QTest::newRow("3 · 2^24: ground 1 and 2 round onto grass 1")
        << 50331648.0f << 1 << 2 << false << Seeds{} << Seeds{};
    // Floats are 2 apart here: 16777219 lies midway and goes to 16777220, exactly the value of
    // grass 3.
    QTest::newRow("2^24 + 2: grass 2 rounds up to grass 3's place")
        << 16777218.0f << 3 << 1 << false << Seeds{} << Seeds{};
    QTest::newRow("huge") << 1e30f << 1 << 1 << false << Seeds{} << Seeds{};
}

void TestTerrainSeeds::seeds() {
    QFETCH(float, first);
    QFETCH(int, grassCount);
    QFETCH(int, groundCount);
    QFETCH(bool, given);
    QFETCH(Seeds, grass);
    QFETCH(Seeds, ground);
    const TerrainSeeds seeds = TerrainLayerSeeds(first, grassCount, groundCount);
    QCOMPARE(AllDistinct(seeds), given);
    if (given) {
        QCOMPARE(seeds.grass, grass);
        QCOMPARE(seeds.ground, ground);
    }
}

// More fill variants never change the seeds that the transitions are drawn from.
void TestTerrainSeeds::groundSeedsDoNotDependOnTheCounts() {
    const TerrainSeeds few = TerrainLayerSeeds(12345.5f, 1, 2);
    const TerrainSeeds many = TerrainLayerSeeds(12345.5f, 1000, 5000);
    QCOMPARE(many.grass.size(), std::size_t(1000));
    QCOMPARE(many.ground.size(), std::size_t(5000));
    QCOMPARE(many.grass.front(), few.grass.front());
    QCOMPARE(many.ground[0], few.ground[0]);
    QCOMPARE(many.ground[1], few.ground[1]);
    // Index 4999 is ground layer 5000, as layers are numbered from 1: 12345.5 − 5000 = 7345.5.
    // Grass layer 1000 is 999 steps up, since grass 1 is the first seed itself.
    QCOMPARE(many.ground[4999], 7345.5f);
    QCOMPARE(GroundLayerSeed(12345.5f, 5000), 7345.5f);
    QCOMPARE(GrassLayerSeed(12345.5f, 1000), 13344.5f);
}

QTEST_APPLESS_MAIN(TestTerrainSeeds)
#include "test_terrain_seeds.moc"

void TestTerrainSeeds::transitionSeeds_data() {
    QTest::addColumn<float>("first");
    QTest::addColumn<int>("transitionCount");
    QTest::addColumn<bool>("given");
    QTest::addColumn<Seeds>("transitions");
    QTest::newRow("one tile each: none") << 1.0f << 1 << true << Seeds{};
    // The count includes the base tile, so 3 tiles need two seeds.
    QTest::newRow("1 with 3 tiles each") << 1.0f << 3 << true << Seeds{1.5f, 2.5f};
    QTest::newRow("negative") << -3.25f << 2 << true << Seeds{-2.75f};
    QTest::newRow("2^24 + 2: transition 1 rounds onto grass 1")
        << 16777218.0f << 2 << false << Seeds{};
    QTest::newRow("2^22 with 3 tiles each")
        << 4194304.0f << 3 << true << Seeds{4194304.5f, 4194305.5f};
    // Floats are 1 apart here: 8388609.5 and 8388610.5 both lie midway and both go to the even
    // 8388610.
    QTest::newRow("2^23 + 1: transitions 1 and 2 round onto each other")
        << 8388609.0f << 3 << false << Seeds{};
}

// The further transition variants have seeds of their own, refused like the layers' when float
// rounding makes two of them equal or one equal to a layer's.
void TestTerrainSeeds::transitionSeeds() {
    QFETCH(float, first);
    QFETCH(int, transitionCount);
    QFETCH(bool, given);
    QFETCH(Seeds, transitions);
    const TerrainSeeds seeds = TerrainLayerSeeds(first, 1, 1, transitionCount);
    QCOMPARE(AllDistinct(seeds), given);
    if (given) {
        QCOMPARE(seeds.transitions, transitions);
    }
}

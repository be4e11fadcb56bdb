// SPDX-License-Identifier: MIT
// What a set is laid out and sampled by: the sheet's default columns, the one weighted pick, the
// tileset map's cells drawn from the variants, and the map's picture as Tiled draws it.
#include <QTest>
#include <cmath>
#include <limits>

#include "core/random_source.h"
#include "tile/map_cells.h"
#include "tile/set_files.h"
#include "tile/sheet.h"
#include "tile/tileset_maker.h"

// Checks how a set's sheet is divided into columns and how the cells of its sample map are picked
// from weighted variants. Replayed numbers pin the exact boundary between two variants, while
// seeded draws pin whole maps, their proportions and their repeatability. The last drawing test
// goes through a complete tileset job, so that its seed and weights are shown to reach the same
// picker. Each table function fills the rows that the test of the same name then fetches one at a
// time.
class TestSampleMaps : public QObject {
    Q_OBJECT

  private slots:
    void defaultSheetColumns_data();
    void defaultSheetColumns();
    void cellsFollowTheRunningSums_data();
    void cellsFollowTheRunningSums();
    void cellsComeFromTheSeededStandardSource();
    void cellsKeepTheProbabilities();
    void cellsRepeatForASeedAndChangeWithIt();
    void aTilesetsMapIsDrawnFromItsSeedAndWeights_data();
    void aTilesetsMapIsDrawnFromItsSeedAndWeights();
    void cellsRefuseWhatCannotBeDrawn_data();
    void cellsRefuseWhatCannotBeDrawn();
};

// The expected value is the smallest divisor of the count at or above its square root, and 0 for a
// count below 1. For 18 the root is about 4.24 and the divisors are 1, 2, 3, 6, 9 and 18, so the
// answer is 6.
void TestSampleMaps::defaultSheetColumns_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("columns");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("negative") << -4 << 0;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("two in a row") << 2 << 2;
    QTest::newRow("a square, 4") << 4 << 2;
    QTest::newRow("6 as 3 x 2") << 6 << 3;
    QTest::newRow("a prime in one row") << 7 << 7;
    QTest::newRow("8 as 4 x 2") << 8 << 4;
    QTest::newRow("12 as 4 x 3, not 3 x 4") << 12 << 4;
    QTest::newRow("a square, 16") << 16 << 4;
    QTest::newRow("18 as 6 x 3") << 18 << 6;
    QTest::newRow("a square, 64") << 64 << 8;
    QTest::newRow("96 as 12 x 8") << 96 << 12;
    QTest::newRow("a million") << 1000000 << 1000;
    QTest::newRow("a large prime") << 999983 << 999983;
    // 46340 is the largest whole number whose square fits an int: 46341 squared is 2147488281,
    // past 2147483647. A search that squares its candidate as an int would overflow one step
    // further on.
    QTest::newRow("the square of 46340") << 2147395600 << 46340;
    // The root lies just above 46340, and a prime has no divisor there but itself, so one row is
    // the only answer.
    QTest::newRow("the largest int, a prime")
        << std::numeric_limits<int>::max() << std::numeric_limits<int>::max();
}

void TestSampleMaps::defaultSheetColumns() {
    QFETCH(int, count);
    QFETCH(int, columns);
    QCOMPARE(DefaultSheetColumns(count), columns);
}

void TestSampleMaps::cellsFollowTheRunningSums_data() {
    QTest::addColumn<QList<double>>("probabilities");
    QTest::addColumn<QList<float>>("values");
    QTest::addColumn<QList<int>>("cells");
    // Running sums 1, 4: a value u picks the first sum above 4u.
    QTest::newRow("one and three")
        << QList<double>{1, 3} << QList<float>{0.0f, 0.2499f, 0.25f, 0.5f, 0.9999f, 0.1f}
        << QList<int>{0, 0, 1, 1, 1, 0};
    // Running sums 0, 1, 1, 3: variants 0 and 2 have no share of the line.
    QTest::newRow("zeros never come up")
        << QList<double>{0, 1, 0, 2} << QList<float>{0.0f, 0.33f, 0.34f, 0.9999f, 0.5f, 0.1f}
        << QList<int>{1, 1, 3, 3, 3, 1};
    // Running sums of the least doubles, 5e-324, 1e-323, 1e-323: u x 1e-323 rounds to 0, 5e-324
    // or 1e-323 itself, which no sum exceeds; that goes to variant 1, never past the last
    // variant nor to the weight of 0 after it.
    QTest::newRow("weights so small that the target rounds up to their total")
        << QList<double>{5e-324, 5e-324, 0} << QList<float>{0.25f, 0.5f, 0.75f, 0.9999f, 0.0f, 0.6f}
        << QList<int>{0, 1, 1, 1, 0, 1};
    // Weights need not add up to 1. Here the total is 0.5, and each u x 0.5 stays below it, so
    // variant 0 takes every cell.
    QTest::newRow("one variant") << QList<double>{0.5}
                                 << QList<float>{0.0f, 0.5f, 0.9999f, 0.1f, 0.2f, 0.3f}
                                 << QList<int>{0, 0, 0, 0, 0, 0};
}

void TestSampleMaps::cellsFollowTheRunningSums() {
    QFETCH(QList<double>, probabilities);
    QFETCH(QList<float>, values);
    QFETCH(QList<int>, cells);
    // The replayed values stand in for a generator, so each cell can be worked out by hand from
    // one known u.
    ReplayRandomSource random(std::vector<float>(values.begin(), values.end()));
    std::vector<int> drawn;
    QString error;
    QVERIFY(DrawMapCells(3, 2, std::vector<double>(probabilities.begin(), probabilities.end()),
                         random, &drawn, &error));
    QCOMPARE(QList<int>(drawn.begin(), drawn.end()), cells);
    // Six cells take exactly six values. A picker that drew extra values would shift each later
    // cell of a seeded map.
    QCOMPARE(random.drawn(), std::size_t(6));
}

void TestSampleMaps::cellsComeFromTheSeededStandardSource() {
    // The first twelve values after seed 1, from tests/data/standard_random_source.txt, each
    // times four variants of equal probability, rounded down.
    const std::vector<int> expected{2, 0, 2, 0, 3, 2, 0, 1, 1, 1, 0, 0};
    std::vector<int> cells;
    QString error;
    // This overload takes a seed in place of a source. Twelve cells use up the twelve values, so a
    // change in their order shows as well as a change in the pick.
    QVERIFY(DrawMapCells(4, 3, {1, 1, 1, 1}, 1.0f, &cells, &error));
    QCOMPARE(cells, expected);
}

void TestSampleMaps::cellsKeepTheProbabilities() {
    const std::vector<double> probabilities{1, 2, 5, 0};
    std::vector<int> cells;
    QString error;
    // The weights add up to 8, so 40000 cells should give about 5000, 10000 and 25000. The seed is
    // fixed, so the counts are the same on each run.
    QVERIFY(DrawMapCells(200, 200, probabilities, 7.0f, &cells, &error));
    QCOMPARE(cells.size(), std::size_t(40000));
    std::vector<int> counts(probabilities.size(), 0);
    for (int cell : cells) {
        // Checked before the cell is used as an index, since a cell out of range would write
        // outside the counts.
        QVERIFY(cell >= 0 && cell < static_cast<int>(probabilities.size()));
        ++counts[static_cast<std::size_t>(cell)];
    }
    // Shares of 1/8, 2/8 and 5/8; a one-point margin is six standard deviations.
    QVERIFY2(std::abs(counts[0] / 40000.0 - 0.125) < 0.01, qPrintable(QString::number(counts[0])));
    QVERIFY2(std::abs(counts[1] / 40000.0 - 0.25) < 0.01, qPrintable(QString::number(counts[1])));
    QVERIFY2(std::abs(counts[2] / 40000.0 - 0.625) < 0.01, qPrintable(QString::number(counts[2])));
    // The last variant has a weight of 0, so even a value close to 1 must not fall through to it.
    QCOMPARE(counts[3], 0);
}

void TestSampleMaps::cellsRepeatForASeedAndChangeWithIt() {
    std::vector<int> first;
    std::vector<int> again;
    std::vector<int> other;
    QString error;
    QVERIFY(DrawMapCells(16, 12, {1, 1, 1}, 42.0f, &first, &error));
    QVERIFY(DrawMapCells(16, 12, {1, 1, 1}, 42.0f, &again, &error));
    QVERIFY(DrawMapCells(16, 12, {1, 1, 1}, 43.0f, &other, &error));
    QCOMPARE(again, first);
    // With 192 cells of three variants, two unrelated maps have practically no chance of being
    // equal.
    QVERIFY(other != first);
}

void TestSampleMaps::aTilesetsMapIsDrawnFromItsSeedAndWeights_data() {
    QTest::addColumn<QList<double>>("weights");  // empty: all 1
    QTest::addColumn<QList<int>>("cells");
    // The first twelve values after seed 1, from tests/data/standard_random_source.txt, each
    // times the weights' sum, against their running sums.
    QTest::newRow("equal weights")
        << QList<double>{} << QList<int>{2, 0, 2, 0, 3, 2, 0, 1, 1, 1, 0, 0};
    // The running sums are 1, 1, 2, 5. The first value lies from 0.5 up to 0.75, as its cell 2
    // among equal weights shows; times 5 that is at least 2.5, past the sum 2, so it picks variant
    // 3.
    QTest::newRow("weights 1, 0, 1, 2")
        << QList<double>{1, 0, 1, 2} << QList<int>{3, 0, 3, 0, 3, 3, 0, 2, 2, 2, 0, 0};
}

/// The tileset's sample map is drawn from the tileset's own seed and weights.
void TestSampleMaps::aTilesetsMapIsDrawnFromItsSeedAndWeights() {
    QFETCH(QList<double>, weights);
    QFETCH(QList<int>, cells);
    TilesetJob job;
    job.seed = 1;
    job.count = 4;
    job.weights.assign(weights.begin(), weights.end());
    job.output.sheetColumns = 2;
    job.output.paths.sheet = QStringLiteral("t.png");
    job.output.paths.tsx = QStringLiteral("t.tsx");
    job.output.paths.map = QStringLiteral("t.tmx");
    // Four by three cells match the twelve expected ones, and the equal-weights row expects the
    // same list as the test that calls DrawMapCells directly with seed 1.
    job.output.mapWidth = 4;
    job.output.mapHeight = 3;
    SetResult result;
    QString error;
    QVERIFY2(RunTilesetJob(job, {}, 1, &result, &error), qPrintable(error));
    QCOMPARE(QList<int>(result.mapCells.begin(), result.mapCells.end()), cells);
}

void TestSampleMaps::cellsRefuseWhatCannotBeDrawn_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<double>>("probabilities");
    QTest::addColumn<QString>("mentions");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("no width") << 0 << 3 << QList<double>{1} << "0 × 3";
    QTest::newRow("negative height") << 3 << -1 << QList<double>{1} << "3 × -1";
    // Each side fits an int but the product is 2^32, which wraps to 0 in 32 bits. The size has to
    // be checked without multiplying in int.
    QTest::newRow("more cells than an int") << 65536 << 65536 << QList<double>{1} << "too many";
    QTest::newRow("no variants") << 2 << 2 << QList<double>{} << "at least one variant";
    // Messages count variants from 1, so the second entry of the list is variant 2.
    QTest::newRow("negative") << 2 << 2 << QList<double>{1, -0.5} << "variant 2, -0.5";
    QTest::newRow("not a number") << 2 << 2 << QList<double>{std::nan("")} << "variant 1, nan";
    QTest::newRow("infinite") << 2 << 2 << QList<double>{1, inf} << "variant 2, inf";
    QTest::newRow("all zero") << 2 << 2 << QList<double>{0, 0} << "add up to 0";
    // Each weight is finite, yet 2e308 is past the largest double, about 1.8e308. Checking the
    // weights one by one would miss it; the sum needs its own check.
    QTest::newRow("a sum beyond doubles")
        << 2 << 2 << QList<double>{1e308, 1e308} << "add up to inf";
}

void TestSampleMaps::cellsRefuseWhatCannotBeDrawn() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QList<double>, probabilities);
    QFETCH(QString, mentions);
    // Recognisable contents, compared again at the end: a refused call must leave the caller's
    // cells as they were.
    std::vector<int> cells{9, 9};
    QString error;
    QVERIFY(!DrawMapCells(width, height,
                          std::vector<double>(probabilities.begin(), probabilities.end()), 1.0f,
                          &cells, &error));
    QVERIFY2(error.contains(mentions), qPrintable(error));
    QCOMPARE(cells, (std::vector<int>{9, 9}));
}

QTEST_APPLESS_MAIN(TestSampleMaps)
#include "test_sample_maps.moc"

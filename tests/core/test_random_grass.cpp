// SPDX-License-Identifier: MIT
#include <QTest>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "core/random_grass.h"
#include "grass_fixture.h"

using namespace fixture;

// Checks the grass run from its arithmetic up to whole painted tiles. Percentages become shares
// and a target number of grass pixels out of 1024, and random values then become tufts, blades and
// dots until that target or the 128th tuft is reached. The small rules are tested by direct calls,
// the rest through runs whose values are mostly replayed from a short list, so that each pixel and
// each draw can be worked out by hand. The replayed lists depend on the order of draws: x, y and
// blade count for a tuft, then colour, angle and length for each blade.
Q_DECLARE_METATYPE(PixelSet)
Q_DECLARE_METATYPE(RunProblem)

namespace {

using Percents = std::array<int, 5>;

/// Replays one tuft at (x0, y0) of nine equal blades, again and again.
std::vector<float> RepeatedBlade(int x0, int y0, float angle, float length, float color = 0) {
    // The third value sets the number of blades: 9 + floor(8 · 0) = 9, the fewest a tuft can have.
    // It must match the loop below, or the values that follow would be taken for the wrong draws.
    std::vector<float> values{ValueFor(x0, 32), ValueFor(y0, 32), 0.0f};
    // Three values for the tuft and 27 for its blades make 30, so the replay starts over exactly
    // where the next tuft begins and each tuft is the same.
    for (int blade = 0; blade < 9; ++blade) {
        values.insert(values.end(), {color, angle, length});
    }
    return values;
}

// Lengths run from 5 to 8, drawn as 5 + floor(4 · r), so this gives the value for step length - 5
// of 4. A length outside 5 to 8 has no such value.
float LengthValue(int length) {
    return ValueFor(length - 5, 4);
}

}  // namespace

// A slot ending in _data fills the table for the slot of the same name, which Qt Test then calls
// once per row; the two names must stay in step. Each test makes its own canvases and random
// source, so no test depends on another having run.
class TestRandomGrass : public QObject {
    Q_OBJECT

  private slots:
    void sharesAndTarget_data();
    void sharesAndTarget();
    void percentagesThatCannotDraw_data();
    void percentagesThatCannotDraw();
    void bladeShapes_data();
    void bladeShapes();
    void bladeDirection_data();
    void bladeDirection();
    void quickMinorOffset_data();
    void quickMinorOffset();
    void quickMinorOffsetsOfEveryStandardAngleAreTheWrittenOnes();
    void colorChoice_data();
    void colorChoice();
    void runStopsInTheMiddleOfABlade();
    void runStopsWhenTheGrassCoversItsShare_data();
    void runStopsWhenTheGrassCoversItsShare();
    void runWithoutBackgroundShareEndsAfter128Tufts();
    void sameValuesGiveTheSameTile();
    void timeOfDaySeedsTheRun();
    void observerAndSwatches();
    void awkwardTextsThroughWholeRuns_data();
    void awkwardTextsThroughWholeRuns();
};

// The target is grass · 1024 / (grass + background), with halves rounded to the even neighbour.
// The percentages need not add up to 100: 117 · 1024 / 130 = 921.6 gives 922.
void TestRandomGrass::sharesAndTarget_data() {
    QTest::addColumn<Percents>("percents");
    QTest::addColumn<qint64>("grassTotal");
    QTest::addColumn<int>("target");
    QTest::newRow("defaults, 614.4") << Percents{30, 20, 6, 4, 40} << qint64(60) << 614;
    QTest::newRow("not adding up to 100, 921.6")
        << Percents{8, 39, 26, 44, 13} << qint64(117) << 922;
    QTest::newRow("no background") << Percents{30, 20, 6, 4, 0} << qint64(60) << 1024;
    QTest::newRow("grass 1 against 100, 10.14") << Percents{1, 0, 0, 0, 100} << qint64(1) << 10;
    // Both halves are exact in binary, so they test the rounding itself: 3 · 1024 / 2048 = 1.5
    // goes up to 2, while 1 · 1024 / 2048 = 0.5 in the next row goes down to 0.
    QTest::newRow("1.5 rounds to 2") << Percents{3, 0, 0, 0, 2045} << qint64(3) << 2;
    QTest::newRow("0.5 rounds to 0") << Percents{1, 0, 0, 0, 2047} << qint64(1) << 0;
    QTest::newRow("millions") << Percents{3000000, 3000000, 3000000, 3000000, 3000000}
                              << qint64(12000000) << 819;
    const int most = std::numeric_limits<int>::max();
    // Four times the largest int does not fit in 32 bits, so both the sum and the expected value
    // need 64. The ratio is still 4/5 of 1024, or 819.2.
    QTest::newRow("largest 32-bit percentages")
        << Percents{most, most, most, most, most} << qint64(4) * most << 819;
    // -10 · 1024 / 30 = -341.33. A negative target is accepted as long as it fits in 16 bits.
    QTest::newRow("negative grass") << Percents{-10, 0, 0, 0, 40} << qint64(-10) << -341;
    // At the ends of the 16-bit range, the target rounded as it is checked.
    QTest::newRow("32767.4375, an odd whole part under a half, fits")
        << Percents{524279, 0, 0, 0, -507895} << qint64(524279) << 32767;
    // The sum is 2048, so the target is -65537 / 2 = -32768.5. Rounded to even it is -32768, which
    // still fits; the range is therefore checked after rounding, not before.
    QTest::newRow("-32768.5 rounds to even, the bottom")
        << Percents{-65537, 0, 0, 0, 67585} << qint64(-65537) << -32768;
}

void TestRandomGrass::sharesAndTarget() {
    QFETCH(Percents, percents);
    QFETCH(qint64, grassTotal);
    QFETCH(int, target);
    const GrassShares shares = ComputeShares(WithPercents(percents));
    QCOMPARE(shares.grassTotal, grassTotal);
    // The shares keep the target unrounded, so it is rounded here before it is compared.
    QCOMPARE(int(RoundToInt16(shares.target)), target);
    QCOMPARE(SharesProblem(shares), RunProblem::None);
}

// The target column holds the unrounded value, and 0 where a sum of zero leaves nothing to divide.
void TestRandomGrass::percentagesThatCannotDraw_data() {
    QTest::addColumn<Percents>("percents");
    QTest::addColumn<RunProblem>("problem");
    QTest::addColumn<double>("target");
    QTest::newRow("all grass 0") << Percents{0, 0, 0, 0, 40} << RunProblem::NoGrass << 0.0;
    // Both sums are zero here, and NoGrass is the answer: missing grass is looked for before a
    // zero total.
    QTest::newRow("grass and background 0")
        << Percents{0, 0, 0, 0, 0} << RunProblem::NoGrass << 0.0;
    QTest::newRow("grass cancelling out")
        << Percents{10, -10, 0, 0, 40} << RunProblem::NoGrass << 0.0;
    // The grass alone is 10, but 10 + (-10) = 0 would be the divisor of the target.
    QTest::newRow("background cancelling the grass")
        << Percents{10, 0, 0, 0, -10} << RunProblem::NoShareOfTile << 0.0;
    // 100 · 1024 / 1 and -100 · 1024 / 1: one beyond each end of the 16-bit range.
    QTest::newRow("target above 16 bits")
        << Percents{100, 0, 0, 0, -99} << RunProblem::TargetOutOfRange << 102400.0;
    QTest::newRow("target below 16 bits")
        << Percents{-100, 0, 0, 0, 101} << RunProblem::TargetOutOfRange << -102400.0;
    // One past each end of the range.
    QTest::newRow("target 32768") << Percents{32, 0, 0, 0, -31} << RunProblem::TargetOutOfRange
                                  << 32768.0;
    QTest::newRow("target -32769")
        << Percents{-32769, 0, 0, 0, 33793} << RunProblem::TargetOutOfRange << -32769.0;
    // 65535 · 1024 / 2048 = 32767.5 lies less than one above the largest 16-bit value, yet its
    // even neighbour is 32768, which does not fit.
    QTest::newRow("target 32767.5, rounded to even 32768")
        << Percents{65535, 0, 0, 0, -63487} << RunProblem::TargetOutOfRange << 32767.5;
    QTest::newRow("target -32768.5625, rounded to -32769")
        << Percents{-524297, 0, 0, 0, 540681} << RunProblem::TargetOutOfRange << -32768.5625;
}

void TestRandomGrass::percentagesThatCannotDraw() {
    QFETCH(Percents, percents);
    Canvases canvases;
    // Two marker colours, one for each canvas, show whether the refused run touched it: even
    // filling it with the run's own background would make every pixel differ from its marker.
    canvases.tile.SetBackground(0x123456);
    canvases.preview.SetBackground(0x654321);
    ReplayRandomSource random({0.5f});
    RunLog log;
    QFETCH(RunProblem, problem);
    QFETCH(double, target);
    const RunResult result = canvases.Run(WithPercents(percents), random, &log);
    QCOMPARE(result.problem, problem);
    QCOMPARE(result.shares.target, target);
    QCOMPARE(log.events, (std::vector<std::string>{"started", "ended"}));
    // The swatches are painted, then nothing further.
    QCOMPARE(canvases.swatchCanvases[4].Pixel(0, 0), ColorOf(DefaultColumns()[4]));
    QCOMPARE(PaintedPixels(canvases.tile, 0x123456).size(), std::size_t(0));
    QCOMPARE(PaintedPixels(canvases.preview, 0x654321).size(), std::size_t(0));
    QVERIFY(!canvases.preview.IsShown());
    // The percentages are judged before the first draw, so a refused run takes no random value.
    QCOMPARE(random.drawn(), std::size_t(0));
}

// The number of pixels is the longer side of the blade after rounding, not its length. At 0.5 rad
// and length 8, 8 · cos = 7.02 gives 7 pixels along x, and y moves by round(k · 0.546) = 0, 1, 1,
// 2, 2, 3, 3.
void TestRandomGrass::bladeShapes_data() {
    QTest::addColumn<int>("x0");
    QTest::addColumn<int>("y0");
    QTest::addColumn<double>("theta");
    QTest::addColumn<int>("length");
    QTest::addColumn<PixelSet>("pixels");
    QTest::newRow("0.5 rad, length 8, wrapping right")
        << 30 << 5 << 0.5 << 8
        << PixelSet{{30, 5}, {31, 6}, {0, 6}, {1, 7}, {2, 7}, {3, 8}, {4, 8}};
    // 6 · sin 2.0 = 5.46 gives 5 pixels down. x moves left by round(k · 0.458) = 0, 0, 1, 1, 2, so
    // the last pixel is at 1 - 2 = -1, which wraps to 31.
    QTest::newRow("2.0 rad, length 6, wrapping left")
        << 1 << 0 << 2.0 << 6 << PixelSet{{1, 0}, {1, 1}, {0, 2}, {0, 3}, {31, 4}};
    // 4.0 rad is just past 5π/4, so the blade steps along y: 5 · sin 4.0 = -3.78 gives 4 pixels,
    // though 5 · cos 4.0 rounds to 3.
    QTest::newRow("4.0 rad, length 5, wrapping up and left")
        << 0 << 0 << 4.0 << 5 << PixelSet{{0, 0}, {31, 31}, {30, 30}, {29, 29}};
    QTest::newRow("0 rad, length 8, along x")
        << 10 << 10 << 0.0 << 8
        << PixelSet{{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {15, 10}, {16, 10}, {17, 10}};
    QTest::newRow("straight down, length 5")
        << 3 << 29 << M_PI / 2 << 5 << PixelSet{{3, 29}, {3, 30}, {3, 31}, {3, 0}, {3, 1}};
}

void TestRandomGrass::bladeShapes() {
    QFETCH(int, x0);
    QFETCH(int, y0);
    QFETCH(double, theta);
    QFETCH(int, length);
    QFETCH(PixelSet, pixels);
    // No background share: the same tuft 128 times, and the tile shows just its blade.
    Canvases canvases;
    ReplayRandomSource random(RepeatedBlade(x0, y0, AngleValue(theta), LengthValue(length)));
    // With the whole share in column 0, any colour value picks that column, so the expected colour
    // is known.
    const auto columns = WithPercents({1, 0, 0, 0, 0});
    QVERIFY(canvases.Run(columns, random).drawn());
    QCOMPARE(PaintedPixels(canvases.tile, ColorOf(columns[4])), pixels);
    for (const Pixel& pixel : pixels) {
        QCOMPARE(canvases.tile.Pixel(pixel.first, pixel.second), ColorOf(columns[0]));
    }
    QVERIFY(PreviewRepeatsTile(canvases.tile, canvases.preview));
}

// The steps go along x in [0, π/4), [3π/4, 5π/4) and [7π/4, 2π), each with its lower end included
// and its upper end left out. The eighths are exact as floats, so these rows fall on the bounds
// themselves, and nextafter gives the closest float below one.
void TestRandomGrass::bladeDirection_data() {
    QTest::addColumn<float>("angle");  // the random value; θ = (r · π) · 2
    QTest::addColumn<bool>("alongX");
    QTest::newRow("0") << 0.0f << true;
    QTest::newRow("just below pi/4") << std::nextafter(0.125f, 0.0f) << true;
    QTest::newRow("pi/4 exactly") << 0.125f << false;
    QTest::newRow("pi/2") << 0.25f << false;
    QTest::newRow("just below 3pi/4") << std::nextafter(0.375f, 0.0f) << false;
    QTest::newRow("3pi/4 exactly") << 0.375f << true;
    QTest::newRow("pi") << 0.5f << true;
    QTest::newRow("5pi/4 exactly") << 0.625f << false;
    QTest::newRow("3pi/2") << 0.75f << false;
    QTest::newRow("7pi/4 exactly") << 0.875f << true;
    QTest::newRow("just below 2pi") << std::nextafter(1.0f, 0.0f) << true;
}

void TestRandomGrass::bladeDirection() {
    // At the diagonals both ways of stepping give the same pixels; the number of pixels
    // tells them apart only off the diagonal, so the stepping axis is checked directly.
    QFETCH(float, angle);
    QFETCH(bool, alongX);
    // This is pi to 15 digits, a little below M_PI, and the same double that the test of every
    // standard angle spells out in bits. The order of the multiplications follows the formula
    // given for the angle column.
    const double theta = (double(angle) * 3.14159265358979) * 2;
    QCOMPARE(BladeStepsAlongX(theta), alongX);
}

// The quick offset is |round(k · slope)|, or kUnsureOffset where the product is too close to a
// half to trust its last bits. The sign is dropped because the direction of a blade is applied
// separately.
void TestRandomGrass::quickMinorOffset_data() {
    QTest::addColumn<double>("slope");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("offset");  // kUnsureOffset: too near a half, or too large
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("the first pixel") << 0.7 << 0 << 0;
    QTest::newRow("rounded down") << 0.4 << 3 << 1;
    QTest::newRow("rounded up") << 0.7 << 3 << 2;
    QTest::newRow("negative, made non-negative") << -0.7 << 3 << 2;
    QTest::newRow("a diagonal") << 0.9999999999999999 << 7 << 7;
    QTest::newRow("a half") << 0.5 << 1 << kUnsureOffset;
    // -0.25 · 6 = -1.5: the distance to a half is measured whatever the sign.
    QTest::newRow("a negative half") << -0.25 << 6 << kUnsureOffset;
    QTest::newRow("within 1e-12 of a half") << 0.5 + 0.9e-12 << 1 << kUnsureOffset;
    QTest::newRow("just beyond 1e-12 of a half") << 0.5 + 1.1e-12 << 1 << 1;
    QTest::newRow("16 and more") << 4.0 << 4 << kUnsureOffset;
    // The limit of 16 holds for the product, not for the result: 2.285 · 7 = 15.995 is below it
    // and rounds to 16, while 4.0 · 4 in the row above is refused.
    QTest::newRow("just below 16") << 2.285 << 7 << 16;
    QTest::newRow("not a number") << nan << 2 << kUnsureOffset;
}

void TestRandomGrass::quickMinorOffset() {
    QFETCH(double, slope);
    QFETCH(int, k);
    QFETCH(int, offset);
    QCOMPARE(QuickMinorOffset(slope, k), offset);
}

void TestRandomGrass::quickMinorOffsetsOfEveryStandardAngleAreTheWrittenOnes() {
    // Every angle value that the program's own source can draw, i · 2^-24, with every pixel
    // of a blade: the quick offset, where it is given, is the written one, rounded here plainly.
    const double pi = std::bit_cast<double>(0x400921FB54442D11ULL);
    const auto written = [](double value) {
        return int(std::abs(fixture::PlainRoundHalfEven(value)));
    };
    // Counted instead of compared inside the loop, so that a failure shows how many of the 7 ·
    // 2^24 offsets differ, not just the first.
    long long unsure = 0;
    long long wrong = 0;
    for (int i = 0; i < (1 << 24); ++i) {
        const double theta = ((i * 0x1.0p-24) * pi) * 2;
        const double sine = std::sin(theta);
        const double cosine = std::cos(theta);
        const double tangent = std::tan(theta);
        const bool alongX = BladeStepsAlongX(theta);
        // A blade has at most 8 pixels, so k ends at 7. It starts at 1 because the first pixel is
        // the origin, with offset 0 at any slope.
        for (int k = 1; k < 8; ++k) {
            // The quotient of sine and cosine may differ from std::tan in its last bits. That
            // changes a rounded offset only near a half, which is where the quick way must answer
            // kUnsureOffset instead.
            const int quick = QuickMinorOffset(alongX ? sine / cosine : cosine / sine, k);
            if (quick == kUnsureOffset) {
                ++unsure;
            } else if (quick != written(alongX ? k * tangent : k / tangent)) {
                ++wrong;
            }
        }
    }
    QCOMPARE(wrong, 0LL);
    // Not needed for the run to be right, but the reason it is quick: here, no offset is unsure.
    qInfo("offsets left to std::tan: %lld", unsure);
}

// The value is compared with the running sums of the weights, and the first sum strictly above it
// picks the column; column 3 takes what is left. A value equal to a sum therefore belongs to the
// next column.
void TestRandomGrass::colorChoice_data() {
    QTest::addColumn<Percents>("percents");
    QTest::addColumn<float>("color");
    QTest::addColumn<int>("column");
    // Equal shares give weights of exactly 0.25; T = 4096 / 4096 = 1 stops after one dot.
    const Percents equal{1, 1, 1, 1, 4092};
    QTest::newRow("0 picks column 0") << equal << 0.0f << 0;
    QTest::newRow("r equal to w0 picks column 1") << equal << 0.25f << 1;
    QTest::newRow("just below w0 + w1") << equal << std::nextafter(0.5f, 0.0f) << 1;
    QTest::newRow("w0 + w1 picks column 2") << equal << 0.5f << 2;
    QTest::newRow("w0 + w1 + w2 picks column 3") << equal << 0.75f << 3;
    QTest::newRow("the top picks column 3") << equal << std::nextafter(1.0f, 0.0f) << 3;
    // The weights are 0, 0.5, 0 and 0.5. At 0 the test 0 < 0 fails, so column 1 is picked; at 0.5
    // the sums for columns 1 and 2 are both 0.5 and fail too, which leaves column 3. The target is
    // again 20 · 1024 / 20480 = 1.
    const Percents gaps{0, 10, 0, 10, 20460};
    QTest::newRow("a zero share is skipped at 0") << gaps << 0.0f << 1;
    QTest::newRow("a zero share is skipped in the middle") << gaps << 0.5f << 3;
}

void TestRandomGrass::colorChoice() {
    QFETCH(Percents, percents);
    QFETCH(float, color);
    QFETCH(int, column);
    Canvases canvases;
    const auto columns = WithPercents(percents);
    // 0.99 gives length 5 + floor(3.96) = 8, so the blade has seven more pixels to go when the
    // target of 1 stops it.
    ReplayRandomSource random(RepeatedBlade(7, 9, 0.0f, 0.99f, color));
    QVERIFY(canvases.Run(columns, random).drawn());
    // The run ends after the first tile dot, with its 64 preview dots.
    QCOMPARE(PaintedPixels(canvases.tile, ColorOf(columns[4])), (PixelSet{{7, 9}}));
    QCOMPARE(canvases.tile.Pixel(7, 9), ColorOf(columns[column]));
    QCOMPARE(PaintedPixels(canvases.preview, ColorOf(columns[4])).size(), std::size_t(64));
    QVERIFY(PreviewRepeatsTile(canvases.tile, canvases.preview));
    // Three draws for the tuft and three for its first blade: the run returns at once, without
    // drawing for the blades that are left.
    QCOMPARE(random.drawn(), std::size_t(6));
}

void TestRandomGrass::runStopsInTheMiddleOfABlade() {
    Canvases canvases;
    const auto columns = WithPercents({3, 0, 0, 0, 1021});  // T = 3
    // The same blade as the first row of bladeShapes, seven pixels long. The stop comes at its
    // third pixel, just after the wrap from x = 31 to 0, so the target must be tested after each
    // dot and not after each blade.
    ReplayRandomSource random(RepeatedBlade(30, 5, AngleValue(0.5), LengthValue(8)));
    QVERIFY(canvases.Run(columns, random).drawn());
    QCOMPARE(PaintedPixels(canvases.tile, ColorOf(columns[4])),
             (PixelSet{{30, 5}, {31, 6}, {0, 6}}));
    QCOMPARE(PaintedPixels(canvases.preview, ColorOf(columns[4])).size(), std::size_t(3 * 64));
    QVERIFY(PreviewRepeatsTile(canvases.tile, canvases.preview));
}

void TestRandomGrass::runStopsWhenTheGrassCoversItsShare_data() {
    QTest::addColumn<Percents>("percents");
    QTest::addColumn<float>("seed");
    QTest::addColumn<int>("covered");
    QTest::newRow("defaults") << Percents{30, 20, 6, 4, 40} << 0.0f << 614;
    QTest::newRow("defaults, another time") << Percents{30, 20, 6, 4, 40} << 45296.5f << 614;
    QTest::newRow("a tenth of background") << Percents{8, 39, 26, 44, 13} << 3600.0f << 922;
    QTest::newRow("a little grass") << Percents{1, 0, 0, 0, 100} << 60.0f << 10;
}

void TestRandomGrass::runStopsWhenTheGrassCoversItsShare() {
    QFETCH(Percents, percents);
    QFETCH(float, seed);
    QFETCH(int, covered);
    Canvases canvases;
    StandardRandomSource random;
    const auto columns = WithPercents(percents);
    // Real random values are used here, with the seed passed as the time of day. The swatches and
    // the observer are optional, and both are left out.
    QVERIFY(DrawRandomGrass(FixedColumns(columns), canvases.tile, canvases.preview, nullptr, random,
                            seed, nullptr)
                .drawn());
    // Every grass pixel is counted once, so exactly T tile pixels have left the background.
    QCOMPARE(int(PaintedPixels(canvases.tile, ColorOf(columns[4])).size()), covered);
    QVERIFY(PreviewRepeatsTile(canvases.tile, canvases.preview));
}

void TestRandomGrass::runWithoutBackgroundShareEndsAfter128Tufts() {
    Canvases canvases;
    // Length value 0 gives the shortest blade, 5 pixels. Painted over and over it stays far below
    // the target of 1024, so the number of tufts is what ends the run.
    ReplayRandomSource random(RepeatedBlade(4, 4, 0.0f, 0.0f));
    RunLog log;
    QVERIFY(canvases.Run(WithPercents({30, 20, 6, 4, 0}), random, &log).drawn());
    // Three draws a tuft and three a blade, nine blades a tuft.
    QCOMPARE(random.drawn(), std::size_t(128 * (3 + 9 * 3)));
    QCOMPARE(log.events.back(), std::string("ended"));
}

void TestRandomGrass::sameValuesGiveTheSameTile() {
    std::vector<float> values;
    // A fixed seed makes the list the same at each run of the test. Both replays get the whole
    // list and keep their own place in it.
    StandardRandomSource source(777.0f);
    for (int i = 0; i < 5000; ++i) {
        values.push_back(source.Next());
    }
    Canvases first;
    Canvases second;
    ReplayRandomSource firstRandom(values);
    ReplayRandomSource secondRandom(values);
    first.Run(DefaultColumns(), firstRandom);
    // The second preview starts out white, so the images can be equal only if the run paints over
    // whatever was there before.
    second.preview.FillBox(0, 0, 255, 255, 0xFFFFFF);
    second.Run(DefaultColumns(), secondRandom);
    QVERIFY(std::ranges::equal(first.tile.RetainedImage(), second.tile.RetainedImage()));
    QVERIFY(std::ranges::equal(first.preview.RetainedImage(), second.preview.RetainedImage()));
    QVERIFY(PreviewRepeatsTile(first.tile, first.preview));
}

void TestRandomGrass::timeOfDaySeedsTheRun() {
    // Canvases and source are new for each call, so the time is all that can make two results
    // differ.
    auto runAt = [](float time) {
        Canvases canvases;
        StandardRandomSource random;
        DrawRandomGrass(FixedColumns(DefaultColumns()), canvases.tile, canvases.preview, nullptr,
                        random, time, nullptr);
        const auto image = canvases.tile.RetainedImage();
        // The pixels are copied out because the canvases are destroyed when the lambda returns.
        return std::vector<ColorValue>(image.begin(), image.end());
    };
    QCOMPARE(runAt(3600.5f), runAt(3600.5f));
    QVERIFY(runAt(3600.5f) != runAt(3601.0f));
}

void TestRandomGrass::observerAndSwatches() {
    Canvases canvases;
    // Each draw gives 0.3, so each tuft starts at floor(32 · 0.3) = 9 in both directions and
    // repeats one blade.
    ReplayRandomSource random({0.3f});
    RunLog log;
    const auto columns = DefaultColumns();
    // Called directly instead of through Run, so that the columns come from the log's reader. The
    // log then shows each column read once, in order, between the start and the end.
    DrawRandomGrass(log.Reader(columns), canvases.tile, canvases.preview, &canvases.swatches,
                    random, 0.0f, &log);
    QCOMPARE(log.events, (std::vector<std::string>{"started", "read 0", "read 1", "read 2",
                                                   "read 3", "read 4", "ended"}));
    for (int i = 0; i < kColumnCount; ++i) {
        // Given the expected colour as the background, PaintedPixels lists the pixels that do not
        // have it; an empty set means the swatch is filled to its edges.
        const PixelSet unpainted = PaintedPixels(canvases.swatchCanvases[i], ColorOf(columns[i]));
        QVERIFY2(unpainted.empty(), qPrintable(QString("swatch %1").arg(i)));
    }
    QVERIFY(canvases.preview.IsShown());
    QVERIFY(!canvases.tile.IsShown());
}

// The four texts of a row go through ReadColumn, and drawn tells whether the percentages that come
// out allow a run. Texts without a number, such as "y" or an empty one, leave no grass.
void TestRandomGrass::awkwardTextsThroughWholeRuns_data() {
    QTest::addColumn<QStringList>("grass");       // red, green, blue, percent of every grass column
    QTest::addColumn<QStringList>("background");  // red, green, blue, percent
    QTest::addColumn<bool>("drawn");
    QTest::newRow("empty texts") << QStringList{"", "", "", ""} << QStringList{"", "", "", ""}
                                 << false;
    QTest::newRow("letters") << QStringList{"abc", "x", "?", "y"}
                             << QStringList{"48", "119", "48", "40"} << false;
    QTest::newRow("blanks and trailing text") << QStringList{" 12 ", "12abc", "+7", " 5 "}
                                              << QStringList{"48", "119", "48", "40"} << true;
    QTest::newRow("huge components") << QStringList{"1e309", "-1e309", "999", "10"}
                                     << QStringList{"99999999999999999999", "0", "0", "40"} << true;
    QTest::newRow("huge grass percent") << QStringList{"47", "128", "79", "2147483648"}
                                        << QStringList{"48", "119", "48", "40"} << true;
    QTest::newRow("huge background percent")
        << QStringList{"47", "128", "79", "1"} << QStringList{"48", "119", "48", "1e309"} << true;
    QTest::newRow("a percent of 100,000 digits")
        << QStringList{"47", "128", "79", QString(100000, '9')}
        << QStringList{"48", "119", "48", "40"} << true;
    // Four columns of 10 make 40, and 40 + (-40) = 0 leaves no total to take a share of.
    QTest::newRow("negative background")
        << QStringList{"47", "128", "79", "10"} << QStringList{"48", "119", "48", "-40"} << false;
    // A percent of 0.4 counts as 0 in each grass column, so there is no grass, although the four
    // fractions would add up to 1.6.
    QTest::newRow("fractions") << QStringList{"2.5", "3.5", "0.5", "0.4"}
                               << QStringList{"48", "119", "48", "40"} << false;
}

void TestRandomGrass::awkwardTextsThroughWholeRuns() {
    QFETCH(QStringList, grass);
    QFETCH(QStringList, background);
    QFETCH(bool, drawn);
    std::array<ColorColumn, kColumnCount> columns;
    for (int i = 0; i < kColumnCount; ++i) {
        // The four grass columns share one list of texts, so a percent in it counts four times in
        // the total.
        const QStringList& texts = i == kBackgroundColumn ? background : grass;
        columns[i] = ReadColumn(texts[0].toStdString(), texts[1].toStdString(),
                                texts[2].toStdString(), texts[3].toStdString());
    }
    Canvases canvases;
    StandardRandomSource random;
    RunLog log;
    const RunResult result = canvases.Run(columns, random, &log);
    QCOMPARE(result.drawn(), drawn);
    // The observer hears of the end whether or not anything was drawn, so code waiting for it is
    // not left hanging.
    QCOMPARE(log.events.back(), std::string("ended"));
    if (drawn) {
        // No pixel is named here: the check holds for any random values, as long as each preview
        // copy agrees with the tile.
        QVERIFY(PreviewRepeatsTile(canvases.tile, canvases.preview));
    }
}

QTEST_APPLESS_MAIN(TestRandomGrass)
#include "test_random_grass.moc"

// SPDX-License-Identifier: MIT
// Whole runs replayed from fixed values against a plain run written here, step by step, with its
// own images, rounding and colour packing: every tile, preview and number of draws must be the
// same to the byte, whichever way the program paints (the program's canvases, canvases of other
// sizes, the tile alone).
#include <QTest>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "core/canvas.h"
#include "core/random_grass.h"
#include "core/random_source.h"
#include "grass_fixture.h"

using fixture::RunLog;
using fixture::ValueFor;
using fixture::WithPercents;
using Columns = std::array<ColorColumn, kColumnCount>;
using Values = std::vector<float>;

namespace plain {

/// A picture with a FillBox of its own: the pixels of the box that lie inside are painted.
struct Image {
    Image(int width, int height, ColorValue background)
        : width(width), height(height), pixels(std::size_t(width) * height, background) {}

    void FillBox(int x1, int y1, int x2, int y2, ColorValue color) {
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) {
                if (x >= 0 && x < width && y >= 0 && y < height) {
                    pixels[std::size_t(y) * width + x] = color;
                }
            }
        }
    }

    int width;
    int height;
    std::vector<ColorValue> pixels;
};

/// A value taken to 16 bits; NaN and values beyond the range as the program takes them.
int To16Bits(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    return int(std::clamp(fixture::PlainRoundHalfEven(value), -32768.0, 32767.0));
}

ColorValue Pack(const ColorColumn& column) {
    const auto byte = [](double component) {
        return ColorValue(std::clamp(To16Bits(component), 0, 255));
    };
    return byte(column.red) + 256 * byte(column.green) + 65536 * byte(column.blue);
}

/// How a run ended, so that each row can show that it tests what its name says: Target is the
/// stop test at the last pixel of a blade, TargetMidBlade before it.
enum class Ending { Target, TargetMidBlade, AllTufts };

struct Run {
    Image tile;
    Image preview;
    std::size_t draws = 0;
    Ending ending = Ending::AllTufts;
};

/// The run, each step as written, with the values in place of the random source.
Run DrawGrass(const Columns& columns, const Values& values, QSize tileSize, QSize previewSize) {
    const double pi = std::bit_cast<double>(0x400921FB54442D11ULL);
    std::size_t drawn = 0;
    const auto next = [&] { return double(values[drawn++ % values.size()]); };

    long long grass = 0;
    for (int i = 0; i < 4; ++i) {
        grass += columns[i].percent;
    }
    double w[4];
    for (int i = 0; i < 4; ++i) {
        w[i] = columns[i].percent / double(grass);
    }
    const int target = To16Bits(double(grass * 1024) / double(grass + columns[4].percent));
    const ColorValue background = Pack(columns[4]);
    Run run{Image(tileSize.width(), tileSize.height(), background),
            Image(previewSize.width(), previewSize.height(), background)};

    bool painted[32][32] = {};
    int covered = 0;
    for (int tuft = 1; tuft <= 128; ++tuft) {
        const int x0 = int(std::floor(32 * next()));
        const int y0 = int(std::floor(32 * next()));
        const int blades = 9 + int(std::floor(8 * next()));
        for (int blade = 1; blade <= blades; ++blade) {
            const double pick = next();
            int column = 3;
            if (pick < w[0]) {
                column = 0;
            } else if (pick < w[0] + w[1]) {
                column = 1;
            } else if (pick < (w[0] + w[1]) + w[2]) {
                column = 2;
            }
            const ColorValue color = Pack(columns[column]);
            const double theta = (next() * pi) * 2;
            const int length = 5 + int(std::floor(4 * next()));
            const int dx = To16Bits(length * std::cos(theta));
            const int dy = To16Bits(length * std::sin(theta));
            const int sx = dx >= 0 ? 1 : -1;
            const int sy = dy >= 0 ? 1 : -1;
            const bool alongX = (theta >= 0 && theta < pi / 4) ||
                                (theta >= (pi * 3) / 4 && theta < (pi * 5) / 4) ||
                                (theta >= (pi * 7) / 4 && theta < pi * 2);
            const int pixels = alongX ? std::abs(dx) : std::abs(dy);
            for (int k = 0; k < pixels; ++k) {
                int x = 0;
                int y = 0;
                if (alongX) {
                    x = x0 + k * sx;
                    y = y0 + sy * std::abs(To16Bits(k * std::tan(theta)));
                } else {
                    x = x0 + sx * std::abs(To16Bits(k / std::tan(theta)));
                    y = y0 + k * sy;
                }
                if (x < 0) {
                    x += 32;
                }
                if (x > 31) {
                    x -= 32;
                }
                if (y < 0) {
                    y += 32;
                }
                if (y > 31) {
                    y -= 32;
                }
                for (int m = 0; m < 8; ++m) {
                    for (int q = 0; q < 8; ++q) {
                        run.preview.FillBox(x + 32 * m, y + 32 * q, x + 32 * m, y + 32 * q, color);
                    }
                }
                if (!painted[x][y]) {
                    painted[x][y] = true;
                    ++covered;
                }
                run.tile.FillBox(x, y, x, y, color);
                if (covered >= target) {
                    run.draws = drawn;
                    run.ending = k < pixels - 1 ? Ending::TargetMidBlade : Ending::Target;
                    return run;
                }
            }
        }
    }
    run.draws = drawn;
    return run;
}

}  // namespace plain

Q_DECLARE_METATYPE(Columns)
Q_DECLARE_METATYPE(Values)
Q_DECLARE_METATYPE(plain::Ending)

namespace {

/// Random values as a run draws them, from a generator the standard fixes bit for bit.
Values RandomValues(unsigned seed, int count) {
    std::mt19937 engine(seed);
    Values values;
    for (int i = 0; i < count; ++i) {
        values.push_back(float(engine() >> 8) * 0x1.0p-24f);
    }
    return values;
}

float LengthValue(int length) {
    return ValueFor(length - 5, 4);
}

/// Tufts at (x0, y0), each with `angles.size()` blades (9 to 16) at the given angle values, of
/// the given length, the colour values taken in turn.
Values Tufts(const std::vector<std::array<int, 2>>& origins, const std::vector<float>& angles,
             int length, const std::vector<float>& colors) {
    Values values;
    for (const auto& [x0, y0] : origins) {
        values.insert(values.end(),
                      {ValueFor(x0, 32), ValueFor(y0, 32), ValueFor(int(angles.size()) - 9, 8)});
        for (std::size_t blade = 0; blade < angles.size(); ++blade) {
            values.insert(values.end(),
                          {colors[blade % colors.size()], angles[blade], LengthValue(length)});
        }
    }
    return values;
}

/// Random tufts whose origins all lie in the tile's top-left 8 × 8 pixels: they cover at most
/// 22 × 22 pixels, so no target above that is reached and all 128 tufts are drawn.
Values CrowdedTufts(unsigned seed) {
    Values values = RandomValues(seed, 128 * (3 + 16 * 3));
    for (std::size_t tuft = 0, at = 0; tuft < 128; ++tuft) {
        values[at] /= 4;
        values[at + 1] /= 4;
        const int blades = 9 + int(std::floor(8 * double(values[at + 2])));
        at += 3 + 3 * std::size_t(blades);
    }
    return values;
}

/// Angle values that step along x and along y by turns, each diagonal with its two neighbours.
std::vector<float> AnglesAroundTheDiagonals() {
    std::vector<float> angles;
    for (const float diagonal : {0.125f, 0.375f, 0.625f, 0.875f}) {
        angles.insert(angles.end(),
                      {std::nextafter(diagonal, 0.0f), diagonal, std::nextafter(diagonal, 1.0f)});
    }
    return angles;
}

/// Sixteen directions a sixteenth of a turn apart, the four axes and the diagonals among them.
std::vector<float> SixteenDirections() {
    std::vector<float> angles;
    for (int i = 0; i < 16; ++i) {
        angles.push_back(i / 16.0f);
    }
    return angles;
}

/// Gives its values as they are, outside [0, 1) too, where ReplayRandomSource would give 0.
class UncheckedReplay : public RandomSource {
  public:
    explicit UncheckedReplay(Values values) : values_(std::move(values)) {}
    float Next() override { return values_[drawn_++ % values_.size()]; }
    void Reseed(float) override { drawn_ = 0; }
    std::size_t drawn() const { return drawn_; }

  private:
    Values values_;
    std::size_t drawn_ = 0;
};

struct Outcome {
    std::vector<ColorValue> tile;
    std::vector<ColorValue> preview;
    std::size_t draws = 0;
    RunResult result;
};

std::vector<ColorValue> PixelsOf(const Canvas& canvas) {
    const auto image = canvas.RetainedImage();
    return {image.begin(), image.end()};
}

Outcome FullRun(const Columns& columns, const Values& values, QSize tileSize, QSize previewSize) {
    Canvas tile(tileSize.width(), tileSize.height());
    Canvas preview(previewSize.width(), previewSize.height());
    ReplayRandomSource random(values);
    const RunResult result =
        DrawRandomGrass(FixedColumns(columns), tile, preview, nullptr, random, 0.0f, nullptr);
    return {PixelsOf(tile), PixelsOf(preview), random.drawn(), result};
}

Outcome TileRun(const Columns& columns, const Values& values, QSize tileSize) {
    Canvas tile(tileSize.width(), tileSize.height());
    ReplayRandomSource random(values);
    const RunResult result =
        DrawRandomGrassTile(FixedColumns(columns), tile, random, 0.0f, nullptr);
    return {PixelsOf(tile), {}, random.drawn(), result};
}

void CompareResults(const RunResult& actual, const RunResult& expected) {
    QCOMPARE(actual.problem, expected.problem);
    QCOMPARE(actual.shares.grassTotal, expected.shares.grassTotal);
    QCOMPARE(actual.shares.target, expected.shares.target);
    QVERIFY(actual.shares.weights == expected.shares.weights);
}

const QSize kTile(kTileSize, kTileSize);
const QSize kPreview(kPreviewSize, kPreviewSize);

}  // namespace

class TestReplayedRuns : public QObject {
    Q_OBJECT

  private slots:
    void runsMatchThePlainRun_data();
    void runsMatchThePlainRun();
    void tileRunMatchesTheFullRun_data();
    void tileRunMatchesTheFullRun();
    void canvasesOfOtherSizesAreClipped_data();
    void canvasesOfOtherSizesAreClipped();
    void anglesBeyondOneTurnAreDrawnAsWritten();
    void tileRunTellsItsObserverAndPaintsNothingElse();
    void tileRunThatCannotDrawKeepsTheTile();
};

void TestReplayedRuns::runsMatchThePlainRun_data() {
    QTest::addColumn<Columns>("columns");
    QTest::addColumn<Values>("values");
    QTest::addColumn<plain::Ending>("ending");  // Target: at the end of a blade or within it
    const std::vector<float> kFourColors = {0.1f, 0.6f, 0.9f, 0.97f};
    QTest::newRow("defaults") << WithPercents({30, 20, 6, 4, 40}) << RandomValues(1, 20000)
                              << plain::Ending::Target;
    QTest::newRow("defaults, other values")
        << WithPercents({30, 20, 6, 4, 40}) << RandomValues(7, 20000) << plain::Ending::Target;
    // T = 3: the third pixel of a seven-pixel blade that wraps from x = 31 to 0.
    QTest::newRow("target reached mid-blade")
        << WithPercents({3, 0, 0, 0, 1021})
        << Tufts({{30, 5}}, std::vector<float>(9, fixture::AngleValue(0.5)), 8, {0.0f})
        << plain::Ending::TargetMidBlade;
    QTest::newRow("the first dot reaches the target")
        << WithPercents({1, 1, 1, 1, 4092}) << RandomValues(3, 100)
        << plain::Ending::TargetMidBlade;
    QTest::newRow("all 128 tufts")
        << WithPercents({30, 20, 6, 4, 0}) << CrowdedTufts(4) << plain::Ending::AllTufts;
    QTest::newRow("one grass column")
        << WithPercents({0, 0, 25, 0, 40}) << RandomValues(5, 20000) << plain::Ending::Target;
    QTest::newRow("uneven percentages")
        << WithPercents({8, 39, 26, 44, 13}) << RandomValues(6, 40000) << plain::Ending::Target;
    QTest::newRow("a little grass")
        << WithPercents({1, 0, 0, 0, 100}) << RandomValues(8, 1000) << plain::Ending::Target;
    // Every corner and the middle of every edge, blades of 8 pixels in 16 directions.
    QTest::newRow("blades wrapping at every edge and corner")
        << WithPercents({30, 20, 6, 4, 0})
        << Tufts({{0, 0}, {31, 0}, {0, 31}, {31, 31}, {0, 16}, {31, 16}, {16, 0}, {16, 31}},
                 SixteenDirections(), 8, kFourColors)
        << plain::Ending::AllTufts;
    QTest::newRow("blades at and beside the diagonals")
        << WithPercents({30, 20, 6, 4, 0})
        << Tufts({{0, 0}, {31, 31}, {5, 27}}, AnglesAroundTheDiagonals(), 7, kFourColors)
        << plain::Ending::AllTufts;
}

void TestReplayedRuns::runsMatchThePlainRun() {
    QFETCH(Columns, columns);
    QFETCH(Values, values);
    QFETCH(plain::Ending, ending);
    const plain::Run expected = plain::DrawGrass(columns, values, kTile, kPreview);
    if (ending == plain::Ending::Target) {
        QVERIFY(expected.ending != plain::Ending::AllTufts);
    } else {
        QCOMPARE(expected.ending, ending);
    }
    const Outcome actual = FullRun(columns, values, kTile, kPreview);
    QVERIFY(actual.result.drawn());
    QVERIFY(actual.tile == expected.tile.pixels);
    QVERIFY(actual.preview == expected.preview.pixels);
    QCOMPARE(actual.draws, expected.draws);
}

void TestReplayedRuns::tileRunMatchesTheFullRun_data() {
    runsMatchThePlainRun_data();
}

void TestReplayedRuns::tileRunMatchesTheFullRun() {
    QFETCH(Columns, columns);
    QFETCH(Values, values);
    const Outcome full = FullRun(columns, values, kTile, kPreview);
    const Outcome tileAlone = TileRun(columns, values, kTile);
    QVERIFY(tileAlone.tile == full.tile);
    QCOMPARE(tileAlone.draws, full.draws);
    CompareResults(tileAlone.result, full.result);
}

void TestReplayedRuns::canvasesOfOtherSizesAreClipped_data() {
    QTest::addColumn<QSize>("tileSize");
    QTest::addColumn<QSize>("previewSize");
    QTest::newRow("a smaller preview") << kTile << QSize(100, 70);
    QTest::newRow("a larger preview") << kTile << QSize(300, 260);
    QTest::newRow("a narrow, tall tile") << QSize(20, 40) << kPreview;
    QTest::newRow("a larger tile") << QSize(40, 33) << kPreview;
    QTest::newRow("one pixel each") << QSize(1, 1) << QSize(1, 1);
}

void TestReplayedRuns::canvasesOfOtherSizesAreClipped() {
    QFETCH(QSize, tileSize);
    QFETCH(QSize, previewSize);
    const Columns columns = WithPercents({30, 20, 6, 4, 40});
    const Values values = RandomValues(9, 20000);
    const plain::Run expected = plain::DrawGrass(columns, values, tileSize, previewSize);
    const Outcome full = FullRun(columns, values, tileSize, previewSize);
    QVERIFY(full.tile == expected.tile.pixels);
    QVERIFY(full.preview == expected.preview.pixels);
    QCOMPARE(full.draws, expected.draws);
    const Outcome tileAlone = TileRun(columns, values, tileSize);
    QVERIFY(tileAlone.tile == expected.tile.pixels);
    QCOMPARE(tileAlone.draws, expected.draws);
}

void TestReplayedRuns::anglesBeyondOneTurnAreDrawnAsWritten() {
    // A source may break its promise of values in [0, 1). Angles of several turns, or below 0,
    // give slopes whose offsets are large or fall anywhere: the run takes them as written.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Values values = Tufts(
        {{3, 4}, {30, 1}, {17, 29}},
        {1.5f, 2.75f, 100.125f, 1e6f, -0.3f, nan, 3.0f, 12345.678f, 1.0f, -7.0f, 0.999f, 33.33f}, 8,
        {0.1f, 0.6f, 0.9f, 0.97f});
    const Columns columns = WithPercents({30, 20, 6, 4, 0});
    const plain::Run expected = plain::DrawGrass(columns, values, kTile, kPreview);
    Canvas tile(kTileSize, kTileSize);
    Canvas preview(kPreviewSize, kPreviewSize);
    UncheckedReplay random(values);
    DrawRandomGrass(FixedColumns(columns), tile, preview, nullptr, random, 0.0f, nullptr);
    QVERIFY(PixelsOf(tile) == expected.tile.pixels);
    QVERIFY(PixelsOf(preview) == expected.preview.pixels);
    QCOMPARE(random.drawn(), expected.draws);
    Canvas tileAlone(kTileSize, kTileSize);
    UncheckedReplay sameValues(values);
    DrawRandomGrassTile(FixedColumns(columns), tileAlone, sameValues, 0.0f, nullptr);
    QVERIFY(PixelsOf(tileAlone) == expected.tile.pixels);
}

void TestReplayedRuns::tileRunTellsItsObserverAndPaintsNothingElse() {
    Canvas tile(kTileSize, kTileSize);
    ReplayRandomSource random(RandomValues(10, 20000));
    RunLog log;
    const Columns columns = fixture::DefaultColumns();
    QVERIFY(DrawRandomGrassTile(log.Reader(columns), tile, random, 0.0f, &log).drawn());
    QCOMPARE(log.events, (std::vector<std::string>{"started", "read 0", "read 1", "read 2",
                                                   "read 3", "read 4", "ended"}));
    QVERIFY(!tile.IsShown());
    QCOMPARE(tile.background(), fixture::ColorOf(columns[kBackgroundColumn]));
}

void TestReplayedRuns::tileRunThatCannotDrawKeepsTheTile() {
    Canvas tile(kTileSize, kTileSize);
    tile.SetBackground(0x123456);
    tile.FillBox(3, 4, 3, 4, 0x654321);
    const std::vector<ColorValue> before = PixelsOf(tile);
    ReplayRandomSource random({0.5f});
    RunLog log;
    const RunResult result =
        DrawRandomGrassTile(FixedColumns(WithPercents({0, 0, 0, 0, 40})), tile, random, 0.0f, &log);
    QCOMPARE(result.problem, RunProblem::NoGrass);
    QCOMPARE(log.events, (std::vector<std::string>{"started", "ended"}));
    QVERIFY(PixelsOf(tile) == before);
    QCOMPARE(random.drawn(), std::size_t(0));
}

QTEST_APPLESS_MAIN(TestReplayedRuns)
#include "test_replayed_runs.moc"

// SPDX-License-Identifier: MIT
// How much a generation run costs beside the dot-by-dot stores that any run has to make. Each
// worst-case run is timed in turns with that floor, and the program prints the ratio; so is a tile
// of each side from 16 to 128, against the floor of storing its own dots.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/random_grass.h"
#include "ratio_reporter.h"

namespace {

constexpr int kTufts = 128;
constexpr int kBlades = 16;
constexpr int kBladePixels = 8;

// Each figure is the median of many short repetitions, so that a busy moment on a shared machine
// moves a few of them and not the figure.
constexpr int kRepetitions = 101;
constexpr double kSecondsPerRepetition = 0.03;

/// The worst case's axes in the order its angle values give them: θ = 0, π/2, π and 3π/2.
constexpr std::array<float, 4> kAxisAngles = {0.0f, 0.25f, 0.5f, 0.75f};
/// Colour values that pick the grass columns 0, 1, 2 and 3 of the default weights.
constexpr std::array<float, 4> kColumnPicks = {0.1f, 0.6f, 0.9f, 0.97f};
constexpr int kMiddle = kTileSize / 2;

/// Every tuft at the tile's middle with 16 blades of length 8 along the four axes: 8 pixels
/// a blade, and never more than 29 tile pixels covered, so all 128 tufts are drawn.
std::vector<float> WorstCaseValues() {
    std::vector<float> values;
    for (int tuft = 0; tuft < kTufts; ++tuft) {
        values.insert(values.end(), {0.5f, 0.5f, 0.99f});
        for (int blade = 0; blade < kBlades; ++blade) {
            values.insert(values.end(), {kColumnPicks[blade % 4], kAxisAngles[blade % 4], 0.99f});
        }
    }
    return values;
}

/// The default grass with no background share: the target of 1024 pixels is never reached.
std::array<ColorColumn, kColumnCount> NoBackgroundColumns() {
    std::array<ColorColumn, kColumnCount> columns = DefaultColorColumns();
    columns[kBackgroundColumn].percent = 0;
    return columns;
}

ColorValue ColorOf(const ColorColumn& column) {
    return PackColor(column.red, column.green, column.blue);
}

void Repeated(benchmark::internal::Benchmark* bench) {
    bench->Unit(benchmark::kMicrosecond)
        ->MinTime(kSecondsPerRepetition)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
}

/// One blade of the worst case as tile steps from the middle.
struct AxisBlade {
    int stepX;
    int stepY;
    ColorValue color;
};

/// The least work any run must do for the worst case: each of its 16,384 dots stored 64 times
/// into a 256 × 256 array and once into a 32 × 32 array, at the pixels the run paints and in
/// its order (the 64 copies column of copies by column of copies), and nothing else.
class DotByDotFloor {
  public:
    DotByDotFloor() {
        const auto columns = NoBackgroundColumns();
        for (int axis = 0; axis < 4; ++axis) {
            // 0 → +x, 1 → +y, 2 → −x, 3 → −y.
            const int sign = axis < 2 ? 1 : -1;
            axes_[axis] = {axis % 2 == 0 ? sign : 0, axis % 2 == 1 ? sign : 0,
                           ColorOf(columns[axis])};
        }
    }

    void Paint(ColorValue* tile, ColorValue* preview) {
        // The compiler must not see where the blades go, as it cannot in a run.
        benchmark::DoNotOptimize(axes_.data());
        for (int tuft = 0; tuft < kTufts; ++tuft) {
            for (int blade = 0; blade < kBlades; ++blade) {
                const AxisBlade axis = axes_[blade % 4];
                int x = kMiddle;
                int y = kMiddle;
                for (int k = 0; k < kBladePixels; ++k) {
                    ColorValue* const dot = preview + y * kPreviewSize + x;
#pragma GCC unroll 8
                    for (int m = 0; m < kPreviewCopies; ++m) {
#pragma GCC unroll 8
                        for (int q = 0; q < kPreviewCopies; ++q) {
                            dot[q * kTileSize * kPreviewSize + m * kTileSize] = axis.color;
                        }
                    }
                    tile[y * kTileSize + x] = axis.color;
                    x += axis.stepX;
                    y += axis.stepY;
                }
            }
        }
        benchmark::DoNotOptimize(preview);
        benchmark::DoNotOptimize(tile);
        benchmark::ClobberMemory();
    }

  private:
    std::array<AxisBlade, 4> axes_{};
};

/// A canvas's pixels as an array for the floor to store into. The floor stores into the very
/// arrays that the run paints, so that both meet the same memory and the same cache sets.
ColorValue* ArrayOf(Canvas& canvas) {
    return const_cast<ColorValue*>(canvas.RetainedImage().data());
}

/// Whether the floor paints the picture of the worst-case run: it stands for the run only then.
bool FloorPaintsTheRunsPicture(DotByDotFloor& floor) {
    const auto columns = NoBackgroundColumns();
    const ColorValue background = ColorOf(columns[kBackgroundColumn]);
    std::vector<ColorValue> floorTile(kTileSize * kTileSize, background);
    std::vector<ColorValue> floorPreview(kPreviewSize * kPreviewSize, background);
    floor.Paint(floorTile.data(), floorPreview.data());
    Canvas tile(kTileSize, kTileSize);
    Canvas preview(kPreviewSize, kPreviewSize);
    ReplayRandomSource random(WorstCaseValues());
    DrawRandomGrass(FixedColumns(columns), tile, preview, nullptr, random, 0.0f, nullptr);
    return std::ranges::equal(tile.RetainedImage(), floorTile) &&
           std::ranges::equal(preview.RetainedImage(), floorPreview);
}

using Clock = std::chrono::steady_clock;

double SecondsBetween(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double>(end - start).count();
}

/// Times `run` and the floor in turns, one of each an iteration, so that both meet the same load
/// on a shared machine; the floor stores into `tile` and `preview`, the run's own canvases. The
/// benchmark's time is the run's; "floor_us" is the floor's, and "ratio" the run's time over the
/// floor's in the repetition.
template <typename Run>
void TimeAgainstFloor(benchmark::State& state, Canvas& tile, Canvas& preview, const Run& run) {
    DotByDotFloor floor;
    if (!FloorPaintsTheRunsPicture(floor)) {
        state.SkipWithError("the floor paints another picture than the worst-case run");
        return;
    }
    double runSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        floor.Paint(ArrayOf(tile), ArrayOf(preview));
        const Clock::time_point middle = Clock::now();
        run();
        const Clock::time_point end = Clock::now();
        floorSeconds += SecondsBetween(start, middle);
        runSeconds += SecondsBetween(middle, end);
        state.SetIterationTime(SecondsBetween(middle, end));
    }
    state.counters["floor_us"] =
        benchmark::Counter(floorSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = runSeconds / floorSeconds;
}

void BM_WorstCaseRun(benchmark::State& state) {
    Canvas tile(kTileSize, kTileSize);
    Canvas preview(kPreviewSize, kPreviewSize);
    ReplayRandomSource random(WorstCaseValues());
    const ColumnReader columns = FixedColumns(NoBackgroundColumns());
    TimeAgainstFloor(state, tile, preview, [&] {
        DrawRandomGrass(columns, tile, preview, nullptr, random, 0.0f, nullptr);
        benchmark::DoNotOptimize(preview.RetainedImage().data());
        benchmark::DoNotOptimize(tile.RetainedImage().data());
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_WorstCaseRun)->Apply(Repeated)->UseManualTime();

/// The same run as grass-tile makes it when it writes no preview: the tile alone.
void BM_WorstCaseTileRun(benchmark::State& state) {
    Canvas tile(kTileSize, kTileSize);
    Canvas floorPreview(kPreviewSize, kPreviewSize);  // the run has none; the floor stores here
    ReplayRandomSource random(WorstCaseValues());
    const ColumnReader columns = FixedColumns(NoBackgroundColumns());
    TimeAgainstFloor(state, tile, floorPreview, [&] {
        DrawRandomGrassTile(columns, tile, random, 0.0f, nullptr);
        benchmark::DoNotOptimize(tile.RetainedImage().data());
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_WorstCaseTileRun)->Apply(Repeated)->UseManualTime();

/// A run as the window makes it: default columns, the program's own random source.
void BM_DefaultRun(benchmark::State& state) {
    Canvas tile(kTileSize, kTileSize);
    Canvas preview(kPreviewSize, kPreviewSize);
    StandardRandomSource random;
    const ColumnReader reader = FixedColumns(DefaultColorColumns());
    float seed = 0;
    for (auto _ : state) {
        DrawRandomGrass(reader, tile, preview, nullptr, random, seed, nullptr);
        seed += 1;
        benchmark::DoNotOptimize(preview.RetainedImage().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DefaultRun)->Apply(Repeated);

/// One dot of a run: where it lands on the tile and its colour.
struct TileDot {
    int index;  // y · side + x
    ColorValue color;
};

/// The seeds of the sized runs, the same at every side.
constexpr int kSizedSeeds = 16;

/// The dots that a run with the default columns paints on a tile `side` pixels square from
/// `seed`, in their order, as the trace tells them, wrapped onto the tile.
std::vector<TileDot> DotsOfSizedRun(const TileGeometry& geometry, float seed) {
    const int side = geometry.side();
    std::vector<TileDot> dots;
    Canvas tile(side, side);
    StandardRandomSource random;
    TraceSizedGrassTile(FixedColumns(DefaultColorColumns()), geometry, tile, random, seed,
                        [&](int x, int y, ColorValue color) {
                            const int wrappedX = (x + side) % side;
                            const int wrappedY = (y + side) % side;
                            dots.push_back({wrappedY * side + wrappedX, color});
                        });
    return dots;
}

/// A tile's run at the side in the benchmark's argument, with the default columns, the run
/// stopping when the grass covers its share, timed in turns with the floor of storing the same
/// dots into the tile's pixels and nothing else. A run of each of 16 seeds in turn. The cost
/// should follow the tile's area: "ns_per_pixel" is the run's time over side².
void BM_SizedTile(benchmark::State& state) {
    const TileGeometry geometry = *TileGeometry::ForSide(static_cast<int>(state.range(0)));
    const int side = geometry.side();
    std::vector<std::vector<TileDot>> dots;
    for (int seed = 0; seed < kSizedSeeds; ++seed) {
        dots.push_back(DotsOfSizedRun(geometry, static_cast<float>(seed)));
    }
    Canvas tile(side, side);
    StandardRandomSource random;
    const ColumnReader columns = FixedColumns(DefaultColorColumns());
    double runSeconds = 0;
    double floorSeconds = 0;
    int seed = 0;
    for (auto _ : state) {
        ColorValue* const pixels = ArrayOf(tile);
        const std::vector<TileDot>& runDots = dots[static_cast<std::size_t>(seed)];
        benchmark::DoNotOptimize(runDots.data());
        const Clock::time_point start = Clock::now();
        for (const TileDot& dot : runDots) {
            pixels[dot.index] = dot.color;
        }
        benchmark::DoNotOptimize(pixels);
        benchmark::ClobberMemory();
        const Clock::time_point middle = Clock::now();
        DrawSizedGrassTile(columns, geometry, tile, random, static_cast<float>(seed), nullptr);
        benchmark::DoNotOptimize(tile.RetainedImage().data());
        benchmark::ClobberMemory();
        const Clock::time_point end = Clock::now();
        floorSeconds += SecondsBetween(start, middle);
        runSeconds += SecondsBetween(middle, end);
        state.SetIterationTime(SecondsBetween(middle, end));
        seed = (seed + 1) % kSizedSeeds;
    }
    state.counters["floor_us"] =
        benchmark::Counter(floorSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = runSeconds / floorSeconds;
    state.counters["ns_per_pixel"] =
        benchmark::Counter(runSeconds * 1e9 / (side * side), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SizedTile)->Arg(16)->Arg(32)->Arg(64)->Arg(128)->Apply(Repeated)->UseManualTime();

/// Prints the usual table and, at the end, the medians of the ratios of the runs timed in turns
/// with the floor (RatioReporter compares the medians of separate benchmarks instead).
class TurnRatioReporter : public benchmark::ConsoleReporter {
  public:
    TurnRatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            const auto ratio = run.counters.find("ratio");
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
                ratio != run.counters.end()) {
                const std::string& args = run.run_name.args;
                medians_.push_back({run.run_name.function_name + (args.empty() ? "" : "/" + args),
                                    ratio->second.value, run.GetAdjustedRealTime(),
                                    run.counters.at("floor_us").value});
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        if (medians_.empty()) {
            return;
        }
        std::ostream& out = GetOutputStream();
        out << "\nRuns against the dot-by-dot floor, medians of " << kRepetitions
            << " repetitions:\n";
        for (const Median& median : medians_) {
            WriteRatio(out, median.name, 22, median.ratio);
            out << " x the floor  (run " << std::setprecision(1) << median.runMicroseconds
                << " us, floor " << median.floorMicroseconds << " us)\n";
        }
        out.flush();
    }

  private:
    struct Median {
        std::string name;
        double ratio;
        double runMicroseconds;
        double floorMicroseconds;
    };
    std::vector<Median> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    TurnRatioReporter reporter;
    return RunInterleaved(argc, argv, reporter);
}

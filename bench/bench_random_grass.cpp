// SPDX-License-Identifier: MIT
// How much a generation run costs beside the dot-by-dot stores that any run has to make. The
// program prints each worst-case run as a ratio to that floor, both medians of the same process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/canvas.h"
#include "core/random_grass.h"

namespace {

constexpr int kTufts = 128;
constexpr int kBlades = 16;
constexpr int kBladePixels = 8;
constexpr int kDotsPerRun = kTufts * kBlades * kBladePixels;
constexpr int kFillsPerDot = kPreviewCopies * kPreviewCopies + 1;

// Each figure is the median of many short repetitions, so that a busy moment on a shared machine
// moves a few of them and not the figure.
constexpr int kRepetitions = 101;
constexpr double kSecondsPerRepetition = 0.05;

constexpr const char* kFloorName = "BM_DotByDotFloor";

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

void CountFills(benchmark::State& state) {
    state.counters["fills"] = benchmark::Counter(double(kDotsPerRun) * kFillsPerDot,
                                                 benchmark::Counter::kIsIterationInvariantRate);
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
    explicit DotByDotFloor(ColorValue background)
        : preview_(kPreviewSize * kPreviewSize, background),
          tile_(kTileSize * kTileSize, background) {
        const auto columns = NoBackgroundColumns();
        for (int axis = 0; axis < 4; ++axis) {
            // 0 → +x, 1 → +y, 2 → −x, 3 → −y.
            const int sign = axis < 2 ? 1 : -1;
            axes_[axis] = {axis % 2 == 0 ? sign : 0, axis % 2 == 1 ? sign : 0,
                           ColorOf(columns[axis])};
        }
    }

    void Paint() {
        // The compiler must not see where the blades go, as it cannot in a run.
        benchmark::DoNotOptimize(axes_.data());
        ColorValue* const preview = preview_.data();
        ColorValue* const tile = tile_.data();
        for (int tuft = 0; tuft < kTufts; ++tuft) {
            for (int blade = 0; blade < kBlades; ++blade) {
                const AxisBlade axis = axes_[blade % 4];
                int x = kMiddle;
                int y = kMiddle;
                for (int k = 0; k < kBladePixels; ++k) {
                    ColorValue* const dot = preview + y * kPreviewSize + x;
                    for (int m = 0; m < kPreviewCopies; ++m) {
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

    bool Equals(const Canvas& tile, const Canvas& preview) const {
        return std::ranges::equal(tile.RetainedImage(), tile_) &&
               std::ranges::equal(preview.RetainedImage(), preview_);
    }

  private:
    std::vector<ColorValue> preview_;
    std::vector<ColorValue> tile_;
    std::array<AxisBlade, 4> axes_{};
};

void BM_DotByDotFloor(benchmark::State& state) {
    const auto columns = NoBackgroundColumns();
    DotByDotFloor floor(ColorOf(columns[kBackgroundColumn]));
    // The floor stands for the run only if it paints the run's picture.
    floor.Paint();
    Canvas tile(kTileSize, kTileSize);
    Canvas preview(kPreviewSize, kPreviewSize);
    ReplayRandomSource random(WorstCaseValues());
    DrawRandomGrass(FixedColumns(columns), tile, preview, nullptr, random, 0.0f, nullptr);
    if (!floor.Equals(tile, preview)) {
        state.SkipWithError("the floor paints another picture than the worst-case run");
        return;
    }
    for (auto _ : state) {
        floor.Paint();
    }
    CountFills(state);
}
BENCHMARK(BM_DotByDotFloor)->Apply(Repeated);

void BM_WorstCaseRun(benchmark::State& state) {
    Canvas tile(kTileSize, kTileSize);
    Canvas preview(kPreviewSize, kPreviewSize);
    ReplayRandomSource random(WorstCaseValues());
    const ColumnReader columns = FixedColumns(NoBackgroundColumns());
    for (auto _ : state) {
        DrawRandomGrass(columns, tile, preview, nullptr, random, 0.0f, nullptr);
        benchmark::DoNotOptimize(preview.RetainedImage().data());
        benchmark::DoNotOptimize(tile.RetainedImage().data());
        benchmark::ClobberMemory();
    }
    CountFills(state);
}
BENCHMARK(BM_WorstCaseRun)->Apply(Repeated);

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

/// Prints the usual table and, at the end, each worst-case run's median as a ratio to the
/// floor's median.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    explicit RatioReporter(std::vector<std::string> runs)
        : ConsoleReporter(OO_Tabular), runs_(std::move(runs)) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
                !run.error_occurred) {
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto floor = medians_.find(kFloorName);
        if (floor == medians_.end()) {
            return;
        }
        std::ostream& out = GetOutputStream();
        out << "\nMedians of " << kRepetitions << " repetitions, as ratios to " << kFloorName
            << " (" << std::lround(floor->second) << " us):\n";
        for (const std::string& name : runs_) {
            const auto median = medians_.find(name);
            if (median != medians_.end()) {
                out << "  " << std::left << std::setw(24) << name << std::right << std::fixed
                    << std::setprecision(2) << std::setw(5) << median->second / floor->second
                    << "  (" << std::lround(median->second) << " us)\n";
            }
        }
        out.flush();
    }

  private:
    std::vector<std::string> runs_;
    std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    // The repetitions of all benchmarks take turns, so that the machine's load at any moment
    // falls on each of them alike; a flag given on the command line still wins.
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }
    RatioReporter reporter({"BM_WorstCaseRun"});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

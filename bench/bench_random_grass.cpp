// SPDX-License-Identifier: MIT
// How much a generation run costs beside the plain pixel stores it has to make.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/canvas.h"
#include "core/random_grass.h"

namespace {

constexpr int kTufts = 128;
constexpr int kBlades = 16;
constexpr int kBladePixels = 8;
constexpr int kBladePixelsPerRun = kTufts * kBlades * kBladePixels;

/// Every tuft at the tile's middle with 16 blades of length 8 along the four axes: 8 pixels
/// a blade, and never more than 29 tile pixels covered, so all 128 tufts are drawn.
std::vector<float> WorstCaseValues() {
    const float angles[] = {0.0f, 0.25f, 0.5f, 0.75f};
    const float colors[] = {0.1f, 0.6f, 0.9f, 0.97f};
    std::vector<float> values;
    for (int tuft = 0; tuft < kTufts; ++tuft) {
        values.insert(values.end(), {0.5f, 0.5f, 0.99f});
        for (int blade = 0; blade < kBlades; ++blade) {
            values.insert(values.end(), {colors[blade % 4], angles[blade % 4], 0.99f});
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

void BM_WorstCaseRun(benchmark::State& state) {
    Canvas tile(kTileSize, kTileSize);
    Canvas preview(kPreviewSize, kPreviewSize);
    ReplayRandomSource random(WorstCaseValues());
    const ColumnReader columns = FixedColumns(NoBackgroundColumns());
    for (auto _ : state) {
        DrawRandomGrass(columns, tile, preview, nullptr, random, 0.0f, nullptr);
        benchmark::DoNotOptimize(preview.RetainedImage().data());
        benchmark::ClobberMemory();
    }
    state.counters["fills"] =
        benchmark::Counter(double(kBladePixelsPerRun) * (kPreviewCopies * kPreviewCopies + 1),
                           benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WorstCaseRun)->Unit(benchmark::kMicrosecond);

/// The same number of one-pixel stores into images of the same sizes, with nothing else.
void BM_PlainStores(benchmark::State& state) {
    std::vector<std::uint32_t> tile(kTileSize * kTileSize);
    std::vector<std::uint32_t> preview(kPreviewSize * kPreviewSize);
    for (auto _ : state) {
        std::uint32_t color = 0x307730;
        for (int i = 0; i < kBladePixelsPerRun; ++i) {
            const int x = (i * 7) & (kTileSize - 1);
            const int y = ((i * 13) >> 3) & (kTileSize - 1);
            for (int m = 0; m < kPreviewCopies; ++m) {
                for (int q = 0; q < kPreviewCopies; ++q) {
                    preview[(y + kTileSize * q) * kPreviewSize + x + kTileSize * m] = color;
                }
            }
            tile[y * kTileSize + x] = color;
            color += 0x010101;
        }
        benchmark::DoNotOptimize(preview.data());
        benchmark::DoNotOptimize(tile.data());
        benchmark::ClobberMemory();
    }
    state.counters["fills"] =
        benchmark::Counter(double(kBladePixelsPerRun) * (kPreviewCopies * kPreviewCopies + 1),
                           benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PlainStores)->Unit(benchmark::kMicrosecond);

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
    }
}
BENCHMARK(BM_DefaultRun)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// SPDX-License-Identifier: MIT
// Tiles per second of grass-tile's batch: each variant drawn and encoded, the files kept in
// memory so that the disk does not take part.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImageWriter>

#include "tile/tile_batch.h"

namespace {

constexpr int kTilesPerBatch = 1000;

/// Encodes each image as the file would hold it, and forgets it.
bool EncodeInMemory(const QImage& image, const QString&, const char* format, QString* error) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) {
        *error = writer.errorString();
        return false;
    }
    benchmark::DoNotOptimize(buffer.data().size());
    return true;
}

TilesJob BatchOptions(const char* output) {
    TilesJob options;
    options.output = QString::fromLatin1(output);
    options.columns = DefaultColorColumns();
    options.count = kTilesPerBatch;
    options.seed = 1.0f;
    options.numbered = true;
    return options;
}

void RunBatch(benchmark::State& state, const TilesJob& options, int workers) {
    QString error;
    for (auto _ : state) {
        if (!RunTilesJob(options, EncodeInMemory, nullptr, workers, &error)) {
            state.SkipWithError(error.toLocal8Bit().constData());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * options.count);
}

/// Argument: the number of worker threads.
void BM_BmpTiles(benchmark::State& state) {
    RunBatch(state, BatchOptions("Grass.bmp"), static_cast<int>(state.range(0)));
}

void BM_PngTiles(benchmark::State& state) {
    RunBatch(state, BatchOptions("Grass.png"), static_cast<int>(state.range(0)));
}

void BM_BmpTilesWithPreviews(benchmark::State& state) {
    TilesJob options = BatchOptions("Grass.bmp");
    options.preview = QStringLiteral("Preview.bmp");
    RunBatch(state, options, static_cast<int>(state.range(0)));
}

void BM_PngSheet(benchmark::State& state) {
    TilesJob options = BatchOptions("Sheet.png");
    options.numbered = false;
    options.sheetColumns = 40;
    RunBatch(state, options, static_cast<int>(state.range(0)));
}

void WorkerCounts(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(1)->Arg(DefaultWorkerCount())->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_BmpTiles)->Apply(WorkerCounts);
BENCHMARK(BM_PngTiles)->Apply(WorkerCounts);
BENCHMARK(BM_BmpTilesWithPreviews)->Apply(WorkerCounts);
BENCHMARK(BM_PngSheet)->Apply(WorkerCounts);
BENCHMARK_MAIN();

// SPDX-License-Identifier: MIT
// grass-tile's batch writing its files, beside a plain loop that writes the same files by the
// same protocol on the same number of threads: each file under a temporary name, renamed into
// place, and the file system flushed once at the end. The loop's files are encoded beforehand,
// so it does only what any batch must do on the disk. Printed as a ratio to the loop.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "image/tile_image.h"
#include "ratio_reporter.h"
#include "tile/batch_file_writer.h"
#include "tile/file_names.h"
#include "tile/tile_batch.h"

namespace {

constexpr int kTilesPerBatch = 1000;
constexpr int kRepetitions = 31;
constexpr const char* kFloorName = "BM_PlainWriteLoop";

TilesJob BatchOptions(const QString& directory) {
    TilesJob options;
    options.output = QDir(directory).filePath(QStringLiteral("Grass.bmp"));
    options.columns = DefaultColorColumns();
    options.count = kTilesPerBatch;
    options.numbered = true;
    options.seed = 1.0f;
    return options;
}

/// The files the batch writes, as the loop writes them: each one's name and bytes.
struct PlainFile {
    QByteArray path;
    QByteArray bytes;
};

std::vector<PlainFile> FilesOf(const TilesJob& options) {
    std::vector<PlainFile> files;
    const ImageSink keep = [&files](const QImage& image, const QString& path, const char* format,
                                    QString* error) {
        PlainFile file{QFile::encodeName(path), {}};
        if (!EncodeImage(image, format, &file.bytes, error)) {
            return false;
        }
        files.push_back(std::move(file));
        return true;
    };
    QString error;
    RunTilesJob(options, keep, {}, 1, &error);
    return files;
}

/// One file by the protocol, with plain system calls: a new temporary file beside it, written,
/// closed and renamed into place.
bool WritePlain(const PlainFile& file) {
    QByteArray temporary = file.path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return false;
    }
    const bool written =
        write(fd, file.bytes.constData(), std::size_t(file.bytes.size())) == file.bytes.size();
    return close(fd) == 0 && written && rename(temporary.constData(), file.path.constData()) == 0;
}

bool Flush(const QString& directory) {
    const int fd = open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY);
    const bool flushed = fd >= 0 && syncfs(fd) == 0 && fsync(fd) == 0;
    if (fd >= 0) {
        close(fd);
    }
    return flushed;
}

void Repeated(benchmark::internal::Benchmark* bench) {
    bench->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
}

void BM_PlainWriteLoop(benchmark::State& state) {
    QTemporaryDir directory(QDir::current().filePath(QStringLiteral("bench-XXXXXX")));
    const std::vector<PlainFile> files = FilesOf(BatchOptions(directory.path()));
    const int workers = DefaultWorkerCount();
    for (auto _ : state) {
        std::atomic<int> next = 0;
        std::atomic<bool> failed = false;
        const auto work = [&] {
            for (int i = next++; i < int(files.size()); i = next++) {
                if (!WritePlain(files[std::size_t(i)])) {
                    failed = true;
                }
            }
        };
        std::vector<std::jthread> threads;
        for (int i = 1; i < workers; ++i) {
            threads.emplace_back(work);
        }
        work();
        threads.clear();
        if (failed || !Flush(directory.path())) {
            state.SkipWithError("the plain loop could not write its files");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kTilesPerBatch);
}
BENCHMARK(BM_PlainWriteLoop)->Apply(Repeated);

/// grass-tile's batch as the program runs it: drawn, encoded and written by BatchFileWriter.
void BM_BatchToFiles(benchmark::State& state) {
    QTemporaryDir directory(QDir::current().filePath(QStringLiteral("bench-XXXXXX")));
    const TilesJob options = BatchOptions(directory.path());
    QString error;
    for (auto _ : state) {
        BatchFileWriter files;
        if (!RunTilesJob(options, files.Sink(), {}, DefaultWorkerCount(), &error) ||
            !files.Finish(&error)) {
            state.SkipWithError(error.toLocal8Bit().constData());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kTilesPerBatch);
}
BENCHMARK(BM_BatchToFiles)->Apply(Repeated);

/// The same batch kept in memory: drawing and encoding alone, on the same threads.
void BM_BatchInMemory(benchmark::State& state) {
    const TilesJob options = BatchOptions(QStringLiteral("."));
    const ImageSink encode = [](const QImage& image, const QString&, const char* format,
                                QString* error) {
        QByteArray bytes;
        const bool encoded = EncodeImage(image, format, &bytes, error);
        benchmark::DoNotOptimize(bytes.data());
        return encoded;
    };
    QString error;
    for (auto _ : state) {
        if (!RunTilesJob(options, encode, {}, DefaultWorkerCount(), &error)) {
            state.SkipWithError(error.toLocal8Bit().constData());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kTilesPerBatch);
}
BENCHMARK(BM_BatchInMemory)->Apply(Repeated);

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter(kFloorName, {"BM_BatchToFiles", "BM_BatchInMemory"});
    reporter.SetUnit(benchmark::kMillisecond);
    return RunInterleaved(argc, argv, reporter);
}

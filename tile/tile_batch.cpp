#include "tile/tile_batch.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>
#include <thread>

#include "core/random_source.h"
#include "image/tile_image.h"
#include "tile/file_names.h"
#include "tile/sheet.h"

namespace {

bool Emit(const ImageSink& sink, const QImage& image, const QString& path, QString* error) {
    return sink(image, path, ImageFormatFor(path), error);
}

/// One batch: workers take variants in turn, draw them and write them or place them in the
/// sheets; the first failure, by variant number, is the one reported.
class Batch {
  public:
    Batch(const TileOptions& options, const std::vector<float>& seeds, const ImageSink& sink,
          const ProgressCallback& progress)
        : options_(options), seeds_(seeds), sink_(sink), progress_(progress) {
        if (packed()) {
            tileSheet_ = BlankSheet(options.count, options.sheetColumns, kTileSize * options.scale);
            tilePixels_ = PixelsOf(tileSheet_, options.sheetColumns);
        }
        if (packed() && wantsPreview()) {
            previewSheet_ =
                BlankSheet(options.count, options.sheetColumns, kPreviewSize * options.scale);
            previewPixels_ = PixelsOf(previewSheet_, options.sheetColumns);
        }
    }

    bool Run(int workers, QString* error) {
        if (!SheetsReady()) {
            *error = QCoreApplication::translate("grass-tile",
                                                 "There is not enough memory for the sheet.");
            return false;
        }
        RunWorkers(workers);
        QString why;
        if (failedAt_ == kNoFailure && packed() && !WriteSheets(&why)) {
            RecordFailure(options_.count, std::move(why));
        }
        *error = failure_;
        return failedAt_ == kNoFailure;
    }

  private:
    static constexpr int kNoFailure = std::numeric_limits<int>::max();

    bool wantsPreview() const { return !options_.preview.isEmpty(); }
    bool packed() const { return options_.sheetColumns > 0; }

    QString NameOf(const QString& path, int index) const {
        return options_.numbered ? VariantFileName(path, index + 1, options_.count) : path;
    }

    bool SheetsReady() const {
        return !packed() || (!tileSheet_.isNull() && (!wantsPreview() || !previewSheet_.isNull()));
    }

    /// This thread and workers - 1 more, until every variant is made or one has failed.
    void RunWorkers(int workers) {
        std::vector<std::jthread> threads;
        for (int i = 1; i < std::min(workers, options_.count); ++i) {
            threads.emplace_back([this] { Work(); });
        }
        Work();
    }

    void Work() {
        VariantCanvases canvases;
        for (int index = next_++; index < options_.count && !stopped_; index = next_++) {
            QString why;
            if (!MakeVariant(index, canvases, &why)) {
                RecordFailure(index, std::move(why));
                return;
            }
            ReportProgress();
        }
    }

    /// Draws variant `index` and writes or places it.
    bool MakeVariant(int index, VariantCanvases& canvases, QString* error) {
        const RunResult run =
            DrawVariant(options_.columns, seeds_[static_cast<std::size_t>(index)], canvases);
        if (!run.drawn()) {
            *error = RunProblemText(run.problem);
            return false;
        }
        const QImage tile = ScaledImage(CanvasImage(canvases.tile), options_.scale);
        const QImage preview =
            wantsPreview() ? ScaledImage(CanvasImage(canvases.preview), options_.scale) : QImage();
        if (packed()) {
            PlaceCell(tilePixels_, index, tile);
            if (wantsPreview()) {
                PlaceCell(previewPixels_, index, preview);
            }
            return true;
        }
        return Emit(sink_, tile, NameOf(options_.output, index), error) &&
               (!wantsPreview() || Emit(sink_, preview, NameOf(options_.preview, index), error));
    }

    bool WriteSheets(QString* error) {
        return Emit(sink_, tileSheet_, options_.output, error) &&
               (!wantsPreview() || Emit(sink_, previewSheet_, options_.preview, error));
    }

    void RecordFailure(int index, QString why) {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        if (index < failedAt_) {
            failedAt_ = index;
            failure_ = std::move(why);
        }
    }

    void ReportProgress() {
        if (progress_) {
            const std::lock_guard lock(mutex_);
            progress_(++done_, options_.count);
        }
    }

    const TileOptions& options_;
    const std::vector<float>& seeds_;
    const ImageSink& sink_;
    const ProgressCallback& progress_;
    QImage tileSheet_;
    QImage previewSheet_;
    SheetPixels tilePixels_;
    SheetPixels previewPixels_;
    std::atomic<int> next_ = 0;
    int done_ = 0;  // guarded by mutex_
    std::atomic<bool> stopped_ = false;
    std::mutex mutex_;
    int failedAt_ = kNoFailure;
    QString failure_;
};

}  // namespace

QString RunProblemText(RunProblem problem) {
    switch (problem) {
        case RunProblem::NoGrass:
            return QCoreApplication::translate(
                "grass-tile",
                "There is no grass to draw: the percentages of the grass columns 0 to 3 add up "
                "to 0. Give at least one of them a percentage above 0 with --column.");
        case RunProblem::NoShareOfTile:
            return QCoreApplication::translate(
                "grass-tile",
                "The grass has no share of the tile: the percentages of columns 0 to 3 and of "
                "the background column 4 add up to 0. Use percentages from 0 to 100.");
        case RunProblem::TargetOutOfRange:
            return QCoreApplication::translate(
                "grass-tile",
                "These percentages give the grass a share of the tile that cannot be drawn. "
                "Use percentages from 0 to 100.");
        case RunProblem::None:
            break;
    }
    return {};
}

RunResult DrawVariant(const std::array<ColorColumn, kColumnCount>& columns, float seed,
                      VariantCanvases& canvases) {
    // The run reseeds its source from the time of day it is given, so the seed goes there.
    StandardRandomSource random;
    return DrawRandomGrass(FixedColumns(columns), canvases.tile, canvases.preview, nullptr, random,
                           seed, nullptr);
}

bool MakeTiles(const TileOptions& options, const std::vector<float>& seeds, const ImageSink& sink,
               const ProgressCallback& progress, int workers, QString* error) {
    Batch batch(options, seeds, sink, progress);
    return batch.Run(workers, error);
}

int DefaultWorkerCount() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// SPDX-License-Identifier: MIT
#include "tile/tile_batch.h"

#include <QCoreApplication>
#include <algorithm>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

#include "image/tile_image.h"
#include "tile/file_names.h"
#include "tile/sheet.h"
#include "tile/variant_seeds.h"

namespace {

/// Gives `image` to the sink under `path`, in the format that its name asks for, or --format's
/// for standard output.
bool Emit(const ImageSink& sink, const TileOptions& options, const QImage& image,
          const QString& path, QString* error) {
    const char* format =
        path == kStandardOutput ? options.standardOutputFormat : ImageFormatFor(path);
    return sink.put(image, path, format, error);
}

/// One batch: workers take variants in turn, draw them and write them or place them in the
/// sheets; the first failure, by variant number, is the one reported. No worker starts a
/// variant more than `workers` places beyond the lowest one not yet finished, so a failure at
/// variant k leaves nothing put beyond k + workers - 1; and the variants are committed in their
/// order, so none at or beyond k is.
class Batch {
  public:
    Batch(const TileOptions& options, const ImageSink& sink, const ProgressCallback& progress)
        : options_(options),
          sink_(sink),
          progress_(progress),
          finished_(static_cast<std::size_t>(options.count), false) {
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

    bool Run(int workers, const ThreadStarter& startThread, QString* error) {
        if (!SheetsReady()) {
            *error = QCoreApplication::translate("grass-tile",
                                                 "There is not enough memory for the sheet.");
            return false;
        }
        window_ = std::clamp(workers, 1, options_.count);
        RunWorkers(startThread);
        QString why;
        if (failedAt_ == kNoFailure && packed() && !(WriteSheets(&why) && CommitSheets(&why))) {
            failedAt_ = options_.count;
            failure_ = QCoreApplication::translate("grass-tile",
                                                   "%1 (the sheet of %2 variants "
                                                   "from seed %3)")
                           .arg(why)
                           .arg(options_.count)
                           .arg(SeedText(options_.seeds.front()));
        }
        *error = failure_;
        return failedAt_ == kNoFailure;
    }

  private:
    static constexpr int kNoFailure = std::numeric_limits<int>::max();

    bool wantsPreview() const { return !options_.preview.isEmpty(); }
    bool packed() const { return options_.sheetColumns > 0; }
    float SeedOf(int index) const { return options_.seeds[static_cast<std::size_t>(index)]; }

    QString NameOf(const QString& path, int index) const {
        return options_.numbered ? VariantFileName(path, index + 1, options_.count) : path;
    }

    bool SheetsReady() const {
        return !packed() || (!tileSheet_.isNull() && (!wantsPreview() || !previewSheet_.isNull()));
    }

    /// This thread and window_ - 1 more, until every variant is made or one has failed. A thread
    /// that cannot be started leaves the work to those that could.
    void RunWorkers(const ThreadStarter& startThread) {
        std::vector<std::jthread> threads;
        for (int i = 1; i < window_; ++i) {
            try {
                threads.push_back(startThread([this] { Work(); }));
            } catch (const std::system_error&) {
                break;
            }
        }
        Work();
    }

    void Work() {
        Canvas tile(kTileSize, kTileSize);
        int index = 0;
        while (TakeVariant(&index)) {
            QString why;
            const bool made = MakeVariant(index, tile, &why);
            FinishVariant(index, made, why);
        }
    }

    /// The next variant to make, once it lies within the window; false when there is none or
    /// the batch has failed.
    bool TakeVariant(int* index) {
        std::unique_lock lock(mutex_);
        windowMoved_.wait(lock, [this] {
            return stopped_ || next_ >= options_.count || next_ < lowestUnfinished_ + window_;
        });
        if (stopped_ || next_ >= options_.count) {
            return false;
        }
        *index = next_++;
        return true;
    }

    void FinishVariant(int index, bool made, const QString& why) {
        {
            const std::lock_guard lock(mutex_);
            if (!made) {
                Fail(index, why);
            } else {
                finished_[static_cast<std::size_t>(index)] = true;
                if (progress_) {
                    progress_(++done_, options_.count);
                }
                CommitFinished();
            }
        }
        windowMoved_.notify_all();
    }

    /// Called with mutex_ held.
    void Fail(int index, const QString& why) {
        stopped_ = true;
        if (index < failedAt_) {
            failedAt_ = index;
            failure_ = QCoreApplication::translate("grass-tile", "%1 (variant %2 of %3, seed %4)")
                           .arg(why)
                           .arg(index + 1)
                           .arg(options_.count)
                           .arg(SeedText(SeedOf(index)));
        }
    }

    /// Commits, in variant order, the finished variants that every variant before them allows,
    /// up to the lowest failure. Called with mutex_ held.
    void CommitFinished() {
        while (lowestUnfinished_ < std::min(failedAt_, options_.count) &&
               finished_[static_cast<std::size_t>(lowestUnfinished_)]) {
            QString why;
            if (!CommitVariant(lowestUnfinished_, &why)) {
                Fail(lowestUnfinished_, why);
                return;
            }
            ++lowestUnfinished_;
        }
    }

    bool CommitVariant(int index, QString* error) {
        if (packed() || !sink_.commit) {
            return true;
        }
        QStringList paths{NameOf(options_.output, index)};
        if (wantsPreview()) {
            paths << NameOf(options_.preview, index);
        }
        return sink_.commit(paths, error);
    }

    /// Draws variant `index` and writes or places it.
    bool MakeVariant(int index, Canvas& canvas, QString* error) {
        const RunResult run = DrawTileOfSeed(options_.columns, SeedOf(index), canvas);
        if (!run.drawn()) {
            *error = RunProblemText(run.problem);
            return false;
        }
        const QImage tile = ScaledImage(CanvasImage(canvas), options_.scale);
        const QImage preview = wantsPreview() ? RepeatedPreview(tile) : QImage();
        if (packed()) {
            PlaceCell(tilePixels_, index, tile);
            if (wantsPreview()) {
                PlaceCell(previewPixels_, index, preview);
            }
            return true;
        }
        return Emit(sink_, options_, tile, NameOf(options_.output, index), error) &&
               (!wantsPreview() ||
                Emit(sink_, options_, preview, NameOf(options_.preview, index), error));
    }

    bool WriteSheets(QString* error) {
        return Emit(sink_, options_, tileSheet_, options_.output, error) &&
               (!wantsPreview() || Emit(sink_, options_, previewSheet_, options_.preview, error));
    }

    bool CommitSheets(QString* error) {
        QStringList paths{options_.output};
        if (wantsPreview()) {
            paths << options_.preview;
        }
        return !sink_.commit || sink_.commit(paths, error);
    }

    const TileOptions& options_;
    const ImageSink& sink_;
    const ProgressCallback& progress_;
    QImage tileSheet_;
    QImage previewSheet_;
    SheetPixels tilePixels_;
    SheetPixels previewPixels_;
    int window_ = 1;

    // Guarded by mutex_.
    std::mutex mutex_;
    std::condition_variable windowMoved_;
    int next_ = 0;
    int lowestUnfinished_ = 0;
    std::vector<bool> finished_;
    int done_ = 0;
    bool stopped_ = false;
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

QImage RepeatedPreview(const QImage& tile) {
    QImage preview(tile.width() * kPreviewCopies, tile.height() * kPreviewCopies, tile.format());
    const SheetPixels cells = PixelsOf(preview, kPreviewCopies);
    for (int copy = 0; copy < kPreviewCopies * kPreviewCopies; ++copy) {
        PlaceCell(cells, copy, tile);
    }
    return preview;
}

bool MakeTiles(const TileOptions& options, const ImageSink& sink, const ProgressCallback& progress,
               int workers, QString* error, const ThreadStarter& startThread) {
    Batch batch(options, sink, progress);
    return batch.Run(workers, startThread, error);
}

std::jthread StartStandardThread(std::function<void()> work) {
    return std::jthread(std::move(work));
}

int DefaultWorkerCount() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

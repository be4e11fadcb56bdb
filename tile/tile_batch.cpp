// SPDX-License-Identifier: MIT
#include "tile/tile_batch.h"

#include <QCoreApplication>
#include <algorithm>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <new>
#include <thread>

#include "image/tile_image.h"
#include "tile/file_names.h"
#include "tile/sheet.h"
#include "tile/variant_seeds.h"

namespace {

/// Gives `image` to the sink under `path`, in the format that its name asks for, or --format's
/// for standard output.
bool Emit(const ImageSink& sink, const TilesJob& job, const QImage& image, const QString& path,
          QString* error) {
    const QByteArray standardOutputFormat = job.standardOutputFormat.toLatin1();
    const char* format =
        path == kStandardOutput ? standardOutputFormat.constData() : ImageFormatFor(path);
    return sink.put(image, path, format, error);
}

/// One batch: workers take variants in turn, draw them and write them or place them in the
/// sheets; the first failure, by variant number, is the one reported. No worker starts a
/// variant more than `workers` places beyond the lowest one not yet finished, so a failure at
/// variant k leaves nothing put beyond k + workers - 1; and the variants are committed in their
/// order, so none at or beyond k is.
class Batch {
  public:
    Batch(const TilesJob& job, std::vector<float> seeds, const ImageSink& sink,
          const RunControl& control)
        : job_(job),
          seeds_(std::move(seeds)),
          sink_(sink),
          control_(control),
          finished_(static_cast<std::size_t>(job.count), false) {}

    bool Run(int workers, const ThreadStarter& startThread, QString* error) {
        if (!MakeSheets(error)) {
            return false;
        }
        window_ = std::clamp(workers, 1, job_.count);
        FindImageFormats();
        // This thread and window_ - 1 more, until every variant is made or one has failed.
        RunOnWorkers(window_, startThread, [this] { Work(); });
        if (stopRequested_ && failedAt_ == kNoFailure) {
            *error = StoppedText(done_, job_.count);
            return false;
        }
        QString why;
        if (failedAt_ == kNoFailure && packed() && !(WriteSheets(&why) && CommitSheets(&why))) {
            failedAt_ = job_.count;
            failure_ = QCoreApplication::translate("grass-tile",
                                                   "%1 (the sheet of %2 variants "
                                                   "from seed %3)")
                           .arg(why)
                           .arg(job_.count)
                           .arg(SeedText(job_.seed));
        }
        *error = failure_;
        return failedAt_ == kNoFailure;
    }

  private:
    static constexpr int kNoFailure = std::numeric_limits<int>::max();

    bool wantsPreview() const { return !job_.preview.isEmpty(); }
    bool packed() const { return job_.sheetColumns > 0; }
    float SeedOf(int index) const { return seeds_[static_cast<std::size_t>(index)]; }

    QString NameOf(const QString& path, int index) const {
        return job_.numbered ? VariantFileName(path, index + 1, job_.count) : path;
    }

    /// The blank sheets that the workers place their variants in, when the job packs them.
    bool MakeSheets(QString* error) {
        if (!packed()) {
            return true;
        }
        if (!BlankSheet(job_.count, job_.sheetColumns, kTileSize * job_.scale, &tileSheet_,
                        error)) {
            return false;
        }
        tilePixels_ = PixelsOf(&tileSheet_, job_.sheetColumns);
        if (wantsPreview()) {
            if (!BlankSheet(job_.count, job_.sheetColumns, kPreviewSize * job_.scale,
                            &previewSheet_, error)) {
                return false;
            }
            previewPixels_ = PixelsOf(&previewSheet_, job_.sheetColumns);
        }
        return true;
    }

    void Work() {
        Canvas tile(kTileSize, kTileSize);
        int index = 0;
        while (TakeVariant(&index)) {
            QString why;
            bool made = false;
            // An encoder that runs out of memory throws, and an exception must not leave a
            // worker: the variant fails like any other.
            try {
                made = MakeVariant(index, &tile, &why);
            } catch (const std::bad_alloc&) {
                why = NotEnoughMemoryText();
            }
            FinishVariant(index, made, why);
        }
    }

    /// The next variant to make, once it lies within the window; false when there is none or
    /// the batch has failed.
    bool TakeVariant(int* index) {
        std::unique_lock lock(mutex_);
        windowMoved_.wait(lock, [this] {
            return stopped_ || next_ >= job_.count || next_ < lowestUnfinished_ + window_;
        });
        if (stopped_ || next_ >= job_.count) {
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
                ++done_;
                if (control_ && !control_(done_, job_.count)) {
                    stopRequested_ = true;
                    stopped_ = true;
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
                           .arg(job_.count)
                           .arg(SeedText(SeedOf(index)));
        }
    }

    /// Commits, in variant order, the finished variants that every variant before them allows,
    /// up to the lowest failure. Called with mutex_ held.
    void CommitFinished() {
        while (lowestUnfinished_ < std::min(failedAt_, job_.count) &&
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
        QStringList paths{NameOf(job_.output, index)};
        if (wantsPreview()) {
            paths << NameOf(job_.preview, index);
        }
        return sink_.commit(paths, error);
    }

    /// Draws variant `index` and writes or places it.
    bool MakeVariant(int index, Canvas* canvas, QString* error) {
        const RunResult run = DrawTileOfSeed(job_.columns, SeedOf(index), *canvas);
        if (!run.drawn()) {
            *error = RunProblemText(run.problem);
            return false;
        }
        const QImage tile = ScaledImage(CanvasImage(*canvas), job_.scale);
        const QImage preview = wantsPreview() ? RepeatedPreview(tile) : QImage();
        if (packed()) {
            PlaceCell(tilePixels_, index, tile);
            if (wantsPreview()) {
                PlaceCell(previewPixels_, index, preview);
            }
            return true;
        }
        return Emit(sink_, job_, tile, NameOf(job_.output, index), error) &&
               (!wantsPreview() || Emit(sink_, job_, preview, NameOf(job_.preview, index), error));
    }

    bool WriteSheets(QString* error) {
        return Emit(sink_, job_, tileSheet_, job_.output, error) &&
               (!wantsPreview() || Emit(sink_, job_, previewSheet_, job_.preview, error));
    }

    bool CommitSheets(QString* error) {
        QStringList paths{job_.output};
        if (wantsPreview()) {
            paths << job_.preview;
        }
        return !sink_.commit || sink_.commit(paths, error);
    }

    const TilesJob& job_;
    const std::vector<float> seeds_;
    const ImageSink& sink_;
    const RunControl& control_;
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
    bool stopped_ = false;        // no further variant is started
    bool stopRequested_ = false;  // by the control
    int failedAt_ = kNoFailure;
    QString failure_;
};

}  // namespace

QString NotEnoughMemoryText() {
    return QCoreApplication::translate("grass-tile",
                                       "There is not enough memory to make and write the files: "
                                       "make fewer or smaller tiles at a time.");
}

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
    const SheetPixels cells = PixelsOf(&preview, kPreviewCopies);
    for (int copy = 0; copy < kPreviewCopies * kPreviewCopies; ++copy) {
        PlaceCell(cells, copy, tile);
    }
    return preview;
}

bool RunTilesJob(const TilesJob& job, const ImageSink& sink, const RunControl& control, int workers,
                 QString* error, const ThreadStarter& startThread) {
    std::vector<float> seeds;
    if (!VariantSeeds(job.seed, job.count, &seeds, error)) {
        return false;
    }
    Batch batch(job, std::move(seeds), sink, control);
    return batch.Run(workers, startThread, error);
}

QString StoppedText(int done, int total) {
    return QCoreApplication::translate("grass-tile", "Stopped when asked, after %1 of %2 steps.")
        .arg(done)
        .arg(total);
}

std::jthread StartStandardThread(std::function<void()> work) {
    return std::jthread(std::move(work));
}

void RunOnWorkers(int workers, const ThreadStarter& startThread,
                  const std::function<void()>& work) {
    std::vector<std::jthread> threads;
    for (int i = 1; i < workers; ++i) {
        try {
            threads.push_back(startThread(work));
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
}

int DefaultWorkerCount() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}
